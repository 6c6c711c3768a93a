#include "playlist/PlayListCD.h"

#include "cdinfo/dialogs/FreeDBInterface.h"
#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "playlist/PlayListAdd.h"
#include "playlist/PlaylistLine.h"
#include "shell/Deck.h"

void AddCDTracksToList(const std::string& Folder, const std::string& Mask, std::vector<std::string>& Lines)
{
    const std::string folder = FolderWithoutTrailingSlash(Folder);
    const std::string root = folder == "/" ? folder : folder + "/";
    const std::string extension = Mask.substr(1);
    for (int i = 0; i < NumberOfCDTracks; ++i) {
        if (!IsAudioTrack(i))
            continue;
        const std::string number = (i + 1 < 10 ? "0" : "") + IntToStr(i + 1);
        Lines.push_back(MakePlaylistLine(root + "Track" + number + extension));
    }
}

void CheckPlaylistForCDTracksAndGetCDInfo(std::vector<std::string>& Lines)
{
    std::string last;
    for (const std::string& line : Lines)
        if (IsCDEntry(line))
            last = GetSongPath(line);
    if (last.empty())
        return;
    if (GetCDInfo(ExtractFilePath(last), DeckForm->UseFreedb))
        FillCDTrackList();
    for (std::string& line : Lines) {
        if (!IsCDEntry(line))
            continue;
        const std::string path = GetSongPath(line);
        const std::string name = ExtractFileName(path);
        int track = 0;
        if (name.size() < 9 || !TryStrToInt(name.substr(5, name.size() - 9), track))
            continue;
        if (track >= 1 && track <= static_cast<int>(CDTrackList.size()) &&
            SameText(GetSongPath(CDTrackList[static_cast<std::size_t>(track - 1)]), path))
            line = CDTrackList[static_cast<std::size_t>(track - 1)];
    }
}
