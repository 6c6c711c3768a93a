#pragma once
// The freedb lookup dialog.
#include "platform/ui/Forms.h"

class TFreeDBInterfaceForm : public TForm {
public:
    TFreeDBInterfaceForm();
};

extern TFreeDBInterfaceForm* FreeDBInterfaceForm;
