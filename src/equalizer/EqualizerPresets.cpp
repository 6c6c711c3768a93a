/*
 * Lets the user try presets on the equalizer before keeping one. Showing the form copies the
 * slider values into PresetsSavedState, a click in the list writes a preset straight into the
 * shared slider records, and hiding writes the saved values back. Loading keeps a preset by
 * refreshing PresetsSavedState before the form hides, while Cancel leaves it unchanged. List rows
 * and store slots share one index, so InitializePresets has to fill both before a row is used.
 */
#include "equalizer/EqualizerPresets.h"

#include "equalizer/EqualizerSkinned.h"
#include "platform/Conversions.h"
#include "platform/ui/PlainForm.h"
#include "playlist/PlayListEditor.h"
#include "shell/Deck.h"

#include <QLineEdit>

TEqualizerPresetsForm* EqualizerPresetsForm = nullptr;

namespace {

TFormDescription EqualizerPresetsFormDescription()
{
    TFormDescription d = PlainFormDescription("EqualizerPresetsForm", "Equalizer Presets", 282, 305, false);
    d.Position = poDefault;
    d.Events = {{"OnShow", "FormShow"}, {"OnHide", "FormHide"}};
    auto label = [](const char* name, int left, int top, const char* caption) {
        return TComponentDescription{.Kind = ckLabel, .Name = name, .Left = left, .Top = top, .Width = 90,
                                     .Height = 16, .Caption = caption};
    };
    // The handler name is derived from the button's: "Button3" asks for "Button3Click", a name
    // Bind registers.
    auto button = [](const char* name, int left, int top, const char* caption) {
        return TComponentDescription{.Kind = ckButton, .Name = name, .Left = left, .Top = top, .Width = 125,
                                     .Height = 24, .Caption = caption, .Events = {{"OnClick", std::string(name) + "Click"}}};
    };
    d.Components = {
        label("Label1", 8, 8, "Total Presets :"),
        label("Label2", 8, 26, "PreDefined :"),
        label("Label3", 8, 44, "User Defined :"),
        label("Label4", 104, 8, ""),
        label("Label5", 104, 26, ""),
        label("Label6", 104, 44, ""),
        {.Kind = ckListBox, .Name = "EQPresetsListBox", .Left = 8, .Top = 66, .Width = 266, .Height = 134,
         .Events = {{"OnClick", "EQPresetsListBoxClick"}}},
        label("Label7", 8, 204, "Preset Name:"),
        {.Kind = ckEdit, .Name = "Edit1", .Left = 8, .Top = 222, .Width = 266, .Height = 22},
        button("Button1", 8, 250, "Save Preset"),
        button("Button3", 149, 250, "Load Preset"),
        button("Button4", 8, 277, "Clear Preset"),
        button("Button2", 149, 277, "Cancel"),
    };
    return d;
}

} // namespace

TEqualizerPresetsForm::TEqualizerPresetsForm() : TForm(EqualizerPresetsFormDescription())
{
    // A single fixed border with no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
}

void TEqualizerPresetsForm::Bind(TFormBinder& b)
{
    b.Component("Label1", Label1);
    b.Component("Label2", Label2);
    b.Component("Label3", Label3);
    b.Component("Label4", Label4);
    b.Component("Label5", Label5);
    b.Component("Label6", Label6);
    b.Component("Label7", Label7);
    b.Component("EQPresetsListBox", EQPresetsListBox);
    b.Component("Edit1", Edit1);
    b.Component("Button1", Button1);
    b.Component("Button2", Button2);
    b.Component("Button3", Button3);
    b.Component("Button4", Button4);
    b.Handler("FormShow", &TEqualizerPresetsForm::FormShow);
    b.Handler("FormHide", &TEqualizerPresetsForm::FormHide);
    b.Handler("EQPresetsListBoxClick", &TEqualizerPresetsForm::EQPresetsListBoxClick);
    b.Handler("Button1Click", &TEqualizerPresetsForm::Button1Click);
    b.Handler("Button2Click", &TEqualizerPresetsForm::Button2Click);
    b.Handler("Button3Click", &TEqualizerPresetsForm::Button3Click);
    b.Handler("Button4Click", &TEqualizerPresetsForm::Button4Click);
    // The form description names no key event for the box, so it is attached here directly. This
    // has to follow the Component call that sets Edit1.
    Edit1->OnKeyPress = [this](QObject* s, char& key) { Edit1KeyPress(s, key); };
}

// Resets the whole store, so user presets read from the file must be loaded after this call, and
// the list filled again to show their names.
void TEqualizerPresetsForm::InitializePresets()
{
    InitAllPresets();
    FillPresetsListBox();
    ShowPresetCounts();
}

void TEqualizerPresetsForm::ShowPresetCounts()
{
    Label4->SetCaption(IntToStr(EQPresets.Count));
    Label5->SetCaption(IntToStr(PredefinedPresetCount));
    Label6->SetCaption(IntToStr(UserPresetCount));
}

