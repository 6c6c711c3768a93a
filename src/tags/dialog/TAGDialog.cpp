#include "tags/dialog/TAGDialog.h"

#include "platform/ui/PlainForm.h"

TTAGDialogForm* TAGDialogForm = nullptr;

TTAGDialogForm::TTAGDialogForm() : TForm(PlainFormDescription("TAGDialogForm", "File Info", 476, 349, false))
{
}
