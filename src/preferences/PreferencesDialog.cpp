#include "preferences/PreferencesDialog.h"

TPreferencesDialogForm* PreferencesDialogForm = nullptr;

namespace {

TFormDescription PreferencesDialogFormDescription()
{
    TFormDescription d;
    d.Name = "PreferencesDialogForm";
    d.Caption = "Preferences Dialog";
    d.Width = 451;
    d.Height = 338;
    d.Borderless = false;
    return d;
}

} // namespace

TPreferencesDialogForm::TPreferencesDialogForm() : TForm(PreferencesDialogFormDescription()) {}
