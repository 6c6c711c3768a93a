#pragma once
// The run-time library's conversions as the player's files and texts rely on them.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that does not convert; the message is the run time's standard text.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Optional sign and decimal digits, nothing else (no blanks); out of range is an error.
bool TryStrToInt64(std::string_view text, std::int64_t& value);
bool TryStrToInt(std::string_view text, int& value);
std::int64_t StrToInt64(std::string_view text);  // throws EConvertError
int StrToInt(std::string_view text);             // throws EConvertError
// StrToInt range-checked into [min, max]: a value outside is an error like a malformed text.
bool TryStrToIntRange(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value);

// "True"/"False" in any letter case, or an integer (0 is False, any other value True).
bool TryStrToBool(std::string_view text, bool& value);
bool StrToBool(std::string_view text);  // throws EConvertError
std::string BoolToStr(bool value);      // "True" or "False"

std::string IntToStr(std::int64_t value);

// Rounds halves to even.
std::int64_t Round(double value);

// Upper-cases the ASCII letters a..z only.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);  // ASCII case-insensitive equality

// Remove leading and/or trailing characters with codes up to 32.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
