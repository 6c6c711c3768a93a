#pragma once
// The CD entries of added lines: the tracks of the disc in a drive, and CD entries given the
// disc's artist and track titles.
#include "platform/ui/Dialogs.h"

#include <string>
#include <vector>

// Appends one playlist line per audio track of the disc last read (ReadCDTrackCount):
// Folder + "Track" + two-digit number + Mask's extension, numbered by disc position.
void AddCDTracksToList(const std::string& Folder, const std::string& Mask, std::vector<std::string>& Lines);

// Looks the disc of the last CD entry's drive up and puts each CD entry's track-list line in
// its place, when that line names the same file (letter case ignored). Entries added while
// another disc is looked up stay as they are; once that lookup has ended theirs runs, and their
// entries in the playlist take the track-list lines.
void CheckPlaylistForCDTracksAndGetCDInfo(std::vector<std::string>& Lines);

// The CD drives as places of the add dialogs, named after their devices; with Tracks, each
// lists the "TrackNN.cda" entries of the audio tracks of its disc.
std::vector<TDialogPlace> CDDrivePlaces(bool Tracks);
