#pragma once
// Text conversions of the tag readers and writers. Inside the program text is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

// ISO-8859-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);
// One byte per character; a character above U+00FF becomes "?".
std::string Utf8ToLatin1(std::string_view text);
// True when every character is at most U+00FF.
bool FitsLatin1(std::string_view text);

// 16-bit code units as UTF-8; the text ends at the first zero unit. Unpaired surrogates
// become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// UTF-16 little-endian code units, no byte-order mark.
std::string Utf8ToUtf16LE(std::string_view text);

// The longest prefix of the bytes that is whole, valid UTF-8.
std::string ValidUtf8Prefix(std::string_view bytes);
// The bytes as UTF-8 when they are valid UTF-8, else read as ISO-8859-1.
std::string Utf8OrLatin1(std::string_view bytes);

// At most count characters of a UTF-8 text.
std::string FirstChars(std::string_view text, std::size_t count);
// The text before its first zero byte.
std::string_view BeforeZero(std::string_view bytes);

// "Unknown", "Mono" or "Stereo" for 0, 1 and 2 channels.
std::string ChannelModeName(unsigned Channels);
