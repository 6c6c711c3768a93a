/*
 * Makes playlist lines for CD tracks and fills them in from the track list of a looked-up disc.
 * CheckPlaylistForCDTracksAndGetCDInfo works on lines not yet in the playlist; while another
 * lookup runs it queues LookUpAddedCDEntries, which later corrects the playlist itself.
 * CDTrackList is shared by lookups, so an entry is replaced only when the paths agree.
 */
#include "playlist/PlayListCD.h"

#include "cdinfo/CDDrives.h"
#include "cdinfo/dialogs/FreeDBInterface.h"
#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "playlist/PlayListAdd.h"
#include "playlist/PlayListEditor.h"
#include "playlist/PlaylistLine.h"
#include "shell/Deck.h"

#include <algorithm>
#include <iterator>

void AddCDTracksToList(const std::string& Folder, const std::string& Mask, std::vector<std::string>& Lines)
{
    const std::string folder = FolderWithoutTrailingSlash(Folder);
    const std::string root = folder == "/" ? folder : folder + "/";
    // Tracks are tested from 0 but named from 1, and data tracks leave gaps: with track 1 a data
    // track, the first line names track 2.
    for (int i = 0; i < NumberOfCDTracks; ++i)
        if (IsAudioTrack(i))
            Lines.push_back(MakePlaylistLine(root + ChangeFileExt(CDTrackFileName(i + 1), Mask.substr(1))));
}

namespace {

// Puts each CD entry's track-list line in its place, when that line names the same file.
void ReplaceCDEntries(std::vector<std::string>& Lines)
{
    for (std::string& line : Lines) {
        if (!IsCDEntry(line))
            continue;
        const std::string path = GetSongPath(line);
        const std::string name = ExtractFileName(path);
        int track = 0;
        // Five characters before the number and four after it: "Track05.cda" has 11, so substr(5,
        // 2) gives "05" and track 5. The size test keeps the subtraction from wrapping.
        if (name.size() < 9 || !TryStrToInt(name.substr(5, name.size() - 9), track))
            continue;
        if (track >= 1 && track <= static_cast<int>(CDTrackList.size()) &&
            SameText(GetSongPath(CDTrackList[static_cast<std::size_t>(track - 1)]), path))
            line = CDTrackList[static_cast<std::size_t>(track - 1)];
    }
}

// CD entries added while another disc was looked up, in the playlist by now: looked up, and the
// entries still there as added take their track-list lines.
void LookUpAddedCDEntries(const std::vector<std::string>& Added)
{
    TListBox& list = *PlayListEditorForm->VisualPlayListListBox;
    const std::vector<std::string> items = list.Items();
    // When none of the added entries is left in the playlist, no disc is looked up for them.
    if (std::none_of(Added.begin(), Added.end(),
                     [&](const std::string& line) { return std::find(items.begin(), items.end(), line) != items.end(); }))
        return;
    std::vector<std::string> found = Added;
    CheckPlaylistForCDTracksAndGetCDInfo(found);
    // Lines are replaced in place, so found and Added share their positions. If yet another lookup
    // is running, found comes back unchanged, nothing is set here and the entries wait in the
    // queue again.
    for (int i = 0; i < list.Count(); ++i) {
        const auto added = std::find(Added.begin(), Added.end(), list.Item(i));
        if (added != Added.end() && found[static_cast<std::size_t>(added - Added.begin())] != *added)
            list.SetItem(i, found[static_cast<std::size_t>(added - Added.begin())]);
    }
}

} // namespace

void CheckPlaylistForCDTracksAndGetCDInfo(std::vector<std::string>& Lines)
{
    // The last CD entry decides which drive is looked up; entries on another drive fail the path
    // comparison and stay as they are.
    std::string last;
    for (const std::string& line : Lines)
        if (IsCDEntry(line))
            last = GetSongPath(line);
    if (last.empty())
        return;
    if (CDLookUpRunning()) {
        std::vector<std::string> added;
        std::copy_if(Lines.begin(), Lines.end(), std::back_inserter(added), IsCDEntry);
        // The entries are copied into the callback, because Lines belongs to the caller and may be
        // gone when it runs.
        AfterCDLookUp([added] { LookUpAddedCDEntries(added); });
        return;
    }
    if (GetCDInfo(ExtractFilePath(last), DeckForm->UseFreedb))
        FillCDTrackList();
    ReplaceCDEntries(Lines);
}

std::vector<TDialogPlace> CDDrivePlaces(bool Tracks)
{
    TCDDrives drives;
    EnumerateCDDrives(drives);
    std::vector<TDialogPlace> places;
    for (std::uint8_t i = 0; i < drives.DriveCount; ++i) {
        const std::string& device = drives.Drives[i].Device;
        TDialogPlace place{"CD Drive (" + ExtractFileName(device) + ")", device, {}};
        TCDTOC toc;
        // A true result from ReadCDTOC means no entries are listed, but the drive itself is still
        // offered as a place.
        if (Tracks && !ReadCDTOC(drives, i, toc))
            for (int k = 0; k < toc.NumTracks; ++k)
                if (toc.Tracks[static_cast<std::size_t>(k)].IsAudio != 0)
                    place.Entries.push_back(CDTrackFileName(k + 1));
        places.push_back(std::move(place));
    }
    return places;
}
