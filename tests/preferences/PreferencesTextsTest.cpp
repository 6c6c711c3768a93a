// The texts the preferences dialog derives from plug-ins, skins and the buffer length.
#include "preferences/PreferencesTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PreferencesTexts, VisPluginInformation)
{
    // The ending .SVP is in upper case and must still be recognised as a Sonique plug-in.
    const TVisPluginInfoTexts all = VisPluginInfoTexts("/p/Vis/Bars.SVP", "Bars", 2, 1 | 2 | 4);
    EXPECT_EQ(all.Format, "Sonique Visual Plugin");
    EXPECT_EQ(all.Name, "Bars");
    EXPECT_EQ(all.Version, "2");
    EXPECT_EQ(all.Data, (std::vector<std::string>{"- WaveForm Data", "- Spectrum Data", "- Player Vis Proc Data",
                                                  "- Button Clicks Supported"}));
    // A version of 0 is still printed, and the line about button clicks appears in its negative
    // form instead of being left out.
    const TVisPluginInfoTexts none = VisPluginInfoTexts("/p/Vis/bars.so", "", 0, 2 | 8);
    EXPECT_EQ(none.Format, "Unknown Visual Plugin Type");
    EXPECT_EQ(none.Version, "0");
    EXPECT_EQ(none.Data, (std::vector<std::string>{"- Spectrum Data", "- Button Clicks NOT Supported"}));
}

TEST(PreferencesTexts, DSPPluginFormatAndVersion)
{
    // The prefix dsp_ is matched without regard to case and in the file name alone: a directory
    // called dsp_ does not count, and neither does dsp.so, which lacks the underscore.
    const struct {
        const char* path;
        bool winamp;
    } files[] = {{"/d/dsp_echo.so", true}, {"/d/DSP_ECHO.SO", true}, {"/d/Dsp_x.so", true},
                 {"/d/echo.so", false}, {"/dsp_/echo.so", false}, {"/d/dsp.so", false}};
    for (const auto& f : files) {
        EXPECT_EQ(IsWinampDSPPluginFile(f.path), f.winamp) << f.path;
        EXPECT_EQ(DSPPluginFormatText(f.path), f.winamp ? "WinAmp DSP Plugin" : "Unknown DSP Plugin Type") << f.path;
    }
    // The version is read as hexadecimal digits with the point after the first one: 0x123 gives
    // 1.23. A single digit gets a leading zero, so 0x5 gives 0.5, and -1 is taken as the unsigned
    // FFFFFFFF.
    const struct {
        std::int32_t version;
        const char* text;
    } versions[] = {{0x20, "2.0"}, {0x123, "1.23"}, {0x5, "0.5"}, {0, "0.0"}, {-1, "F.FFFFFFF"}};
    for (const auto& v : versions)
        EXPECT_EQ(DSPPluginVersionText(v.version), v.text) << v.version;
}

TEST(PreferencesTexts, BufferLength)
{
    // Seconds become whole milliseconds. 0.0025 is 2.5 ms and gives 3, so a half goes up here, not
    // to the even 2. Values that are not finite give four zeros instead of a number.
    const struct {
        long double seconds;
        const char* text;
    } cases[] = {{0.5L, "500"},
                 {0.05f, "50"},  // as the library leaves it
                 {0.0025L, "3"},
                 {5.0L, "5000"},
                 {std::numeric_limits<long double>::quiet_NaN(), "0000"},
                 {std::numeric_limits<long double>::infinity(), "0000"},
                 {-std::numeric_limits<long double>::infinity(), "0000"}};
    for (const auto& c : cases)
        EXPECT_EQ(BufferLengthText(c.seconds), c.text) << double(c.seconds);
}

TEST(PreferencesTexts, SkinFormats)
{
    EXPECT_EQ(SkinFormatText(0), "Quorvel Audio Player Skin");
    EXPECT_EQ(SkinFormatText(1), "Winamp Skin");
    // Kind 2 is neither of the two known formats and gets the fallback text.
    EXPECT_EQ(SkinFormatText(2), "Unknown Skin Type");
}

} // namespace
