#pragma once
// The equalizer presets: ten built in, twenty user slots kept in the user presets file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct EQPresetsRecord {
    std::string Name;
    std::int32_t PreAmp = 0;
    std::array<std::int32_t, 10> Bands{};  // band 1 (31 Hz) first
    bool Defined = false;
    bool User = false;
};

inline constexpr int PredefinedPresetCount = 10;
inline constexpr int UserPresetCount = 20;
inline constexpr int PresetSlotCount = PredefinedPresetCount + UserPresetCount;
// Lines of one user slot in the presets file.
inline constexpr int PresetFileBlockLines = 14;

struct EQPresetsStructure {
    std::int32_t Count = 0;
    std::array<EQPresetsRecord, PresetSlotCount> Presets;
};

extern EQPresetsStructure EQPresets;
// The equalizer as it was when the presets dialog was shown or a preset loaded.
extern EQPresetsRecord PresetsSavedState;
// The empty user slot: "User Preset <Empty>", every value 50.
extern const EQPresetsRecord EmptyUserPreset;

void SetPresetRecord(const EQPresetsRecord& Source, EQPresetsRecord& Target, bool Defined, bool User);
void InitPredefinedPresets();
void InitAllPresets();
// Puts the preset's values into the eleven slider records, kept to the sliders' 0..100; nothing
// is redrawn or applied.
void ApplyPresetToEqualizer(const EQPresetsRecord& Preset);
void ReadEqualizerIntoPreset(EQPresetsRecord& Preset);
// The lowest empty user slot, or -1.
int FindFirstEmptyUserPreset();

// The user slots as the file's lines, and back; reading throws EConvertError on a line that does
// not convert and std::out_of_range on a list shorter than the twenty blocks.
void SaveUserPresetsToList(std::vector<std::string>& List);
void LoadUserPresetsFromList(const std::vector<std::string>& List);

// The start-up load: a missing file is created with empty user slots; a damaged one is reported,
// kept as "<path>.bak" and replaced the same way; one that cannot be read is left alone, and is
// not written at exit either.
void LoadUserPresetsFile(const std::string& Path, std::vector<std::string>& List);
// The exit save; a failure to write, or a file kept since it could not be read, is reported.
void SaveUserPresetsFile(const std::string& Path, std::vector<std::string>& List);
