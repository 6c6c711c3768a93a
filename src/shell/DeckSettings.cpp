/*
 * Converts the player's settings block to lines of text and back. VisitSettingsLines walks the
 * fields in file order and calls a visitor: SettingsWriter appends a line per call and
 * SettingsReader consumes one, so one walk fixes the layout for both directions. Lines are
 * identified by position alone, so adding, removing or moving a call changes how files already
 * written are read.
 */
#include "shell/DeckSettings.h"

#include "platform/Conversions.h"
#include "platform/Paths.h"

#include <limits>

TSettingsString& TSettingsString::operator=(std::string Value)
{
    // A value with a line break is dropped without a report. Stored, it would take two lines in
    // the file and shift the values after it.
    if (Value.find_first_of("\r\n") == std::string::npos)
        value_ = std::move(Value);
    return *this;
}

void TDeckSettingsBlock::ResetSomeGeneralPurposeVariables()
{
    // The list is moved out first, because assigning a fresh block would empty it along with the
    // settings.
    std::vector<std::string> keep = std::move(SettingsList);
    *this = TDeckSettingsBlock{};
    SettingsList = std::move(keep);
    SavedSkinsFolder = ShippedPath("skins");
    SavedSkinName = "Default";
    SavedSongsFolder = UserMusicFolder();
    SavedVisPluginFile = ShippedPath("VisPlugins/default/SoniqueVisTemplates.svp");
    SavedDSPPluginFile = ShippedPath("DSPPlugins") + "/" + " ";
}

namespace {

// One pass over the file's layout, shared by the writer and the reader: each value line is
// handed to the visitor with its field; captions stand at their fixed places.
template <typename Visitor>
void VisitSettingsLines(TDeckSettingsBlock& b, Visitor&& v)
{
    v.Caption("[Deck Variables]");
    v.Caption("[Skin To Load On StartUp]");
    v.String(b.SavedSkinsFolder);
    v.String(b.SavedSkinName);
    v.String(b.SavedSongsFolder);
    v.Boolean(b.AlwaysOnTop);
    v.Boolean(b.UseFreedb);
    v.Integer(b.SavedDeckLeft);
    v.Integer(b.SavedDeckTop);
    v.Caption("[Deck Buttons Positions]");
    v.Integer(b.SavedBalancePosition);
    v.Integer(b.SavedPitchPosition);
    v.Integer(b.SavedVolumePosition);
    v.Integer(b.SavedBufferLengthMs);
    v.Boolean(b.SavedRepeatEnabled);
    v.Boolean(b.SavedShuffleEnabled);
    v.Integer(b.SavedTimeDisplayMode);
    v.Integer(b.SavedArtistScrollMode);
    v.Integer(b.SavedTitleScrollMode);
    v.Caption("[EQ Variables]");
    v.Boolean(b.SavedEQVisible);
    v.Integer(b.SavedEQLeft);
    v.Integer(b.SavedEQTop);
    v.Caption("[EQ Buttons Positions]");
    v.Integer(b.SavedEQPreampPosition);
    // The ten bands take ten consecutive lines, so the size of the array is part of the file's
    // layout.
    for (std::int16_t& band : b.SavedEQBandPositions)
        v.Integer(band);
    v.Integer(b.SavedVisualEffectsMode);
    v.Boolean(b.SavedLevelMetersEnabled);
    v.Boolean(b.SavedEQEnabled);
    v.Boolean(b.SavedAutoVolumeEnabled);
    v.Caption("[PL Variables]");
    v.Boolean(b.SavedPLVisible);
    v.Integer(b.SavedPLLeft);
    v.Integer(b.SavedPLTop);
    v.Integer(b.SavedPLWidth);
    v.Integer(b.SavedPLHeight);
    v.Options(b.SavedPlayListDisplayOptions);
    v.Caption("[External Visuals Variables]");
    v.Integer(b.SavedVisLeft);
    v.Integer(b.SavedVisTop);
    v.Integer(b.SavedVisWidth);
    v.Integer(b.SavedVisHeight);
    v.String(b.SavedVisPluginFile);
    v.String(b.SavedDSPPluginFile);
    v.Boolean(b.SavedDSPPluginEnabled);
}

struct SettingsWriter {
    std::vector<std::string>& lines;
    void Caption(const char* text) { lines.emplace_back(text); }
    void String(const std::string& s) { lines.push_back(s); }
    void Boolean(bool b) { lines.push_back(BoolToStr(b)); }
    template <typename Int>
    void Integer(Int i) { lines.push_back(IntToStr(i)); }
    void Options(TPlayListDisplayOptions o) { lines.push_back(DisplayOptionsToString(o)); }
};

struct SettingsReader {
    const std::vector<std::string>& lines;
    std::size_t index = 0;

    const std::string& Next()
    {
        if (index >= lines.size())
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
        return lines[index++];
    }
    // The caption's text is not compared, just stepped over. The index may pass the end here; the
    // following Next then throws.
    void Caption(const char*) { ++index; }
    void String(TSettingsString& s) { s = Next(); }
    void Boolean(bool& b) { b = StrToBool(Next()); }
    // A 32-bit decimal stored into the field's width: narrower fields keep the low bits.
    template <typename Int>
    void Integer(Int& i) { i = static_cast<Int>(StrToInt(Next())); }
    void Options(TPlayListDisplayOptions& o) { o = StringToDisplayOptions(Next()); }
};

} // namespace

void TDeckSettingsBlock::SetSavedSettingsINIStrings()
{
    // Without this, a second call would append another copy of the block.
    SettingsList.clear();
    VisitSettingsLines(*this, SettingsWriter{SettingsList});
}

void TDeckSettingsBlock::GetSavedSettingsINIStrings()
{
    // Fields are assigned while the lines are read, so an exception leaves the block partly
    // updated and skips the folder corrections below.
    VisitSettingsLines(*this, SettingsReader{SettingsList});
    // Written by another install, or before the program folder moved: this install's folders.
    SavedSkinsFolder = ShippedPathOf(SavedSkinsFolder.str(), "skins", 0);
    SavedVisPluginFile = ShippedPathOf(SavedVisPluginFile.str(), "VisPlugins", 2);
    SavedDSPPluginFile = ShippedPathOf(SavedDSPPluginFile.str(), "DSPPlugins", 2);
}
