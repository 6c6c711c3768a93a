#pragma once
// The file-information dialog.
#include "platform/ui/Forms.h"

class TTAGDialogForm : public TForm {
public:
    TTAGDialogForm();
};

extern TTAGDialogForm* TAGDialogForm;
