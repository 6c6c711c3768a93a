#include "equalizer/EqualizerPresets.h"

TEqualizerPresetsForm* EqualizerPresetsForm = nullptr;

namespace {

TFormDescription EqualizerPresetsFormDescription()
{
    TFormDescription d;
    d.Name = "EqualizerPresetsForm";
    d.Caption = "Equalizer Presets";
    d.Width = 282;
    d.Height = 305;
    d.Borderless = false;
    return d;
}

} // namespace

TEqualizerPresetsForm::TEqualizerPresetsForm() : TForm(EqualizerPresetsFormDescription()) {}
