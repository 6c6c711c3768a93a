/*
 * Tests which entry is played next for a given mode, position, list length and selection. The
 * choice comes back as an index together with a flag that playback should not start. Random
 * numbers are handed in as a scripted queue, so shuffle gives a fixed result and an unexpected
 * draw fails the test.
 */
#include "playlist/SongChoice.h"

#include <gtest/gtest.h>

#include <deque>

namespace {
// Hands out the queued numbers in order.
TRandomIndex Draws(std::deque<int> numbers)
{
    // The lambda is mutable because it uses up its own copy of the queue. An empty queue is
    // reported and answered with 0, as front() needs an element.
    return [numbers](int n) mutable {
        EXPECT_FALSE(numbers.empty()) << "more draws than expected";
        const int r = numbers.empty() ? 0 : numbers.front();
        if (!numbers.empty())
            numbers.pop_front();
        EXPECT_LT(r, n);
        return r;
    };
}
} // namespace

TEST(ChooseSongIndex, ModesAndEdges)
{
    const struct {
        const char* what;
        int mode, current, total, selection;
        bool shuffle, repeat;
        int index;
        bool noStart;
    } cases[] = {
        {"previous from the first is the last", pmPrevious, 0, 5, -1, false, false, 4, false},
        {"previous after a shorter list", pmPrevious, 7, 3, -1, false, false, 0, false},
        {"previous on an empty list", pmPrevious, 0, 0, -1, false, false, -1, false},
        {"play the first selected", pmFirstSelected, 0, 5, 2, false, false, 2, false},
        {"play with nothing selected", pmFirstSelected, 3, 5, -1, false, false, -1, false},
        {"resume after a shorter list", pmResume, 7, 3, -1, false, false, 0, false},
        {"next after start-up", pmNext, 0, 5, -1, false, false, 1, false},
        {"next on the last without repeat", pmNext, 4, 5, -1, false, false, 0, true},
        {"next on the last with repeat", pmNext, 4, 5, -1, false, true, 0, false},
        {"next after a shorter list", pmNext, 7, 3, -1, false, false, 0, true},
        {"next on an empty list", pmNext, 0, 0, -1, false, false, 0, true},
        {"shuffle with one entry is forward", pmNext, 0, 1, -1, true, false, 0, true},
        {"shuffle with one entry and repeat", pmNext, 0, 1, -1, true, true, 0, false},
        {"list selection takes it as it is", pmListSelection, 0, 2, 5, false, false, 5, false},
    };
    for (const auto& c : cases) {
        // The empty queue makes any draw a failure: with a single entry, shuffle has to manage
        // without one, or it would wait forever for a different number.
        const TSongChoice choice =
            ChooseSongIndex(c.mode, c.current, c.total, c.selection, c.shuffle, c.repeat, Draws({}));
        EXPECT_EQ(choice.Index, c.index) << c.what;
        EXPECT_EQ(choice.NoStart, c.noStart) << c.what;
    }
}

TEST(ChooseSongIndex, ShuffleDrawsUntilAnotherEntryAndNeverStops)
{
    // Two entries alternate: the draw equal to the current entry is thrown away.
    TSongChoice c = ChooseSongIndex(pmNext, 0, 2, -1, true, false, Draws({0, 0, 1}));
    // Both zeros equal the current entry and are dropped, so the third draw decides.
    EXPECT_EQ(c.Index, 1);
    EXPECT_FALSE(c.NoStart);
    c = ChooseSongIndex(pmNext, 1, 2, -1, true, false, Draws({1, 0}));
    EXPECT_EQ(c.Index, 0);
    EXPECT_FALSE(c.NoStart);
    c = ChooseSongIndex(pmNext, 3, 10, -1, true, false, Draws({9}));
    // 9 is the highest draw for ten entries and differs from the current 3, so it is taken at
    // once.
    EXPECT_EQ(c.Index, 9);
    EXPECT_FALSE(c.NoStart);
}
