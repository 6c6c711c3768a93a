/*
 * Checks how text is drawn from a skin's font bitmaps: which glyph a character selects, which
 * cells a text of fixed length fills, how a marquee advances and where the characters of a time
 * display land. The tests draw into a GlyphFixture and read back glyph numbers per cell, or glyphs
 * with their x positions, so the expectations are plain numbers; -1 stands for a cell that was not
 * drawn. The global SkinKind decides which glyph map the drawing uses. A marquee keeps its state
 * in its record, so its steps have to be made on the same record in sequence.
 */
#include "shell/GeneralFunctions.h"
#include "skins/SkinUnit.h"

#include "GlyphFixture.h"

#include <gtest/gtest.h>

namespace {

// SkinKind outlives a test, so it is put back to 0; otherwise a Winamp case would leave its glyph
// map to the tests that follow.
struct BitmapText : testing::Test {
    void TearDown() override { SkinKind = 0; }
};

// The visible characters of a marquee step with an own-format font: glyph + 32.
std::string Shown(GlyphFixture& f, int chars)
{
    // Glyph 0 becomes an underscore to make blanks visible in the expected strings. A cell that
    // was not drawn gives -1 + 32 = 31, a control character that matches no expected step.
    std::string s;
    for (const int g : f.Cells(chars))
        s += g == 0 ? '_' : static_cast<char>(g + 32);
    return s;
}

} // namespace

TEST_F(BitmapText, OwnFormatGlyphsAreTheCodeMinus32)
{
    EXPECT_EQ(TextGlyphIndex(U' '), 0);
    EXPECT_EQ(TextGlyphIndex(U'A'), 33);
    // The code 126 gives 94, the last glyph of a font with 95.
    EXPECT_EQ(TextGlyphIndex(U'~'), 94);
}

TEST_F(BitmapText, WinampGlyphMap)
{
    // Upper and lower case share a glyph, and a character the font lacks falls back to 30, the
    // glyph of the blank.
    const struct {
        char32_t ch;
        int glyph;
    } cases[] = {
        {U'A', 0},  {U'a', 0},  {U'Z', 25}, {U'z', 25}, {U'"', 26}, {U'@', 27}, {U' ', 30}, {U'0', 31},
        {U'9', 40}, {U'.', 42}, {U':', 43}, {U'(', 44}, {U')', 45}, {U'-', 46}, {U'\'', 47}, {U'!', 48},
        {U'+', 50}, {U'\\', 51}, {U'/', 52}, {U'[', 53}, {U']', 54}, {U'^', 55}, {U'&', 56}, {U'%', 57},
        {U',', 58}, {U'=', 59}, {U'$', 60}, {U'#', 61}, {U'*', 66},
        // not in the font
        {U';', 30}, {U'<', 30}, {U'>', 30}, {U'?', 30}, {U'_', 30}, {U'`', 30}, {U'{', 30}, {U'~', 30},
        {U'\t', 30}, {U'\u00E9', 30}, {U'\u20AC', 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinampTextGlyphIndex(c.ch), c.glyph) << static_cast<unsigned>(c.ch);
}

TEST_F(BitmapText, DrawsExactlyCountCharacters)
{
    // Most rows list one cell more than is drawn, and its -1 proves that drawing stopped there.
    // Code 200 would be glyph 168, beyond the 95 of the font, so its cell stays empty but still
    // takes up room. With the Winamp map, three characters fill four cells when one is the at
    // sign.
    const struct {
        int kind;
        std::string text;
        int count;
        std::vector<int> cells;
    } cases[] = {
        {0, "ab", 4, {65, 66, 0, 0, -1}},            // padded with blanks
        {0, "abcdef", 2, {65, 66, -1}},              // cut
        {0, "~", 1, {94, -1}},                       // the last glyph
        {0, "\xC3\x88Z", 3, {-1, 58, 0, -1}},        // code 200 leaves its cell; one character, two bytes
        {0, "x", 0, {-1}},
        {1, "a@b", 3, {0, 27, 28, 1, -1}},           // the at sign takes two cells
        {1, "\xC3\xA9" "A", 3, {30, 0, 30, -1}},     // characters, not bytes
    };
    for (const auto& c : cases) {
        SkinKind = static_cast<std::uint8_t>(c.kind);
        // A new fixture for each case, so that cells drawn by the previous one cannot pass for
        // this one's.
        GlyphFixture f(5, 95);
        DrawBitmapText(c.text, c.count, 0, 0, f.font, f.box);
        EXPECT_EQ(f.Cells(static_cast<int>(c.cells.size())), c.cells) << c.text;
    }
}

TEST_F(BitmapText, MarqueeSequences)
{
    // Mode 0 lets the text enter at the right and leave at the left. For AB in three cells the
    // first pass ends with one empty step and the next with two, and the list holds both. Mode 1
    // swings between the ends: a long text starts one character in, a short one starts at the left
    // edge and travels through the free cells.
    const struct {
        std::uint8_t mode;
        std::string text;
        int chars;
        std::vector<std::string> steps;
    } cases[] = {
        {0, "AB", 3, {"__A", "_AB", "AB_", "B__", "___", "__A", "_AB", "AB_", "B__", "___", "___", "__A"}},
        {1, "ABCDE", 3, {"BCD", "CDE", "BCD", "ABC", "BCD", "CDE"}},
        {1, "AB", 5, {"AB___", "_AB__", "__AB_", "___AB", "__AB_", "_AB__", "AB___", "_AB__"}},
        {1, "ABC", 3, {"ABC", "ABC", "ABC"}},  // fits exactly: stands still
        {0, "", 2, {"__", "__", "__"}},
    };
    for (const auto& c : cases) {
        GlyphFixture f(8, 95, 8 * c.chars);
        // The counter starts at 0, and the 1 in Spare has to come through the steps unchanged.
        ScrollingTextRecord marquee{c.text, "", 0, 1};
        const TextWindowRecord window{c.chars, c.mode};
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // One call is one step; the record carries the position to the next.
            ScrollBitmapText(marquee, 0, 0, f.font, f.box, window);
            shown.push_back(Shown(f, c.chars));
        }
        EXPECT_EQ(shown, c.steps) << "mode " << int(c.mode) << " " << c.text;
        EXPECT_EQ(marquee.Spare, 1);
    }
}

