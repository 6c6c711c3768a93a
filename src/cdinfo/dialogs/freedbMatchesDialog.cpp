#include "cdinfo/dialogs/freedbMatchesDialog.h"

#include "platform/ui/PlainForm.h"

TfreedbMatchesDialogForm* freedbMatchesDialogForm = nullptr;

TfreedbMatchesDialogForm::TfreedbMatchesDialogForm()
    : TForm(PlainFormDescription("freedbMatchesDialogForm", "Multiple Matches found", 400, 200, false))
{
}
