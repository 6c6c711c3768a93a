/*
 * Checks the deck's rules as plain functions, without opening a window. Toggle states, time texts,
 * idle lights, CPU usage text, dropped paths and window widths go in as values and are compared
 * with tables. The one state carried between calls is the pause phase, which the caller owns and
 * passes in again on every tick.
 */
#include "platform/ui/Controls.h"
#include "shell/DeckButtons.h"
#include "shell/DeckDisplays.h"
#include "shell/DeckLayout.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DeckToggles, FourFrameStatesByTable)
{
    // Relative to Base, 0 and 1 are off and 2 and 3 are on, with the odd state pressed. Press and
    // move change only the pressed part; release turns 1 into 2 and 3 into 0 but leaves even
    // states alone. So a button dragged out goes from 3 to 2 and its release toggles nothing. Base
    // 4 shifts the same rules to a second group of frames.
    struct Case {
        const char* Event;
        int Base, Before, After;
        bool Inside;
    };
    const Case cases[] = {
        {"down", 0, 0, 1, true},  {"down", 0, 2, 3, true},  {"down", 0, 1, 1, true}, {"down", 4, 4, 5, true},
        {"down", 4, 6, 7, true},  {"up", 0, 1, 2, true},    {"up", 0, 3, 0, true},   {"up", 0, 2, 2, true},
        {"up", 4, 5, 6, true},    {"up", 4, 7, 4, true},    {"up", 4, 4, 4, true},   {"move", 0, 1, 0, false},
        {"move", 0, 3, 2, false}, {"move", 0, 0, 1, true},  {"move", 0, 2, 3, true}, {"move", 0, 0, 0, false},
        {"move", 4, 5, 4, false}, {"move", 4, 7, 6, false}, {"move", 4, 4, 5, true}, {"move", 4, 6, 7, true},
    };
    for (const Case& c : cases) {
        const std::string e = c.Event;
        const int after = e == "down" ? ToggleStateAfterMouseDown(c.Before, c.Base)
                          : e == "up" ? ToggleStateAfterMouseUp(c.Before, c.Base)
                                      : ToggleStateAfterMouseMove(c.Before, c.Base, c.Inside);
        EXPECT_EQ(after, c.After) << c.Event << " from " << c.Before;
    }
}

TEST(DeckToggles, TheEdgesCountAsInside)
{
    EXPECT_TRUE(PointInsideControl(0, 0, 55, 16));
    // A 55 by 16 control accepts x from 0 to 55 and y from 0 to 16, one more than its pixels in
    // each direction.
    EXPECT_TRUE(PointInsideControl(55, 16, 55, 16));
    EXPECT_FALSE(PointInsideControl(-1, 5, 55, 16));
    EXPECT_FALSE(PointInsideControl(56, 5, 55, 16));
    EXPECT_FALSE(PointInsideControl(5, 17, 55, 16));
}

TEST(DeckTimeDisplay, TextsByModeAndPause)
{
    struct Case {
        int Mode;
        std::int64_t Elapsed, Total;
        const char* Current;
        const char* Shown;
    };
    // Mode 0 shows the elapsed time with a plus, mode 1 the remaining time with a minus, and mode
    // 7 the elapsed time with a blank sign. The total has a plus in every case. 3723 seconds are
    // 1:02:03 and show as 02:03.
    const Case cases[] = {
        {0, 3723, 3723, "+02:03", "+02:03"}, // hours are dropped
        {1, 0, 185, "-03:05", "+03:05"},     {1, 185, 185, "-00:00", "+03:05"},
        {1, 190, 185, "-00:00", "+03:05"}, // never below zero
        {0, 59, 61, "+00:59", "+01:01"},     {7, 65, 100, " 01:05", "+01:40"},
    };
    for (const Case& c : cases) {
        int phase = 0;
        const TSongTimeTexts t = SongTimeTexts(c.Mode, c.Elapsed, c.Total, false, phase);
        EXPECT_EQ(t.Current, c.Current) << c.Mode << " " << c.Elapsed;
        EXPECT_EQ(t.Total, c.Shown);
        EXPECT_FALSE(t.DrawBlanks);
        EXPECT_EQ(phase, 0);
    }
}

TEST(DeckTimeDisplay, PausedDigitsAlternateWithBlankCells)
{
    // Starting from phase 0, the first paused call gives the blank text and flips the phase for
    // the next one. The sign and the colon stay visible.
    int phase = 0;
    std::vector<std::string> shown;
    for (int tick = 0; tick < 4; ++tick) {
        const TSongTimeTexts t = SongTimeTexts(0, 65, 100, true, phase);
        EXPECT_TRUE(t.DrawBlanks);
        shown.push_back(t.Current);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+  :  ", "+01:05", "+  :  ", "+01:05"}));
}

TEST(DeckIdleAnimation, EightFramesLightOneAfterAnotherThenFlashTwice)
{
    const char* expected[8] = {"---", "M--", "MM-", "MMM", "---", "MMM", "---", "MMM"};
    for (int frame = 0; frame < 8; ++frame) {
        const TFileTypeLights l = FileTypeEffectLights(frame);
        const std::string got = std::string(l.MP3 ? "M" : "-") + (l.MOD ? "M" : "-") + (l.CD ? "M" : "-");
        EXPECT_EQ(got, expected[frame]) << "frame " << frame;
    }
}

TEST(DeckCPUUsage, FiveDecimalsAndZeroForSpecialValues)
{
    EXPECT_EQ(CPUUsageText(0), "0.00000");
    EXPECT_EQ(CPUUsageText(1.5L), "1.50000");
    // This value is rounded to 12.346 and then padded with zeros to five decimals.
    EXPECT_EQ(CPUUsageText(12.3456789L), "12.34600");
    EXPECT_EQ(CPUUsageText(std::numeric_limits<long double>::quiet_NaN()), "0.00000");
    EXPECT_EQ(CPUUsageText(std::numeric_limits<long double>::infinity()), "0.00000");
    EXPECT_EQ(CPUUsageText(-std::numeric_limits<long double>::infinity()), "0.00000");
}

TEST(DeckDrop, NamesAreKeptWholeAndControlCharactersSkipped)
{
    const std::string longName = "/music/" + std::string(600, 'a') + ".mp3";
    // A path holding \x01 or a tab is dropped whole, not stripped of the character, so the third
    // path becomes lines[1].
    const auto lines =
        DroppedFilesToPlaylistLines({"/music/One.mp3", "/music/bad\x01name.mp3", longName, "/m/tab\there.ogg"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("/music/One.mp3"), std::string::npos);
    EXPECT_NE(lines[1].find(longName), std::string::npos);
}

TEST(DeckLayoutRules, VisualisationWindowIsCutToWholeTiles)
{
    // Corners 125 and 100 wide, filler tile 25: 300 keeps its width, 310 shrinks to 300.
    EXPECT_EQ(WholeTileSize(300, 225, 25, 0), 300);
    EXPECT_EQ(WholeTileSize(310, 225, 25, 0), 300);
    // The whole-tile result of 300 gives way to the last argument, 320. In the next case a zero
    // tile size leaves 310 unchanged instead of dividing by it.
    EXPECT_EQ(WholeTileSize(310, 225, 25, 320), 320);
    EXPECT_EQ(WholeTileSize(310, 225, 0, 0), 310);
}
