#pragma once
// The preferences dialog.
#include "platform/ui/Forms.h"

class TPreferencesDialogForm : public TForm {
public:
    TPreferencesDialogForm();
};

extern TPreferencesDialogForm* PreferencesDialogForm;
