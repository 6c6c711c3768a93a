#include "preferences/SystemInfo.h"

#include "platform/ui/PlainForm.h"

TSystemInfoForm* SystemInfoForm = nullptr;

TSystemInfoForm::TSystemInfoForm()
    : TForm(PlainFormDescription("SystemInfoForm", "System Information", 297, 121, false))
{
}
