/*
 * Converts between text and numbers or booleans, and trims and compares text byte by byte without
 * regard to locale. The integer readers all rest on TryStrToInt64, with range checks layered on
 * top. The Try functions report failure by their result and leave the output untouched, while the
 * StrTo functions turn the same failure into an EConvertError.
 */
#include "platform/Conversions.h"

#include <cmath>
#include <limits>

bool TryStrToInt64(std::string_view text, std::int64_t& value)
{
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    // Accumulate as a negative number so that the smallest value converts too.
    std::int64_t result = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        const int digit = c - '0';
        // Tests before multiplying, as signed overflow is undefined. The division truncates toward
        // zero: with -922337203685477580 so far, digit 8 passes and reaches the minimum exactly,
        // while digit 9 gives a limit of -922337203685477579 and is refused.
        if (result < (kMin + digit) / 10)
            return false;
        result = result * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus sign is
        // out of range.
        if (result == kMin)
            return false;
        result = -result;
    }
    value = result;
    return true;
}

bool TryStrToIntRange(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value)
{
    std::int64_t v;
    if (!TryStrToInt64(text, v) || v < min || v > max)
        return false;
    value = v;
    return true;
}

bool TryStrToInt(std::string_view text, int& value)
{
    std::int64_t v;
    if (!TryStrToIntRange(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    value = static_cast<int>(v);
    return true;
}

namespace {
[[noreturn]] void ThrowConvert(std::string_view text, const char* kind)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid " + kind + " value");
}
} // namespace

std::int64_t StrToInt64(std::string_view text)
{
    std::int64_t v;
    if (!TryStrToInt64(text, v))
        ThrowConvert(text, "integer");
    return v;
}

int StrToInt(std::string_view text)
{
    int v;
    if (!TryStrToInt(text, v))
        ThrowConvert(text, "integer");
    return v;
}

bool TryStrToBool(std::string_view text, bool& value)
{
    if (SameText(text, "True")) {
        value = true;
        return true;
    }
    if (SameText(text, "False")) {
        value = false;
        return true;
    }
    // Any other integer counts, so "2" and "-1" are true, while "yes" or an empty text fails.
    std::int64_t number;
    if (!TryStrToInt64(text, number))
        return false;
    value = number != 0;
    return true;
}

bool StrToBool(std::string_view text)
{
    bool v;
    if (!TryStrToBool(text, v))
        ThrowConvert(text, "boolean");
    return v;
}

std::string BoolToStr(bool value) { return value ? "True" : "False"; }

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives 4.
// The result must fit 64 bits.
std::int64_t Round(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Changing ASCII case never changes the length, so unequal sizes settle the answer without
// building two copies.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && UpperCase(a) == UpperCase(b); }

namespace {
// Without the cast, bytes from 128 up would be negative where char is signed, and parts of UTF-8
// characters would be trimmed as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
} // namespace

std::string TrimLeft(std::string_view text)
{
    std::size_t b = 0;
    while (b < text.size() && IsBlank(text[b]))
        ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text)
{
    std::size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1]))
        --e;
    return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }
