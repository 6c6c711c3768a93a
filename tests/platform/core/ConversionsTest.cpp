/*
 * Pins down the text and number conversions with tables of inputs and expected results. In the
 * tables an empty optional means the text must be refused. The Try forms report failure by their
 * return value, while StrToInt and StrToBool throw EConvertError. The case and trim checks make
 * sure that bytes of UTF-8 text above 127 pass through unchanged.
 */
#include "platform/Conversions.h"

#include <gtest/gtest.h>

#include <optional>

TEST(StrToInt, SignAndDecimalDigitsOnly)
{
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int before the minus is applied.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},           {"42", 42},     {"+5", 5},      {"-17", -17},
        {"007", 7},         {"2147483647", 2147483647},     {"-2147483648", -2147483647 - 1},
        {"2147483648", {}}, {"", {}},       {"+", {}},      {"-", {}},
        {"100 ", {}},       {" 1", {}},     {"1.5", {}},    {"$FF", {}},
        {"0x10", {}},       {"yes", {}},    {"1e3", {}},    {"--1", {}},
    };
    for (const auto& c : cases) {
        // A value that no row expects, so a write on failure would show.
        int v = -99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(v, *c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            EXPECT_EQ(v, -99) << "unchanged on failure: " << c.text;
        }
    }
}

TEST(StrToInt, FailureRaisesTheStandardText)
{
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(StrToInt64, LimitsAndRange)
{
    std::int64_t v = 0;
    EXPECT_TRUE(TryStrToInt64("9223372036854775807", v));
    EXPECT_EQ(v, INT64_MAX);
    EXPECT_TRUE(TryStrToInt64("-9223372036854775808", v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", v));
    EXPECT_FALSE(TryStrToInt64("-9223372036854775809", v));
    EXPECT_FALSE(TryStrToIntRange("70000", -32768, 32767, v));  // into a 16-bit field
    // The bounds are inclusive: -32768 itself is accepted.
    EXPECT_TRUE(TryStrToIntRange("-32768", -32768, 32767, v));
}

TEST(StrToBool, WordsInAnyCaseOrNumbers)
{
    // Any nonzero number is true, also a negative one; a blank after the word makes it invalid.
    const struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true}, {"true", true}, {"TRUE", true},  {"False", false}, {"fAlSe", false},
        {"0", false},   {"1", true},    {"-3", true},    {"yes", {}},      {"", {}},
        {"True ", {}},  {"T", {}},
    };
    for (const auto& c : cases) {
        bool v = false;
        EXPECT_EQ(TryStrToBool(c.text, v), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(v, *c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToBool("yes"), EConvertError);
    EXPECT_EQ(BoolToStr(true), "True");
    EXPECT_EQ(BoolToStr(false), "False");
}

TEST(Round, HalvesToEven)
{
    // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. Just off the tie the nearer
    // one wins: 2.4999 gives 2 and 2.5001 gives 3. A double still holds the half at 1e12, so the
    // last row is a true tie as well.
    const std::pair<double, std::int64_t> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {1e12 + 0.5, 1000000000000},
    };
    for (const auto& [x, r] : cases)
        EXPECT_EQ(Round(x), r) << x;
}

TEST(TextCase, AsciiLettersOnly)
{
    EXPECT_EQ(UpperCase("abc-xyz \xC3\xA9"), "ABC-XYZ \xC3\xA9");
    EXPECT_EQ(LowerCase("DSP_A.SO"), "dsp_a.so");
    EXPECT_TRUE(SameText("Main.BMP", "main.bmp"));
    // A shorter text that matches as far as it goes is still different.
    EXPECT_FALSE(SameText("main.bmp", "main.bm"));
}

TEST(Trim, CodesUpTo32)
{
    // Control characters go from both ends along with spaces, but the space between a and b stays.
    EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1f "), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("\xC2\xA0x"), "\xC2\xA0x");  // bytes above 127 are not blanks
}
