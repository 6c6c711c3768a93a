#pragma once
// The equalizer presets dialog.
#include "platform/ui/Forms.h"

class TEqualizerPresetsForm : public TForm {
public:
    TEqualizerPresetsForm();
};

extern TEqualizerPresetsForm* EqualizerPresetsForm;
