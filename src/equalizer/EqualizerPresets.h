#pragma once
// The equalizer presets dialog: try, load, save and clear presets of the store.
#include "equalizer/PresetStore.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

class TEqualizerPresetsForm : public TForm {
public:
    TEqualizerPresetsForm();

    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    TListBox* EQPresetsListBox;
    TEdit* Edit1;
    TButton *Button1, *Button2, *Button3, *Button4;

    // The store built with empty user slots, listed and counted.
    void InitializePresets();
    void ShowPresetCounts();
    void FillPresetsListBox();
    // Selects the first slot whose values are those of PresetsSavedState, and takes its name.
    void SelectPresetMatchingEqualizer();
    // Saves the equalizer into the selected user slot, or a copy of a predefined one into the
    // first empty user slot.
    void SavePresetFromEditor();

    void FormShow(QObject* Sender);
    void FormHide(QObject* Sender);
    void EQPresetsListBoxClick(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    // Enter in the name box saves; other keys go to the box.
    void Edit1KeyPress(QObject* Sender, char& Key);

protected:
    void Bind(TFormBinder& binder) override;

private:
    // The preset's values on the sliders, applied and drawn.
    void ApplyAndRedraw(const EQPresetsRecord& Preset);
    void SelectLine(int Index);
};

extern TEqualizerPresetsForm* EqualizerPresetsForm;
