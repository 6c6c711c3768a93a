#include "equalizer/EqualizerSkinned.h"

TEqualizerFormSkinned* EqualizerFormSkinned = nullptr;

namespace {

TFormDescription EqualizerFormSkinnedDescription()
{
    TFormDescription d;
    d.Name = "EqualizerFormSkinned";
    d.Caption = "Quorvel Audio Player Equalizer";
    d.Width = 275;
    d.Height = 116;
    return d;
}

} // namespace

TEqualizerFormSkinned::TEqualizerFormSkinned() : TSkinnedForm(EqualizerFormSkinnedDescription())
{
    SnapObjectID = soSnappedToEQ;
}
