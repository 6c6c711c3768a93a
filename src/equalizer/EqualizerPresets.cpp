#include "equalizer/EqualizerPresets.h"

#include "platform/ui/PlainForm.h"

TEqualizerPresetsForm* EqualizerPresetsForm = nullptr;

TEqualizerPresetsForm::TEqualizerPresetsForm()
    : TForm(PlainFormDescription("EqualizerPresetsForm", "Equalizer Presets", 282, 305, false))
{
}
