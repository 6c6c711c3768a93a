#pragma once
// The playlist window's rules that need no widgets: the frame's bottom tiles, the resize steps,
// the scroll slider's first entry, the current entry after a move, and each entry's text.
#include "playlist/PlaylistLine.h"

#include <string>
#include <vector>

// One picture of the bottom bar: which filler (1 small, 2 large) at which x.
struct TBottomTile {
    int Image;
    int X;
    friend bool operator==(const TBottomTile&, const TBottomTile&) = default;
};

// The bottom bar of width W from the small (E1 wide) and large (E2 wide) fillers.
std::vector<TBottomTile> PlaylistBottomTiles(int W, int E1, int E2);

// One resize step of a length: Step more when Grow, Step less when Shrink, a changed length
// raised to Minimum.
int PLResizedLength(int Length, int Step, int Minimum, bool Grow, bool Shrink);

// The entry the list shows first for the scroll button's place in its bar: the fraction of
// the way down times the entries beyond one visible page, rounded; 0 when out of range.
int PlaylistScrollTopIndex(int ButtonTop, int BarTop, int BarHeight, int ButtonHeight, int ListHeight, int ItemHeight,
                           int Total);

// The other way: where the scroll button shows the list with entry TopIndex first (the top of
// the bar when the entries fit in one page).
int PlaylistScrollButtonTop(int TopIndex, int BarTop, int BarHeight, int ButtonHeight, int ListHeight, int ItemHeight,
                            int Total);

// The last entry that may be the first shown: the one that ends the list on its last page.
int PlaylistLastTopIndex(int ListHeight, int ItemHeight, int Total);

// The current index C after the entry at S moved to T.
int CurrentIndexAfterMove(int S, int T, int C);

// Makes Name (doFullSongFileName, doOnlySongFileName or doSongArtistTitle) the name option.
TPlayListDisplayOptions WithNameOption(TPlayListDisplayOptions Options, TPlayListDisplayOption Name);

// What entry Index shows: its number (unless doHideCounter) and path, file name, or artist and title.
std::string PlayListEntryText(const std::string& Line, int Index, TPlayListDisplayOptions Options);
