/*
 * Does the playlist window's arithmetic on plain integers and strings, keeping nothing between
 * calls. Turning the slider's place into an entry and back are inverse up to rounding, and both
 * count a page through VisibleEntries, which rounds a partly shown row, while the last top index
 * counts whole rows. An entry's text follows option bits, of which WithNameOption leaves one name
 * bit set.
 */
#include "playlist/PlayListLayout.h"

#include "platform/Conversions.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cmath>

std::vector<TBottomTile> PlaylistBottomTiles(int W, int E1, int E2)
{
    if (W < E1)
        return {};
    if (W < 3 * E1)
        return {{1, 0}, {1, E1}};
    if (W < 4 * E1)
        return {{2, 0}};
    std::vector<TBottomTile> tiles;
    // With W 500, E1 100 and E2 150, n is 3: small tiles at 0, 100 and 200, the large one at 300.
    // A large tile wider than the bar makes n zero or less, and it then stands alone at 0.
    const int n = E1 > 0 ? (W - E2) / E1 : 0;
    for (int i = 0; i < n; ++i)
        tiles.push_back({1, i * E1});
    tiles.push_back({2, std::max(n, 0) * E1});
    return tiles;
}

int PLResizedLength(int Length, int Step, int Minimum, bool Grow, bool Shrink)
{
    // Without a step the length stays as it is, even below Minimum. When both flags are set, Grow
    // wins.
    if (!Grow && !Shrink)
        return Length;
    const int changed = Grow ? Length + Step : Length - Step;
    return std::max(changed, Minimum);
}

namespace {

// The entries one page shows, partly shown ones rounded.
int VisibleEntries(int ListHeight, int ItemHeight)
{
    // Halves round to the even number by default: 90 / 20 gives 4, 110 / 20 gives 6.
    return ItemHeight > 0 ? static_cast<int>(std::nearbyint(double(ListHeight) / ItemHeight)) : 0;
}

} // namespace

int PlaylistScrollTopIndex(int ButtonTop, int BarTop, int BarHeight, int ButtonHeight, int ListHeight, int ItemHeight,
                           int Total)
{
    const int travel = BarHeight - ButtonHeight;
    const double f = travel > 0 ? double(ButtonTop - BarTop) / travel : 0.0;
    // Halfway down with 30 entries and 10 visible gives 0.5 * 20, entry 10.
    const int t = static_cast<int>(std::nearbyint(f * (Total - VisibleEntries(ListHeight, ItemHeight))));
    return t < 0 || t > Total - 1 ? 0 : t;
}

int PlaylistScrollButtonTop(int TopIndex, int BarTop, int BarHeight, int ButtonHeight, int ListHeight, int ItemHeight,
                            int Total)
{
    const int beyond = Total - VisibleEntries(ListHeight, ItemHeight);
    const int travel = std::max(BarHeight - ButtonHeight, 0);
    // Answered first, so that a list fitting one page stays at the top instead of taking the
    // fraction 1.0 below.
    if (TopIndex <= 0)
        return BarTop;
    // Scrolled by less than a rounded page: the list shows its end.
    const double f = beyond > 0 ? std::min(double(TopIndex) / beyond, 1.0) : 1.0;
    return BarTop + static_cast<int>(std::nearbyint(f * travel));
}

int PlaylistLastTopIndex(int ListHeight, int ItemHeight, int Total)
{
    // Whole rows only, as the list itself scrolls: the last entry is then shown whole.
    return ItemHeight > 0 ? std::max(Total - ListHeight / ItemHeight, 0) : 0;
}

int CurrentIndexAfterMove(int S, int T, int C)
{
    if (S == C)
        return T;
    // Taking the entry out at S shifts those up to T back by one: moving 1 to 4 turns current 3
    // into 2.
    if (S < C && C <= T)
        return C - 1;
    if (T <= C && C < S)
        return C + 1;
    return C;
}

TPlayListDisplayOptions WithNameOption(TPlayListDisplayOptions Options, TPlayListDisplayOption Name)
{
    // PlayListEntryText obeys the first name bit it finds, so an old one left set could win over
    // Name.
    for (TPlayListDisplayOption o : {doFullSongFileName, doOnlySongFileName, doSongArtistTitle})
        Options.Exclude(o);
    Options.Include(Name);
    return Options;
}

std::string PlayListEntryText(const std::string& Line, int Index, TPlayListDisplayOptions Options)
{
    const std::string counter = Options.Has(doHideCounter) ? std::string() : IntToStr(Index + 1) + ". ";
    if (Options.Has(doFullSongFileName))
        return counter + GetSongPath(Line);
    if (Options.Has(doOnlySongFileName))
        return counter + ExtractFileName(GetSongPath(Line));
    if (Options.Has(doSongArtistTitle))
        return counter + GetSongArtist(Line) + " - " + GetSongTitle(Line);
    return counter;
}
