#pragma once
// The dialog that edits and submits a disc's information.
#include "platform/ui/Forms.h"

class TfreedbSubmitToServerForm : public TForm {
public:
    TfreedbSubmitToServerForm();
};

extern TfreedbSubmitToServerForm* freedbSubmitToServerForm;
