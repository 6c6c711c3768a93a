/*
 * Builds, reads and rewrites the one-string song records, and turns display options into tags and
 * back. The getters and setters share FindField, which gives a field's range in characters;
 * ByteOffsetOfChar then turns that into byte offsets for cutting and inserting. MakePlaylistLine
 * and the setters insert text exactly as given, so a caller has to apply the storable checks
 * beforehand, or a marker inside the text would be read as a field boundary.
 */
#include "playlist/PlaylistLine.h"

#include "platform/Conversions.h"

#include <algorithm>
#include <utility>

namespace {

// UTF-8 bytes of the form 10xxxxxx continue a character, so counting the other bytes counts
// characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset of the character at 1-based position POS; past the end gives the text's size.
std::size_t ByteOffsetOfChar(std::string_view text, std::size_t pos)
{
    std::size_t chars = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i]))
            continue;
        // Tested at lead bytes only, so the result never falls inside a character: in "éa",
        // position 2 gives byte 2.
        if (chars == pos)
            return i;
        ++chars;
    }
    return text.size();
}

// 1-based character position of the first occurrence of MARKER, 0 when absent.
std::size_t CharPos(std::string_view line, std::string_view marker)
{
    const std::size_t at = line.find(marker);
    return at == std::string_view::npos ? 0 : Utf8Length(line.substr(0, at)) + 1;
}

// The field after OWN: from its first character up to just before NEXT (or the line's end
// when NEXT is empty). Returns 1-based character positions [start, end].
struct FieldRange {
    std::size_t start;
    // Signed, because an absent next marker gives 0 - 1 = -1 and an empty field ends at start - 1.
    std::ptrdiff_t end;
};

FieldRange FindField(std::string_view line, std::string_view own, std::string_view next)
{
    // For ";PL_SONGPATH_ID=/a.mp3" followed by the artist marker, the own marker is at 1 and 16
    // long, so start is 17; the next marker is at 23, so end is 22.
    const std::size_t start = CharPos(line, own) + Utf8Length(own);
    const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(Utf8Length(line));
    std::ptrdiff_t end = next.empty() ? length : static_cast<std::ptrdiff_t>(CharPos(line, next)) - 1;
    if (end > length)
        end = length;
    return {start, end};
}

std::string ReadField(std::string_view line, std::string_view own, std::string_view next)
{
    const FieldRange r = FindField(line, own, next);
    // Covers an empty field and also an absent next marker, whose end of -1 lies before every
    // start.
    if (r.end < static_cast<std::ptrdiff_t>(r.start))
        return {};
    const std::size_t from = ByteOffsetOfChar(line, r.start);
    // The offset of the character after the last one, so a multi-byte last character is taken
    // whole.
    const std::size_t to = ByteOffsetOfChar(line, static_cast<std::size_t>(r.end) + 1);
    return std::string(line.substr(from, to - from));
}

void ReplaceField(std::string_view text, std::string& line, std::string_view own, std::string_view next)
{
    // Without this check an absent marker would count as position 0 and the text would be inserted
    // at an unrelated place.
    if (line.find(own) == std::string::npos)
        return;
    const FieldRange r = FindField(line, own, next);
    const std::size_t from = ByteOffsetOfChar(line, r.start);
    // An empty range has nothing to erase; the new text is then just inserted at the field's
    // start.
    if (r.end >= static_cast<std::ptrdiff_t>(r.start))
        line.erase(from, ByteOffsetOfChar(line, static_cast<std::size_t>(r.end) + 1) - from);
    line.insert(from, text);
}

std::string CapitaliseOr(std::string part, const char* fallback)
{
    // Trimming comes before the empty test, so a part of blanks alone also gets the fallback. Only
    // ASCII letters are raised; a multi-byte first character stays as it is.
    part = Trim(part);
    if (part.empty())
        return fallback;
    if (part[0] >= 'a' && part[0] <= 'z')
        part[0] = static_cast<char>(part[0] - 'a' + 'A');
    return part;
}

} // namespace

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    for (char c : text)
        n += IsContinuationByte(c) ? 0 : 1;
    return n;
}

