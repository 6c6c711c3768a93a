/*
 * Holds the preset table in memory and moves it to and from the slider records and a text file.
 * Slots 0 to 9 are rebuilt from constants, and slots 10 to 29 are the ones the file stores.
 * InitAllPresets has to run before the list functions, since they go by EQPresets.Count. The load
 * decides whether the file may be replaced and records that in PresetsFileKept, which the exit
 * save then obeys.
 */
#include "equalizer/PresetStore.h"

#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "skins/SkinUnit.h"

#include <algorithm>
#include <stdexcept>

EQPresetsStructure EQPresets;
EQPresetsRecord PresetsSavedState;
const EQPresetsRecord EmptyUserPreset{"User Preset <Empty>", 50, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}};

namespace {

// The flags are left false here; InitPredefinedPresets sets Defined when it copies a row into the
// slot of the same index.
const EQPresetsRecord PredefinedPresets[PredefinedPresetCount] = {
    {"Classical   (Predefined)", 50, {50, 50, 50, 50, 50, 50, 50, 25, 25, 12}},
    {"Club        (Predefined)", 50, {50, 50, 50, 66, 70, 70, 70, 66, 66, 50}},
    {"Dance       (Predefined)", 50, {81, 81, 73, 63, 50, 50, 30, 25, 25, 50}},
    {"Pop         (Predefined)", 50, {37, 37, 67, 73, 75, 69, 38, 36, 36, 37}},
    {"Reggae      (Predefined)", 50, {50, 50, 50, 39, 30, 50, 73, 73, 73, 50}},
    {"Rock        (Predefined)", 50, {75, 75, 67, 30, 23, 34, 66, 79, 79, 86}},
    {"Techno      (Predefined)", 50, {75, 75, 70, 50, 30, 31, 50, 75, 75, 79}},
    {"Live        (Predefined)", 50, {31, 31, 50, 66, 69, 70, 70, 66, 66, 63}},
    {"Full Bass   (Predefined)", 50, {81, 81, 81, 81, 70, 62, 33, 21, 21, 16}},
    {"Full Treble (Predefined)", 50, {12, 12, 12, 12, 33, 64, 86, 100, 100, 100}},
};

// Why the presets file is never replaced (it could not be read or copied); empty when it may be.
std::string PresetsFileKept;

void ShowPresetsFileError(const std::string& error)
{
    MessageDlg(ApplicationTitle(), "Cannot write the presets file " + error, TMessageKind::mkError);
}

void WritePresetsFile(const std::string& Path, const std::vector<std::string>& List)
{
    if (ProgramFolderMissing())
        return;
    std::string error;
    if (!WriteTextLines(Path, List, &error))
        ShowPresetsFileError(error);
}

// List is refilled even when the file must not be written, so the caller can go on and load the
// empty slots from it.
void RebuildPresetsFile(const std::string& Path, std::vector<std::string>& List)
{
    InitAllPresets();
    SaveUserPresetsToList(List);
    if (PresetsFileKept.empty())
        WritePresetsFile(Path, List);
}

// The file reader accepts any integer, so the range is enforced here on the way to the sliders:
// 130 becomes 100 and -5 becomes 0.
int SliderValue(std::int32_t Value)
{
    return std::clamp(Value, 0, 100);
}

} // namespace

void SetPresetRecord(const EQPresetsRecord& Source, EQPresetsRecord& Target, bool Defined, bool User)
{
    Target.Name = Source.Name;
    Target.PreAmp = Source.PreAmp;
    Target.Bands = Source.Bands;
    Target.Defined = Defined;
    Target.User = User;
}

void InitPredefinedPresets()
{
    EQPresets.Count = PredefinedPresetCount;
    for (int i = 0; i < PredefinedPresetCount; ++i)
        SetPresetRecord(PredefinedPresets[i], EQPresets.Presets[std::size_t(i)], true, false);
}

void InitAllPresets()
{
    // Also sets Count back to 10, so that the loop ends at 30 however often this is called.
    InitPredefinedPresets();
    for (int i = PredefinedPresetCount; i < PresetSlotCount; ++i) {
        SetPresetRecord(EmptyUserPreset, EQPresets.Presets[std::size_t(i)], false, true);
        ++EQPresets.Count;
    }
}

