#include "equalizer/EqualizerSkinned.h"

#include "platform/ui/PlainForm.h"

TEqualizerFormSkinned* EqualizerFormSkinned = nullptr;

TEqualizerFormSkinned::TEqualizerFormSkinned()
    : TSkinnedForm(PlainFormDescription("EqualizerFormSkinned", "Quorvel Audio Player Equalizer", 275, 116, true))
{
    SnapObjectID = soSnappedToEQ;
}
