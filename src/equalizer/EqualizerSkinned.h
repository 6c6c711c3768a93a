#pragma once
// The skinned equalizer window.
#include "shell/GeneralFunctions.h"

class TEqualizerFormSkinned : public TSkinnedForm {
public:
    TEqualizerFormSkinned();
};

extern TEqualizerFormSkinned* EqualizerFormSkinned;
