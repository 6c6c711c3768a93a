/*
 * Writes either of two contents to a file through the player's own saving code, so that a killed
 * write can be told from a finished one. A table row joins a name, the file, its temporary and a
 * function; the child process finds its row by name and calls the function with content 0 or 1.
 * The contents differ in their bytes, and for some writers in length too. The tag functions share
 * one song file, which is made on first use and then keeps its tag from save to save.
 */
#include "CrashWriters.h"

#include "cdinfo/dialogs/FreeDBInterface.h"
#include "equalizer/PresetStore.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"
#include "plugins/SoniqueVisPlugin_API.h"
#include "shell/DeckSettings.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

#include "../localcddb/LocalCDDBLibrary.h"

#include <filesystem>

namespace {

// Long enough that a write takes many system calls.
std::string Filler(int content, std::size_t size) { return std::string(size, content ? 'b' : 'a'); }

bool Settings(const std::string& folder, int content)
{
    TDeckSettingsBlock block;
    block.ResetSomeGeneralPurposeVariables();
    block.SavedDeckLeft = content;
    block.SavedSongsFolder = "/music/" + Filler(content, content ? 70000 : 20000);
    // SettingsList is what reaches the disk, so the fields have to be set before this call.
    block.SetSavedSettingsINIStrings();
    return WriteTextLines(JoinPath(folder, "quorvel.ini"), block.SettingsList);
}

bool Playlist(const std::string& folder, int content)
{
    std::vector<std::string> lines;
    // Count and names both differ, so the first 1000 lines of content 1 cannot pass for content 0.
    for (int i = 0; i < (content ? 3000 : 1000); ++i)
        lines.push_back(MakePlaylistLine("/music/" + std::to_string(i) + " - " + Filler(content, 20) + ".mp3"));
    return WriteTextLines(JoinPath(folder, "quorvel.pls"), lines);
}

// A failed presets write is reported through the message service, not returned.
class TFailureFlag : public TMessageService {
public:
    TMessageResult Show(const std::string&, const std::string&, TMessageKind, TMessageButtons) override
    {
        failed = true;
        return TMessageResult::mrOK;
    }
    bool failed = false;
};

bool Presets(const std::string& folder, int content)
{
    InitAllPresets();
    for (int i = PredefinedPresetCount; i < PresetSlotCount; ++i)
        EQPresets.Presets[std::size_t(i)].Name = Filler(content, content ? 3000 : 1000);
    TFailureFlag flag;
    // The service points at this local flag until it is reset below, so no return may come between
    // the two calls.
    SetMessageService(&flag);
    std::vector<std::string> list;
    SaveUserPresetsFile(JoinPath(folder, "quorvel.eqp"), list);
    SetMessageService(nullptr);
    return !flag.failed;
}

// The default plug-in keeps its view in vis.ini and moves to the next one on each click.
bool VisIni(const std::string& folder, int content)
{
    std::vector<std::string> lines;
    // View 0 stands when the file cannot be read or has no View line; of several such lines the
    // last counts.
    int view = 0;
    if (ReadTextLines(VisIniFile(), lines) == TextReadResult::Ok)
        for (const std::string& line : lines)
            if (line.rfind("View=", 0) == 0)
                view = std::stoi(line.substr(5));
    CurrentVisPluginPath = JoinPath(folder, "VisPlugins/default/SoniqueVisTemplates.svp");
    if (!LoadVisPlugin() || !InitVisPlugin())
        return false;
    // Adding 3 keeps the dividend from going negative for views 0 to 2: from view 1 to content 0
    // takes (0 - 1 + 3) % 3 = 2 clicks, from 0 to 1 one click.
    for (int clicks = (content - view + 3) % 3; clicks > 0; --clicks)
        VisPluginClicked(0, 0, 1);
    UnloadVisPlugin();
    return true;
}

bool FreeDBSettings(const std::string&, int content)
{
    return SaveFreeDBSettings({Filler(content, content ? 30000 : 10000) + "@example.org", "freedb.example.org"});
}

bool CDDatabaseEntry(const std::string& folder, int content)
{
    // Static, so the child's endless loop constructs the library once, not before every write.
    static LocalCDDBLibrary library;
    OwnedCDDBRecord entry;
    // Disc ID and category reappear in the table's path, LocalCDDatabase/rock/0a00b40b, so change
    // them together.
    OwnedCDDBRecord::Set(entry.record.DiscID, "0a00b40b");
    OwnedCDDBRecord::Set(entry.record.Category, "rock");
    OwnedCDDBRecord::Set(entry.record.Title, Filler(content, 500));
    for (int i = 0; i < LOCALCDDB_TRACK_ENTRIES; ++i)
        OwnedCDDBRecord::Set(entry.record.TrackExtData[i], Filler(content, content ? 500 : 100));
    const std::string dir = JoinPath(folder, "LocalCDDatabase/");
    return library.Write && library.Write(&entry.record, dir.c_str(), 0) == 0;
}

// An MPEG file's audio: bytes that neither begin with an ID3v2 header nor end with a tag.
std::string Song(const std::string& folder)
{
    const std::string path = JoinPath(folder, "song.mp3");
    if (!FileExists(path)) {
        std::string audio;
        // The remainder is 0 to 126, so the bytes run from 0x80 to 0xFE: i = 1 gives 45 and the
        // byte 0xAD. No ASCII letter can occur, hence no ID3 or TAG mark.
        for (std::size_t i = 0; i < 300000; ++i)
            audio += char(0x80 | (i * 7919 % 127));
        WriteFileAtomically(path, audio);
    }
    return path;
}

bool ID3v1(const std::string& folder, int content)
{
    TID3v1 tag;
    // Content 1 fills the 30 characters of an ID3v1 title. The tag has a fixed size, so these two
    // files differ in bytes, not in length.
    tag.SetTitle(Filler(content, content ? 30 : 12));
    tag.SetArtist(content ? "Second" : "First");
    tag.SetTrack(std::uint8_t(content + 1));
    return tag.SaveToFile(Song(folder));
}

bool ID3v2(const std::string& folder, const std::string& comment)
{
    TID3v2 tag;
    tag.SetTitle("Trial");
    tag.SetComment(comment);
    return tag.SaveToFile(Song(folder));
}

bool OpenTags(const std::string& folder)
{
    TID3v1 v1;
    TID3v2 v2;
    return v1.ReadFromFile(Song(folder)) && v2.ReadFromFile(Song(folder));
}

// Both contents fit the 4096-byte tag the first save makes: later saves write in place.
bool ID3v2InPlace(const std::string& folder, int content) { return ID3v2(folder, Filler(content, content ? 3000 : 200)); }

// Each save outgrows or shrinks the tag before it: every save rebuilds the file.
bool ID3v2Rebuilt(const std::string& folder, int content) { return ID3v2(folder, Filler(content, content ? 6000 : 200)); }

}  // namespace