TEST_F(BitmapText, CounterZeroRestartsEitherMode)
{
    for (const std::uint8_t mode : {0, 1}) {
        GlyphFixture f(8, 95, 24);
        ScrollingTextRecord marquee{"ABCDE", "", 0, 1};
        const TextWindowRecord window{3, mode};
        ScrollBitmapText(marquee, 0, 0, f.font, f.box, window);
        const std::string first = Shown(f, 3);
        for (int i = 0; i < 3; ++i)
            ScrollBitmapText(marquee, 0, 0, f.font, f.box, window);
        // Just the counter is reset. The shown text left over from the four earlier steps must not
        // influence the restart.
        marquee.Counter = 0;
        ScrollBitmapText(marquee, 0, 0, f.font, f.box, window);
        EXPECT_EQ(Shown(f, 3), first) << int(mode);
    }
}

TEST_F(BitmapText, MarqueeMovesByCharactersAndAnUnknownModeDoesNothing)
{
    GlyphFixture f(8, 95, 16);
    ScrollingTextRecord marquee{"\xC3\xA9" "A", "", 0, 1};  // two characters, three bytes
    ScrollBitmapText(marquee, 0, 0, f.font, f.box, TextWindowRecord{2, 0});
    // One blank precedes the text in a window of two cells, so its first character is already
    // visible at the right.
    EXPECT_EQ(marquee.ShownText, " \xC3\xA9" "A");
    ScrollBitmapText(marquee, 0, 0, f.font, f.box, TextWindowRecord{2, 0});
    EXPECT_EQ(marquee.ShownText, "\xC3\xA9" "A");

    const ScrollingTextRecord before = marquee;
    // A fresh fixture, so that -1 in both cells proves that the unknown mode drew nothing.
    GlyphFixture g(8, 95, 16);
    ScrollBitmapText(marquee, 0, 0, g.font, g.box, TextWindowRecord{2, 2});
    EXPECT_EQ(marquee.Counter, before.Counter);
    EXPECT_EQ(marquee.ShownText, before.ShownText);
    EXPECT_EQ(g.Cells(2), (std::vector<int>{-1, -1}));
}

TEST_F(BitmapText, TimeDrawers)
{
    using Draws = std::vector<std::pair<int, int>>;
    // A character advances by the glyph width plus the spacing, 9 + 3 = 12 in the Winamp rows. The
    // colon there is not drawn and advances by 6, so the digit after the one at 24 lands on 42.
    // Short texts are padded on the left: -1:07 in six places puts its minus at 9. The plus sign
    // and a drawn blank share glyph 10.
    const int W = 9;
    const struct {
        bool winamp;
        std::string text;
        int count, spacing;
        bool blanks;
        Draws draws;
    } cases[] = {
        {false, "+03:05", 6, 0, true, {{0, 10}, {9, 0}, {18, 3}, {27, 13}, {36, 0}, {45, 5}}},
        {true, "+03:05", 6, 3, true, {{0, 10}, {12, 0}, {24, 3}, {42, 0}, {54, 5}}},
        {false, "-1:07", 6, 0, false, {{9, 11}, {18, 1}, {27, 13}, {36, 0}, {45, 7}}},  // padded blank not drawn
        {false, "-1:07", 6, 0, true, {{0, 10}, {9, 11}, {18, 1}, {27, 13}, {36, 0}, {45, 7}}},
        {true, "5:9", 3, 3, false, {{0, 5}, {18, 9}}},
        {false, "1?2", 3, 0, true, {{0, 1}, {18, 2}}},  // a question mark only advances
        {false, "1234567", 3, 0, true, {{0, 1}, {9, 2}, {18, 3}, {27, 4}, {36, 5}, {45, 6}, {54, 7}}},  // stays whole
    };
    for (const auto& c : cases) {
        GlyphFixture f(W, 16);
        (c.winamp ? DrawWinampTimeText : DrawTimeText)(c.text, c.count, c.spacing, 0, 0, f.font, f.box, c.blanks);
        EXPECT_EQ(f.Draws(), c.draws) << c.winamp << " " << c.text;
    }
}
