#pragma once
// The deck's settings block: every persistent setting of the player, and the settings file,
// 54 lines read and written by position.
#include "playlist/PlaylistLine.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A fetch past the end of a string list; the message is the run time's standard text.
class EStringListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int SettingsLineCount = 54;

// A string field of the block, written as one line of the settings file: a value holding a
// line break (CR or LF) is never taken, and the field keeps what it held.
class TSettingsString {
public:
    TSettingsString& operator=(std::string Value);
    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    friend bool operator==(const TSettingsString& a, std::string_view b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const TSettingsString& s) { return out << s.value_; }

private:
    std::string value_;
};

struct TDeckSettingsBlock {
    bool AlwaysOnTop = false;
    bool UseFreedb = true;
    std::int32_t SavedDeckLeft = 100, SavedDeckTop = 170;
    bool SavedRepeatEnabled = false, SavedShuffleEnabled = false;
    std::int16_t SavedBalancePosition = 50, SavedPitchPosition = 50, SavedVolumePosition = 78;
    std::int16_t SavedBufferLengthMs = 500;
    TSettingsString SavedSkinsFolder;
    TSettingsString SavedSkinName;
    TSettingsString SavedSongsFolder;
    std::uint8_t SavedTimeDisplayMode = 0;
    std::uint8_t SavedArtistScrollMode = 0, SavedTitleScrollMode = 0;
    bool SavedEQVisible = true;
    std::int32_t SavedEQLeft = 400, SavedEQTop = 170;
    bool SavedEQEnabled = false, SavedAutoVolumeEnabled = false;
    std::int16_t SavedEQPreampPosition = 50;
    std::array<std::int16_t, 10> SavedEQBandPositions{50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    std::uint8_t SavedVisualEffectsMode = 3;
    bool SavedLevelMetersEnabled = true;
    bool SavedPLVisible = true;
    std::int32_t SavedPLLeft = 100, SavedPLTop = 300, SavedPLWidth = 300, SavedPLHeight = 130;
    TPlayListDisplayOptions SavedPlayListDisplayOptions{doSongArtistTitle};
    std::int32_t SavedVisLeft = 400, SavedVisTop = 300, SavedVisWidth = 300, SavedVisHeight = 130;
    TSettingsString SavedVisPluginFile;
    TSettingsString SavedDSPPluginFile;
    bool SavedDSPPluginEnabled = false;

    // The settings file's lines.
    std::vector<std::string> SettingsList;

    // Every field of the block := its default; the live values are not touched.
    void ResetSomeGeneralPurposeVariables();
    // SettingsList := the 54 lines of the block.
    void SetSavedSettingsINIStrings();
    // The block from SettingsList by position. The first line that is missing or does not
    // convert raises (EStringListError, EConvertError); fields read before it keep their values.
    // A skins folder or plug-in file in some install's shipped folders is read as this install's
    // (ShippedPathOf).
    void GetSavedSettingsINIStrings();
};