void ApplyPresetToEqualizer(const EQPresetsRecord& Preset)
{
    PreAmpSliderRecord.Position = SliderValue(Preset.PreAmp);
    for (int i = 0; i < 10; ++i)
        EQBandSliderRecords[i].Position = SliderValue(Preset.Bands[std::size_t(i)]);
}

void ReadEqualizerIntoPreset(EQPresetsRecord& Preset)
{
    Preset.PreAmp = PreAmpSliderRecord.Position;
    for (int i = 0; i < 10; ++i)
        Preset.Bands[std::size_t(i)] = EQBandSliderRecords[i].Position;
}

int FindFirstEmptyUserPreset()
{
    // Both flags matter: predefined slots fail on User, saved ones on Defined. Clearing a slot
    // resets Defined and makes it available again.
    for (int i = 0; i < PresetSlotCount; ++i)
        if (EQPresets.Presets[std::size_t(i)].User && !EQPresets.Presets[std::size_t(i)].Defined)
            return i;
    return -1;
}

void SaveUserPresetsToList(std::vector<std::string>& List)
{
    List.clear();
    const int count = std::min<int>(EQPresets.Count, PresetSlotCount);
    // Each slot gives 14 lines: name, pre-amplifier, ten bands, Defined, User. Twenty slots make
    // 280 lines. The reader depends on this order.
    for (int i = PredefinedPresetCount; i < count; ++i) {
        const EQPresetsRecord& p = EQPresets.Presets[std::size_t(i)];
        List.push_back(p.Name);
        List.push_back(IntToStr(p.PreAmp));
        for (const std::int32_t band : p.Bands)
            List.push_back(IntToStr(band));
        List.push_back(BoolToStr(p.Defined));
        List.push_back(BoolToStr(p.User));
    }
}

void LoadUserPresetsFromList(const std::vector<std::string>& List)
{
    std::size_t line = 0;
    const int count = std::min<int>(EQPresets.Count, PresetSlotCount);
    for (int i = PredefinedPresetCount; i < count; ++i) {
        EQPresetsRecord& p = EQPresets.Presets[std::size_t(i)];
        // Slot i starts at line (i - 10) * 14, so slot 12 starts at index 28. A bad line throws
        // with the earlier slots already overwritten, so the caller has to reset the store.
        // Surplus lines are ignored.
        p.Name = List.at(line++);
        p.PreAmp = StrToInt(List.at(line++));
        for (std::int32_t& band : p.Bands)
            band = StrToInt(List.at(line++));
        p.Defined = StrToBool(List.at(line++));
        p.User = StrToBool(List.at(line++));
    }
}

void LoadUserPresetsFile(const std::string& Path, std::vector<std::string>& List)
{
    const TextReadResult read = ReadOwnTextLines(Path, List);
    PresetsFileKept = read == TextReadResult::Unreadable ? UnreadableFileKeptError(Path) : std::string();
    // After a failed read the rebuild leaves valid lines in List, so the load below succeeds with
    // empty user slots.
    if (read != TextReadResult::Ok)
        RebuildPresetsFile(Path, List);
    try {
        LoadUserPresetsFromList(List);
    } catch (const std::exception&) {
        ShowMessage("Invalid " + Path);
        ShowMessage("Press any key to Recreate: \r" + Path);
        // The backup has to come before the rebuild, which may overwrite the damaged file. A
        // reason in PresetsFileKept makes the rebuild skip the write.
        BackUpDamagedFile(Path, PresetsFileKept);
        RebuildPresetsFile(Path, List);
        LoadUserPresetsFromList(List);
    }
}

void SaveUserPresetsFile(const std::string& Path, std::vector<std::string>& List)
{
    // List is brought up to date even if the file is then left alone.
    SaveUserPresetsToList(List);
    if (PresetsFileKept.empty())
        WritePresetsFile(Path, List);
    else if (!ProgramFolderMissing())
        ShowPresetsFileError(PresetsFileKept);
}
