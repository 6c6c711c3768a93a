#pragma once
// The dialog that picks one of several freedb matches.
#include "platform/ui/Forms.h"

class TfreedbMatchesDialogForm : public TForm {
public:
    TfreedbMatchesDialogForm();
};

extern TfreedbMatchesDialogForm* freedbMatchesDialogForm;
