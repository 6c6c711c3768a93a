#include "playlist/PlayListLayout.h"

#include <gtest/gtest.h>

TEST(PlaylistBottomTiles, ByWidth)
{
    // Each tile is a kind and a left offset. The expected offsets stay multiples of 25: at width
    // 99 the 24 pixels left beside the 75-wide tile are too few for a small one, at 100 they
    // suffice.
    const struct {
        int w;
        std::vector<TBottomTile> tiles;
    } cases[] = {
        {24, {}},
        {25, {{1, 0}, {1, 25}}},  // the second clipped
        {74, {{1, 0}, {1, 25}}},
        {80, {{2, 0}}},
        {99, {{2, 0}}},
        {150, {{1, 0}, {1, 25}, {1, 50}, {2, 75}}},
        {100, {{1, 0}, {2, 25}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaylistBottomTiles(c.w, 25, 75), c.tiles) << c.w;
}

TEST(PLResizedLength, OneStepPerEventAndTheMinimum)
{
    // Shrinking 300 gives 275, which is raised back to 300; growing 200 gives 225, also raised.
    const struct {
        int length;
        bool grow, shrink;
        int result;
    } cases[] = {
        {300, true, false, 325},
        {300, false, true, 300},   // shrinking stops at the minimum
        {350, false, true, 325},
        {200, false, false, 200},  // unchanged: a smaller window stays as it is
        {200, true, false, 300},   // a changed one is raised to the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(PLResizedLength(c.length, 25, 300, c.grow, c.shrink), c.result) << c.length;
}

TEST(PlaylistScrollTopIndex, FractionOfTheEntriesBeyondOnePage)
{
    // A bar of 100 with an 18-high button: 82 pixels of travel; a list of 150 shows 10 entries.
    const struct {
        // Button at 41 of 82 is half the travel; with 50 entries, 40 lie beyond the page, so the
        // top is 20.
        int buttonTop, total, top;
    } cases[] = {
        {0, 50, 0},   {82, 50, 40},  {41, 50, 20},
        {41, 11, 0},  // 0.5 * 1 rounds to the even 0
        {82, 5, 0},   // shorter than the list: the first entry stays on top
        {82, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaylistScrollTopIndex(c.buttonTop, 0, 100, 18, 150, 15, c.total), c.top) << c.buttonTop << " " << c.total;
    // Bar and button are both 18 high, so dividing by the travel would divide by zero.
    EXPECT_EQ(PlaylistScrollTopIndex(5, 5, 18, 18, 150, 15, 50), 0);  // no travel
}

TEST(PlaylistScrollButtonTop, ShowsTheEntryTheButtonScrollsTo)
{
    // 82 pixels of travel, 10 entries shown: every first entry of 50 has a place of its own.
    for (int top = 0; top <= 40; ++top) {
        const int place = PlaylistScrollButtonTop(top, 3, 100, 18, 150, 15, 50);
        EXPECT_EQ(PlaylistScrollTopIndex(place, 3, 100, 18, 150, 15, 50), top) << top;
    }
    EXPECT_EQ(PlaylistScrollButtonTop(45, 3, 100, 18, 150, 15, 50), 3 + 82);  // past the last page: the bottom
    EXPECT_EQ(PlaylistScrollButtonTop(0, 3, 100, 18, 150, 15, 8), 3);         // one page: the top
    EXPECT_EQ(PlaylistScrollButtonTop(1, 3, 100, 18, 72, 15, 5), 3 + 82);     // less than a rounded page: the end
    EXPECT_EQ(PlaylistLastTopIndex(72, 15, 7), 3);  // of 4.8 entries shown, 4 whole ones count
    EXPECT_EQ(PlaylistLastTopIndex(72, 15, 3), 0);
}

TEST(CurrentIndexAfterMove, KeepsPointingAtTheCurrentEntry)
{
    // Moving entry 2 to 5 shifts entries 3 to 5 down one index, so current 5 becomes 4; if the
    // moved entry is current, the result is its target.
    const struct {
        int s, t, c, result;
    } cases[] = {
        {2, 5, 5, 4}, {5, 2, 2, 3}, {3, 7, 3, 7}, {1, 2, 5, 5}, {6, 8, 5, 5}, {2, 5, 3, 2}, {5, 2, 4, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrentIndexAfterMove(c.s, c.t, c.c), c.result) << c.s << "->" << c.t << " C=" << c.c;
}

TEST(PlayListEntryText, ByDisplayOptions)
{
    const std::string line = MakePlaylistLine("/m/x/abba - waterloo.mp3");
    const struct {
        TPlayListDisplayOptions options;
        std::string line;
        const char* text;
    } cases[] = {
        {{doSongArtistTitle}, line, "1. Abba - Waterloo"},
        {{doSongArtistTitle, doHideCounter}, line, "Abba - Waterloo"},
        {{doFullSongFileName}, line, "1. /m/x/abba - waterloo.mp3"},
        {{doOnlySongFileName}, line, "1. abba - waterloo.mp3"},
        {{doOnlySongFileName}, "no markers", "1. "},
        {{doFullSongFileName, doHideCounter}, "no markers", ""},
        {{doSongArtistTitle}, MakePlaylistLine("/dev/sr0/Track01.cda"), "1. Unknown Artist - Track01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayListEntryText(c.line, 0, c.options), c.text) << c.line;
    // The index is zero-based, the shown counter one-based.
    EXPECT_EQ(PlayListEntryText(line, 41, {doOnlySongFileName}), "42. abba - waterloo.mp3");
}

TEST(WithNameOption, ReplacesTheNameOptionAndKeepsTheCounter)
{
    // The outer parentheses around the expected set keep the macro from splitting at its comma.
    EXPECT_EQ(WithNameOption({doFullSongFileName, doHideCounter}, doSongArtistTitle),
              (TPlayListDisplayOptions{doSongArtistTitle, doHideCounter}));
    EXPECT_EQ(WithNameOption({doSongArtistTitle}, doOnlySongFileName), (TPlayListDisplayOptions{doOnlySongFileName}));
}