void SplitFileNameToArtistTitle(std::string_view path, std::string& artist, std::string& title)
{
    std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    // The first dash divides: "/m/abba - waterloo.mp3" gives "Abba" and "Waterloo", and later
    // dashes stay in the title. Without a dash the whole name is the title.
    const std::size_t dash = name.find('-');
    artist = CapitaliseOr(std::string(dash == std::string_view::npos ? std::string_view() : name.substr(0, dash)),
                          "Unknown Artist");
    title = CapitaliseOr(std::string(dash == std::string_view::npos ? name : name.substr(dash + 1)), "Untitled");
}

std::string MakePlaylistLine(std::string_view path)
{
    std::string artist, title;
    SplitFileNameToArtistTitle(path, artist, title);
    std::string line(PL_SONGPATH_ID);
    line += path;
    line += PL_SONGARTIST_ID;
    line += artist;
    line += PL_SONGTITLE_ID;
    line += title;
    return line;
}

bool IsStorableInPlaylistLine(std::string_view path)
{
    return path.find_first_of("\r\n") == std::string_view::npos && path.find(PL_SONGPATH_ID) == std::string_view::npos &&
           path.find(PL_SONGARTIST_ID) == std::string_view::npos && path.find(PL_SONGTITLE_ID) == std::string_view::npos;
}

bool IsControlCharacter(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 127;
}

std::string StorableInPlaylistLine(std::string_view text)
{
    std::string storable(text);
    std::replace_if(storable.begin(), storable.end(), IsControlCharacter, ' ');
    // Taking a marker out may join the text around it into another one.
    for (bool removed = true; removed;) {
        // In ";PL_SONG;PL_SONGTITLE_ID=PATH_ID=" the first pass removes the title marker, which
        // forms a path marker that the second pass removes. Each repeat follows a removal that
        // shortened the text, so the loop ends.
        removed = false;
        for (const std::string_view marker : {PL_SONGPATH_ID, PL_SONGARTIST_ID, PL_SONGTITLE_ID}) {
            const std::size_t at = storable.find(marker);
            if (at != std::string::npos) {
                storable.erase(at, marker.size());
                removed = true;
            }
        }
    }
    return storable;
}

std::string GetSongPath(std::string_view line) { return ReadField(line, PL_SONGPATH_ID, PL_SONGARTIST_ID); }
std::string GetSongArtist(std::string_view line) { return ReadField(line, PL_SONGARTIST_ID, PL_SONGTITLE_ID); }
// The title is the last field, so the empty next marker lets it run to the end of the line.
std::string GetSongTitle(std::string_view line) { return ReadField(line, PL_SONGTITLE_ID, {}); }

void SetSongArtist(std::string_view artist, std::string& line)
{
    ReplaceField(artist, line, PL_SONGARTIST_ID, PL_SONGTITLE_ID);
}

void SetSongTitle(std::string_view title, std::string& line) { ReplaceField(title, line, PL_SONGTITLE_ID, {}); }

void PadWithSpaces(std::string& s, int len)
{
    const std::size_t have = Utf8Length(s);
    // The sign is tested before the cast, since a negative length would become a huge unsigned
    // one.
    if (len > 0 && static_cast<std::size_t>(len) > have)
        s.append(static_cast<std::size_t>(len) - have, ' ');
}

namespace {
// The order matters twice: tags are written in it, and when a text holds several name tags, the
// last one in this table wins, wherever it stands in the text.
constexpr std::pair<TPlayListDisplayOption, std::string_view> kDisplayTags[] = {
    {doFullSongFileName, "[doFullSongFileName]"},
    {doOnlySongFileName, "[doOnlySongFileName]"},
    {doSongArtistTitle, "[doSongArtistTitle]"},
    {doHideCounter, "[doHideCounter]"},
};
} // namespace

std::string DisplayOptionsToString(TPlayListDisplayOptions options)
{
    std::string text;
    for (const auto& [member, tag] : kDisplayTags)
        if (options.Has(member))
            text += tag;
    return text;
}

TPlayListDisplayOptions StringToDisplayOptions(std::string_view text)
{
    // The full path is the name option when the text has no name tag.
    TPlayListDisplayOptions result{doFullSongFileName};
    for (const auto& [member, tag] : kDisplayTags) {
        if (text.find(tag) == std::string_view::npos)
            continue;
        if (member == doHideCounter) {
            result.Include(doHideCounter);
        } else {
            // Keeps only the counter bit, so the new name replaces the default or an earlier name
            // instead of joining it.
            result.bits &= doHideCounter;
            result.Include(member);
        }
    }
    return result;
}
