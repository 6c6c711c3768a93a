#include "tags/dialog/TAGDialog.h"

TTAGDialogForm* TAGDialogForm = nullptr;

namespace {

TFormDescription TAGDialogFormDescription()
{
    TFormDescription d;
    d.Name = "TAGDialogForm";
    d.Caption = "File Info";
    d.Width = 476;
    d.Height = 349;
    d.Borderless = false;
    return d;
}

} // namespace

TTAGDialogForm::TTAGDialogForm() : TForm(TAGDialogFormDescription()) {}
