#include "cdinfo/dialogs/freedbSubmitToServer.h"

#include "platform/ui/PlainForm.h"

TfreedbSubmitToServerForm* freedbSubmitToServerForm = nullptr;

TfreedbSubmitToServerForm::TfreedbSubmitToServerForm()
    : TForm(PlainFormDescription("freedbSubmitToServerForm", "Submit CD Information", 400, 420, false))
{
}