// Names must stay unique, as the lookup returns the first match. Rows without a last entry have a
// null Open.
const std::vector<TCrashWriter> CrashWriters = {
    {"settings", "quorvel.ini", "quorvel.ini.tmp", false, Settings},
    {"playlist", "quorvel.pls", "quorvel.pls.tmp", false, Playlist},
    {"presets", "quorvel.eqp", "quorvel.eqp.tmp", false, Presets},
    {"vis.ini", "vis.ini", "vis.ini.tmp", true, VisIni},
    {"freedb settings", "crash_trial_writer.freedb", "crash_trial_writer.freedb.tmp", false, FreeDBSettings},
    {"CD database entry", "LocalCDDatabase/rock/0a00b40b", "LocalCDDatabase/rock/0a00b40b.tmp", false, CDDatabaseEntry},
    {"ID3v1", "song.mp3", "song.mp3~", false, ID3v1, OpenTags},
    {"ID3v2 in place", "song.mp3", "song.mp3~", false, ID3v2InPlace, OpenTags},
    {"ID3v2 rebuilt", "song.mp3", "song.mp3~", false, ID3v2Rebuilt, OpenTags},
};

// The pointer leads into the constant table and stays valid while the program runs; an unknown
// name gives null, which the child turns into exit status 2.
const TCrashWriter* FindCrashWriter(const std::string& name)
{
    for (const TCrashWriter& writer : CrashWriters)
        if (name == writer.Name)
            return &writer;
    return nullptr;
}
