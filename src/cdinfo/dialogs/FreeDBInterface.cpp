#include "cdinfo/dialogs/FreeDBInterface.h"

TFreeDBInterfaceForm* FreeDBInterfaceForm = nullptr;

namespace {

TFormDescription FreeDBInterfaceFormDescription()
{
    TFormDescription d;
    d.Name = "FreeDBInterfaceForm";
    d.Caption = "Retrieve CD Information";
    d.Width = 313;
    d.Height = 413;
    d.Borderless = false;
    return d;
}

} // namespace

TFreeDBInterfaceForm::TFreeDBInterfaceForm() : TForm(FreeDBInterfaceFormDescription()) {}