void TEqualizerPresetsForm::FillPresetsListBox()
{
    EQPresetsListBox->Clear();
    // Rows are added in slot order with none skipped, because the handlers use the row number as
    // the slot index. The second bound keeps a larger Count inside the array.
    for (int i = 0; i < EQPresets.Count && i < PresetSlotCount; ++i)
        EQPresetsListBox->AddItem(EQPresets.Presets[std::size_t(i)].Name);
}

void TEqualizerPresetsForm::SelectLine(int Index)
{
    EQPresetsListBox->setCurrentRow(Index);
}

// Compares values, not names or flags. With all sliders at 50 no predefined preset fits, so a
// still empty slot 10 is the first match and its placeholder name goes into the name box. Without
// a match the box keeps its old text.
void TEqualizerPresetsForm::SelectPresetMatchingEqualizer()
{
    EQPresetsListBox->clearSelection();
    for (int i = 0; i < EQPresets.Count && i < PresetSlotCount; ++i) {
        const EQPresetsRecord& p = EQPresets.Presets[std::size_t(i)];
        if (p.PreAmp == PresetsSavedState.PreAmp && p.Bands == PresetsSavedState.Bands) {
            SelectLine(i);
            Edit1->SetText(p.Name);
            return;
        }
    }
}

void TEqualizerPresetsForm::ApplyAndRedraw(const EQPresetsRecord& Preset)
{
    ApplyPresetToEqualizer(Preset);
    DeckForm->UpdateEQSliders();
    EqualizerFormSkinned->DrawEQDiagramImage();
}

void TEqualizerPresetsForm::FormShow(QObject*)
{
    ReadEqualizerIntoPreset(PresetsSavedState);
    SelectPresetMatchingEqualizer();
}

// Undoes whatever was tried in the list. It restores the slider records without redrawing, so a
// path that wants the windows to follow has to redraw by itself, as Cancel does.
void TEqualizerPresetsForm::FormHide(QObject*)
{
    ApplyPresetToEqualizer(PresetsSavedState);
}

void TEqualizerPresetsForm::EQPresetsListBoxClick(QObject*)
{
    const int s = GetFirstSelection(*EQPresetsListBox);
    if (s < 0)
        return;
    Edit1->SetText(EQPresetsListBox->Item(s));
    ApplyAndRedraw(EQPresets.Presets[std::size_t(s)]);
}

void TEqualizerPresetsForm::Button3Click(QObject*)
{
    if (GetFirstSelection(*EQPresetsListBox) < 0)
        return;
    EQPresetsListBoxClick(EQPresetsListBox);
    // Must run before hide(): FormHide applies PresetsSavedState, and without this refresh it
    // would put the previous equalizer back over the loaded preset.
    ReadEqualizerIntoPreset(PresetsSavedState);
    hide();
}

void TEqualizerPresetsForm::Button2Click(QObject*)
{
    ApplyAndRedraw(PresetsSavedState);
    hide();
}

void TEqualizerPresetsForm::Button1Click(QObject*)
{
    SavePresetFromEditor();
}

void TEqualizerPresetsForm::Edit1KeyPress(QObject*, char& Key)
{
    if (Key == '\r') {
        Key = 0;
        SavePresetFromEditor();
    }
}

void TEqualizerPresetsForm::SavePresetFromEditor()
{
    int s = GetFirstSelection(*EQPresetsListBox);
    if (s == -1)
        return;
    // A predefined preset is never overwritten. Saving on "Rock" moves the target to the first
    // empty user slot and puts "Copy of " before the name. With no empty slot left s becomes -1
    // and nothing is stored, though the name box has already changed.
    if (!EQPresets.Presets[std::size_t(s)].User) {
        const std::string name = EQPresetsListBox->Item(s);
        s = FindFirstEmptyUserPreset();
        Edit1->SetText("Copy of " + name);
        Edit1->Widget()->setFocus();
    }
    if (s > -1) {
        SelectLine(s);
        EQPresetsListBox->SetItem(s, Edit1->Text());
        EQPresetsRecord& slot = EQPresets.Presets[std::size_t(s)];
        // Takes the sliders' current values and leaves name and flags alone, hence the two
        // assignments below. PresetsSavedState is not touched, so saving does not stop FormHide
        // from restoring the earlier equalizer.
        ReadEqualizerIntoPreset(slot);
        slot.Name = EQPresetsListBox->Item(s);
        slot.Defined = true;
        SelectLine(s);
    }
}

void TEqualizerPresetsForm::Button4Click(QObject*)
{
    const int s = GetFirstSelection(*EQPresetsListBox);
    // One test covers both refusals: -1 for no selection and 0 to 9 for the predefined slots.
    if (s <= PredefinedPresetCount - 1)
        return;
    EQPresetsRecord& slot = EQPresets.Presets[std::size_t(s)];
    SetPresetRecord(EmptyUserPreset, slot, false, true);
    ApplyAndRedraw(slot);
    Edit1->SetText(slot.Name);
    SelectLine(s);
    EQPresetsListBox->SetItem(s, Edit1->Text());
}
