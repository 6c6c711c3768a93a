#include "preferences/SystemInfo.h"

TSystemInfoForm* SystemInfoForm = nullptr;

namespace {

TFormDescription SystemInfoFormDescription()
{
    TFormDescription d;
    d.Name = "SystemInfoForm";
    d.Caption = "System Information";
    d.Width = 297;
    d.Height = 121;
    d.Borderless = false;
    return d;
}

} // namespace

TSystemInfoForm::TSystemInfoForm() : TForm(SystemInfoFormDescription()) {}
