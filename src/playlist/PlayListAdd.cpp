/*
 * Turns file names into playlist lines, from a dialog's list or from a folder searched by one
 * mask. Both ways pass IsAcceptableSongName before MakePlaylistLine, so a name the playlist cannot
 * hold is dropped without a message. Nothing is kept between calls: AddDirFilesByMask appends to
 * the caller's vector, so a caller can gather several masks in one list.
 */
#include "playlist/PlayListAdd.h"

#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "playlist/PlaylistLine.h"

#include <algorithm>
#include <filesystem>

const char* const OpenSongFilesFilter =
    "All Supported Files|*.mp3;*.mp2;*.mp1;*.wma;*.wmv;*.wav;*.ogg;*.mod;*.xm;*.s3m;*.it;*.mo3;*.mtm;*.umx;*.cda|"
    "All Stream Files (*.mp3;*.mp2;*.mp1;*.wma;*.wmv;*.wav;*.ogg)|*.mp3;*.mp2;*.mp1;*.wma;*.wmv;*.wav;*.ogg|"
    "All Module Files (*.mod;*.xm;*.s3m;*.it;*.mo3;*.mtm;*.umx)|*.mod;*.xm;*.s3m;*.it;*.mo3;*.mtm;*.umx|"
    "CDDA Audio Tracks (*.cda)|*.cda|"
    "MPEG Audio  files (*.mp3;*.mp2;*.mp1) |*.mp3;*.mp2;*.mp1|"
    "Windows Audio Files (*.wav)|*.wav|"
    "Windows Media Audio Files (*.wma;*.wmv)|*.wma;*.wmv|"
    "Ogg Vorbis Files (*.ogg)|*.ogg|"
    "Protracker Modules (*.mod)|*.mod|"
    "Fast Tracker Modules (*.xm)|*.xm|"
    "Scream Tracker Modules (*.s3m)|*.s3m|"
    "Impulse Tracker Modules (*.it)|*.it|"
    "MO3 Encoder Files (*.mo3)|*.mo3|"
    "Multi Tracker Modules (*.mtm)|*.mtm|"
    "Unreal music Files (*.umx)|*.umx|"
    "All files (*.*)|*.*";

const char* const SongFolderMasks[13] = {"*.mp3", "*.mp2", "*.mp1", "*.wma", "*.wmv", "*.wav", "*.ogg",
                                         "*.xm",  "*.mod", "*.s3m", "*.it",  "*.mtm", "*.umx"};

bool IsAcceptableSongName(const std::string& Name)
{
    return !Name.empty() && std::none_of(Name.begin(), Name.end(), IsControlCharacter) && IsStorableInPlaylistLine(Name);
}

std::vector<std::string> SongNamesToPlaylistLines(const std::vector<std::string>& Names)
{
    std::vector<std::string> lines;
    for (const std::string& name : Names)
        if (IsAcceptableSongName(name))
            lines.push_back(MakePlaylistLine(name));
    return lines;
}

namespace {

// "*.ext" against a name, ASCII letter case ignored.
bool MatchesMask(const std::string& Name, const std::string& Mask)
{
    // Dropping the star leaves the ending to compare: "*.mp3" gives ".mp3", which fits "SONG.MP3".
    // A shorter name fails the size test before the subtraction could wrap.
    const std::string tail = Mask.substr(1);
    return Name.size() >= tail.size() && SameText(Name.substr(Name.size() - tail.size()), tail);
}

} // namespace

void AddDirFilesByMask(const std::string& Folder, const std::string& Mask, std::vector<std::string>& Lines)
{
    const std::string folder = FolderWithoutTrailingSlash(Folder);
    std::vector<std::string> names;
    std::error_code error;
    // An error while opening or stepping ends the loop and keeps the names found so far. An empty
    // folder is read as the root.
    for (std::filesystem::directory_iterator it(folder.empty() ? "/" : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;  // an entry that cannot be looked at is no file
        if (MatchesMask(name, Mask) && it->is_regular_file(statError))
            names.push_back(name);
    }
    // A directory is read in no promised order, so the names are sorted by their character codes.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The root already ends in a slash; "/a.mp3" is wanted here, not "//a.mp3".
        const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        if (IsAcceptableSongName(path))
            Lines.push_back(MakePlaylistLine(path));
    }
}

std::string FolderWithoutTrailingSlash(const std::string& Folder)
{
    std::string folder = Folder;
    // Stopping at one character keeps the root: "/music//" becomes "/music" and "//" becomes "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool IsCDEntry(const std::string& Line) { return UpperCase(ExtractFileExt(GetSongPath(Line))) == ".CDA"; }
