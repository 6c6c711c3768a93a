#include "cdinfo/dialogs/freedbMatchesDialog.h"

TfreedbMatchesDialogForm* freedbMatchesDialogForm = nullptr;

namespace {

TFormDescription freedbMatchesDialogFormDescription()
{
    TFormDescription d;
    d.Name = "freedbMatchesDialogForm";
    d.Caption = "Multiple Matches found";
    d.Width = 400;
    d.Height = 200;
    d.Borderless = false;
    return d;
}

} // namespace

TfreedbMatchesDialogForm::TfreedbMatchesDialogForm() : TForm(freedbMatchesDialogFormDescription()) {}
