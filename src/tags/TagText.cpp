/*
 * Converts tag text between UTF-8 and the Latin-1 and UTF-16 forms stored in files, and cuts text
 * by characters or at a zero byte. Functions that take UTF-8 apart rest on NextUtf8, which decodes
 * one sequence or reports 0. Its callers choose what a bad byte means: ForEachCodePoint and
 * FirstChars step over it as one character, while ValidUtf8Prefix stops there. No state is kept
 * between calls.
 */
#include "tags/TagText.h"

#include "platform/TextFile.h"

#include <cstdint>

namespace {

// Length of the valid UTF-8 sequence at bytes[i] with its code point, or 0 when invalid.
std::size_t NextUtf8(std::string_view bytes, std::size_t i, std::uint32_t& cp)
{
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The lead byte alone gives the length; a stray continuation byte such as 0x80 counts as 2
    // here and is left to IsValidUtf8 to refuse. The size test comes first, so a sequence cut off
    // at the end yields 0.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n > bytes.size() - i || !IsValidUtf8(bytes.substr(i, n)))
        return 0;
    // Keeps the lead byte's payload bits: E2 82 AC has n = 3, mask 0x0F, and builds 2, then 0x82,
    // then 0x20AC.
    cp = n == 1 ? c : c & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k)
        cp = cp << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    return n;
}

// Walks the code points of a UTF-8 text; invalid bytes count as U+FFFD.
template <typename F>
void ForEachCodePoint(std::string_view text, F f)
{
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        const std::size_t n = NextUtf8(text, i, cp);
        f(n ? cp : 0xFFFDu);
        // Moving one byte past an invalid one keeps the loop advancing and lets decoding resume at
        // the next sequence.
        i += n ? n : 1;
    }
}

}  // namespace

std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Utf8ToLatin1(std::string_view text)
{
    std::string out;
    ForEachCodePoint(text, [&](std::uint32_t cp) { out += cp <= 0xFF ? static_cast<char>(cp) : '?'; });
    return out;
}

bool FitsLatin1(std::string_view text)
{
    bool fits = true;
    // Invalid bytes arrive as U+FFFD, so malformed UTF-8 does not fit.
    ForEachCodePoint(text, [&](std::uint32_t cp) { fits = fits && cp <= 0xFF; });
    return fits;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    // An odd last byte is no whole unit and is ignored.
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t k) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * k]);
        const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t u = unit(k);
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const std::uint32_t low = unit(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; Utf8ToUtf16LE splits it back
                // the same way.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFDu : u);
    }
    return out;
}

std::string Utf8ToUtf16LE(std::string_view text)
{
    std::string out;
    auto put = [&](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    ForEachCodePoint(text, [&](std::uint32_t cp) {
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    });
    return out;
}

std::string ValidUtf8Prefix(std::string_view bytes)
{
    std::size_t i = 0;
    std::uint32_t cp;
    while (i < bytes.size()) {
        const std::size_t n = NextUtf8(bytes, i, cp);
        if (n == 0)
            break;
        i += n;
    }
    return std::string(bytes.substr(0, i));
}

std::string Utf8OrLatin1(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? std::string(bytes) : Latin1ToUtf8(bytes);
}

std::string FirstChars(std::string_view text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t chars = 0; i < text.size() && chars < count; ++chars) {
        std::uint32_t cp;
        const std::size_t n = NextUtf8(text, i, cp);
        i += n ? n : 1;
    }
    return std::string(text.substr(0, i));
}

std::string_view BeforeZero(std::string_view bytes)
{
    // Without a zero byte find returns npos, and substr then keeps the whole text.
    return bytes.substr(0, bytes.find('\0'));
}

std::string ChannelModeName(unsigned Channels)
{
    return Channels == 1 ? "Mono" : Channels == 2 ? "Stereo" : "Unknown";
}
