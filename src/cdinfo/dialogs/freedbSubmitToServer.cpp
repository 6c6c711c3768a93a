#include "cdinfo/dialogs/freedbSubmitToServer.h"

TfreedbSubmitToServerForm* freedbSubmitToServerForm = nullptr;

namespace {

TFormDescription freedbSubmitToServerFormDescription()
{
    TFormDescription d;
    d.Name = "freedbSubmitToServerForm";
    d.Caption = "Submit CD Information";
    d.Width = 400;
    d.Height = 420;
    d.Borderless = false;
    return d;
}

} // namespace

TfreedbSubmitToServerForm::TfreedbSubmitToServerForm() : TForm(freedbSubmitToServerFormDescription()) {}
