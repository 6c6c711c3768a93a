#pragma once
// Carries the Winamp 2.x skin loader; never shown.
#include "platform/ui/Forms.h"

class TWinAmpSkinForm : public TForm {
public:
    TWinAmpSkinForm();
};

extern TWinAmpSkinForm* WinAmpSkinForm;
