// The colour lines of "viscolor.txt" and where each line lands.
#include "skins/WinAmpSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

constexpr TColor Rgb(int r, int g, int b)
{
    return r + g * 256 + b * 65536;
}

} // namespace

TEST(VisColorLine, ReadsThreeNumbersWhateverTheSeparatorAndIgnoresWhatFollows)
{
    const struct {
        const char* Line;
        std::optional<TColor> Color;
    } cases[] = {
        {"0,0,0, // background", 0},
        {"255,255,255 // white", Rgb(255, 255, 255)},
        {"24,33,41", Rgb(24, 33, 41)},
        {"24 33 41", Rgb(24, 33, 41)},
        {"24\t33\t41", Rgb(24, 33, 41)},
        {"204,221,236\t\t// [background color 1]", Rgb(204, 221, 236)},
        // A comma anywhere wins: "24 33" is cut at its blank and the 33 is lost.
        {"24 33,41,50", Rgb(24, 41, 50)},
        // Above 255 a number loses its last digit once, and may still carry into green.
        {"300,0,0", Rgb(30, 0, 0)},
        {"2550,0,0", Rgb(255, 0, 0)},
        {"25555,0,0", 2555},
        {"$FF,0x10,1", Rgb(255, 16, 1)},
        // Blanks around the numbers are skipped; missing components are 0.
        {" 1,2,3", Rgb(1, 2, 3)},
        {"1, 2,\t3", Rgb(1, 2, 3)},
        {"  1  2  3", Rgb(1, 2, 3)},
        {"12,34", Rgb(12, 34, 0)},
        {"12 ", Rgb(12, 0, 0)},
        // Malformed: no number, or a component that is not one, gives no colour.
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"1,x,3", std::nullopt},
        {"1/2/3", std::nullopt},
        {"red,green,blue", std::nullopt},
        {"99999999999,0,0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRGBLine(c.Line), c.Color) << '"' << c.Line << '"';
}

TEST(VisColorLine, AHugeBlueWrapsInsteadOfOverflowing)
{
    EXPECT_EQ(ParseRGBLine("0,0,2147483647"), TColor(std::uint32_t(214748364) * 65536u));
}

TEST(VisColorFile, LinesLandReversedAndMirroredAndAMalformedOrMissingLineKeepsItsColour)
{
    std::fill(std::begin(VisAnalyzerColors), std::end(VisAnalyzerColors), 7);
    std::fill(std::begin(VisOscilloscopeColors), std::end(VisOscilloscopeColors), 7);
    VisBackgroundColor = VisDotsColor = 7;
    std::vector<std::string> lines = {"1,0,0", "oops"};
    for (int k = 0; k < 16; ++k)
        lines.push_back(std::to_string(10 + k) + ",0,0");
    lines.insert(lines.end(), {"40,0,0", "41,0,0", "42,0,0"}); // lines 18 to 20; 21 and 22 missing

    ApplyVisColorLines(lines);

    EXPECT_EQ(VisBackgroundColor, 1);
    EXPECT_EQ(VisDotsColor, 7);
    EXPECT_EQ(VisAnalyzerColors[15], 10) << "line 2 is the top colour";
    EXPECT_EQ(VisAnalyzerColors[0], 25) << "line 17 is the bottom colour";
    const TColor scope[9] = {7, 7, 42, 41, 40, 41, 42, 7, 7};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(VisOscilloscopeColors[i], scope[i]) << i;

    lines.insert(lines.end(), {"43,0,0", "44,0,0", "99,0,0"});
    ApplyVisColorLines(lines);
    EXPECT_EQ(VisOscilloscopeColors[0], 44) << "line 22 lands at both ends";
    EXPECT_EQ(VisOscilloscopeColors[8], 44);
    EXPECT_EQ(VisOscilloscopeColors[1], 43);
}
