#include "preferences/PreferencesDialog.h"

#include "platform/ui/PlainForm.h"

TPreferencesDialogForm* PreferencesDialogForm = nullptr;

TPreferencesDialogForm::TPreferencesDialogForm()
    : TForm(PlainFormDescription("PreferencesDialogForm", "Preferences Dialog", 451, 338, false))
{
}
