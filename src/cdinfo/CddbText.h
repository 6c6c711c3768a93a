#pragma once
// Texts shared by the CDDB client and the local CD database library. The names a reply may
// give a disc, one of the eleven freedb categories and eight hexadecimal digits, are checked
// wherever a reply's text becomes a path or a URL.
#include <algorithm>
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 11> CddbCategories = {
    "blues", "classical", "country", "data", "folk", "jazz",
    "newage", "reggae", "rock", "soundtrack", "misc"};

inline bool IsCddbCategory(std::string_view text)
{
    return std::find(CddbCategories.begin(), CddbCategories.end(), text) != CddbCategories.end();
}

inline bool IsCddbDiscIdText(std::string_view text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The longest start of text that fits max bytes without cutting a UTF-8 sequence.
inline std::string_view Utf8Prefix(std::string_view text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
