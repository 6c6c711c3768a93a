#pragma once
// The playlist's nine orderings: seven keyed sorts, a random shuffle and a reversal.
#include "playlist/SongChoice.h"

#include <cstdint>
#include <string>
#include <vector>

enum TPlayListSortKind : std::uint8_t {
    skFileName = 0,
    skPathAndFileName = 1,
    skFileExtension = 2,
    skFileSize = 3,
    skFileDate = 4,
    skSongArtist = 5,
    skSongTitle = 6,
    skRandomize = 7,
    skReverse = 8,
};

inline constexpr const char* PL_SORTING_ID = ";PL_SORTING_ID=";

// The key a keyed kind (0, 2 to 6) takes from a playlist line.
std::string PlayListSortKey(const std::string& Line, TPlayListSortKind Kind);

// Reorders the lines by the kind; the number of lines stays. Keyed kinds order by key, then
// by the whole line, compared case-insensitively in the user's locale with punctuation
// before digits and letters.
void SortPlayListLines(std::vector<std::string>& Lines, TPlayListSortKind Kind, const TRandomIndex& Random);
