#include "equalizer/EqualizerSkinned.h"

#include "skins/SkinnedWindows.h"

TEqualizerFormSkinned* EqualizerFormSkinned = nullptr;

TEqualizerFormSkinned::TEqualizerFormSkinned()
    : TSkinnedForm(SkinnedWindowDescription("EqualizerFormSkinned", "Quorvel Audio Player Equalizer", 275, 116,
                                            EqualizerSkinComponents()))
{
    SnapObjectID = soSnappedToEQ;
}
