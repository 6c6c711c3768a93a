#pragma once
// The system information dialog.
#include "platform/ui/Forms.h"

class TSystemInfoForm : public TForm {
public:
    TSystemInfoForm();
};

extern TSystemInfoForm* SystemInfoForm;
