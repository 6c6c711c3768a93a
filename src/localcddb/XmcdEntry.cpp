/*
 * Turns a disc record into xmcd text and back. FormatXmcdEntry collects lines, comments first and
 * KEY=value lines after, and joins them at the end. ParseXmcdEntry walks the lines once, gathers
 * the raw pieces of each value and unescapes them only after the last line. Both directions count
 * positions in frames, 75 to a second.
 */
#include "localcddb/XmcdEntry.h"

#include "cdinfo/CddbText.h"
#include "platform/Conversions.h"
#include "platform/TextFile.h"

#include <vector>

namespace {

// Counts the escaped value alone; keyword, equals sign and line end come on top, e.g. 240 + 9 for
// "TTITLE98=" + 2 = 251.
constexpr std::size_t ValueChunk = 240;  // xmcd lines stay below 256 characters
// The last position a byte-sized minute can hold, 255:59.74, which is frame 1151999. The parser
// checks numbers against it so that the casts in FromFrames lose nothing.
constexpr std::int64_t MaxFrames = (255 * 60 + 59) * 75 + 74;

int Frames(const TXmcdTrack& track)
{
    return (track.Minute * 60 + track.Second) * 75 + track.Frame;
}

// 4500 frames make a minute: frame 20150 gives 20150 / 4500 = 4, 268 % 60 = 28 and 20150 % 75 =
// 50, so 4:28.50.
TXmcdTrack FromFrames(std::int64_t frames, bool audio)
{
    return {static_cast<std::uint8_t>(frames / 4500), static_cast<std::uint8_t>(frames / 75 % 60),
            static_cast<std::uint8_t>(frames % 75), audio};
}

// A raw newline would end the entry line early, so it is written as two characters. Carriage
// returns are dropped, so a CR LF inside a value comes back as a plain newline.
std::string Escape(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c != '\r')
            escaped += c;
    }
    return escaped;
}

// A single pass from the left keeps an escaped backslash apart from the letter after it: \\n gives
// a backslash and an n, not a newline. An unknown escape such as \x, or a lone backslash at the
// end, stays as written.
std::string Unescape(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n')
            plain += '\n';
        else if (next == 't')
            plain += '\t';
        else if (next == '\\')
            plain += '\\';
        else
            plain += {'\\', next};
    }
    return plain;
}

// KEY=value lines; a long value goes on over several lines, never cutting an escape or a
// UTF-8 sequence.
void AddKeyLines(std::vector<std::string>& lines, const std::string& key, std::string_view value)
{
    const std::string escaped = Escape(value);
    std::size_t position = 0;
    // Runs at least once, so an empty value still gets its KEY= line. 500 plain ASCII letters give
    // pieces of 240, 240 and 20.
    do {
        std::size_t end = std::min(position + ValueChunk, escaped.size());
        if (end < escaped.size()) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a
            // lead byte. At least one byte stays in the piece; otherwise malformed text could stop
            // the loop from advancing.
            while (end > position + 1 && (static_cast<unsigned char>(escaped[end]) & 0xC0) == 0x80)
                --end;
            // An even run of backslashes before the cut is whole escapes. In an odd run, say
            // three, the last one begins an escape that ends past the cut, so it moves to the next
            // line.
            std::size_t backslashes = 0;
            while (end - backslashes > position && escaped[end - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 1 && end - 1 > position)
                --end;
        }
        lines.push_back(key + "=" + escaped.substr(position, end - position));
        position = end;
    } while (position < escaped.size());
}

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The number after a comment's label, e.g. "Revision: 3".
bool CommentNumber(std::string_view comment, std::string_view label, std::int64_t max, std::int64_t& value)
{
    if (!StartsWith(comment, label))
        return false;
    // Only the first word counts: "Disc length: 3000 seconds" leaves "3000 seconds", cut to
    // "3000".
    const std::string rest = Trim(comment.substr(label.size()));
    return TryStrToIntRange(rest.substr(0, rest.find(' ')), 0, max, value);
}

// A keyword with a track number: TTITLE7, EXTT12 (0..99).
bool TrackKey(std::string_view key, std::string_view name, int& track)
{
    std::int64_t number = 0;
    if (!StartsWith(key, name) || key.size() == name.size() ||
        !TryStrToIntRange(key.substr(name.size()), 0, XmcdTrackEntries - 1, number))
        return false;
    track = static_cast<int>(number);
    return true;
}

}  // namespace

std::string FormatXmcdEntry(const TXmcdEntry& entry, std::string_view submittedVia, bool withTocDetails)
{
    // Keeps the loops below inside the arrays whatever NumTracks holds.
    const int count = std::clamp(entry.NumTracks, 0, XmcdMaxTracks);
    std::vector<std::string> lines = {"# xmcd", "#", "# Track frame offsets:"};
    std::string dataTracks;
    for (int i = 0; i < count; ++i) {
        lines.push_back("#\t" + std::to_string(Frames(entry.Tracks[i])));
        // Data tracks are listed counting from 1, while TTITLE and EXTT count from 0: the third
        // track is 3 here but TTITLE2 below.
        if (!entry.Tracks[i].IsAudio)
            dataTracks += " " + std::to_string(i + 1);
    }
    lines.push_back("#");
    lines.push_back("# Disc length: " + std::to_string(Frames(entry.LeadOut) / 75) + " seconds");
    if (withTocDetails) {
        lines.push_back("# Lead-out frame offset: " + std::to_string(Frames(entry.LeadOut)));
        if (!dataTracks.empty())
            lines.push_back("# Data tracks:" + dataTracks);
    }
    lines.push_back("#");
    lines.push_back("# Revision: " + std::to_string(entry.Revision));
    lines.push_back("# Submitted via: " + std::string(submittedVia));
    lines.push_back("#");
    AddKeyLines(lines, "DISCID", LowerCase(entry.DiscID));
    AddKeyLines(lines, "DTITLE", entry.Artist + " / " + entry.Title);
    AddKeyLines(lines, "DYEAR", entry.Year);
    AddKeyLines(lines, "DGENRE", entry.Genre);
    for (int i = 0; i < count; ++i)
        AddKeyLines(lines, "TTITLE" + std::to_string(i), entry.TrackTitles[i]);
    AddKeyLines(lines, "EXTD", entry.ExtData);
    for (int i = 0; i < count; ++i)
        AddKeyLines(lines, "EXTT" + std::to_string(i), entry.TrackExtData[i]);
    lines.push_back("PLAYORDER=");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

bool ParseXmcdEntry(std::string_view text, TXmcdEntry& entry)
{
    // Whatever the caller passed in is lost, even when the result is False; the entry may then
    // hold values with their escapes unresolved.
    entry = TXmcdEntry{};
    std::vector<std::int64_t> offsets;
    std::int64_t discLength = -1;
    std::int64_t leadOut = -1;
    std::array<bool, XmcdTrackEntries> dataTrack{};
    bool inOffsets = false;
    bool haveDiscId = false;
    bool haveTitle = false;
    int lastTitled = -1;
    std::string title;
    for (const std::string& line : SplitLines(text)) {
        if (StartsWith(line, "#")) {
            const std::string comment = Trim(std::string_view(line).substr(1));
            std::int64_t number = 0;
            // The first comment that is no number, such as the bare "#" after the list, ends the
            // offsets and is then tried as a label. Offsets past the 99th are consumed but not
            // stored.
            if (inOffsets && TryStrToIntRange(comment, 0, MaxFrames, number)) {
                if (offsets.size() < static_cast<std::size_t>(XmcdMaxTracks))
                    offsets.push_back(number);
                continue;
            }
            inOffsets = comment == "Track frame offsets:";
            if (CommentNumber(comment, "Disc length:", MaxFrames / 75, number))
                discLength = number;
            else if (CommentNumber(comment, "Lead-out frame offset:", MaxFrames, number))
                leadOut = number;
            else if (CommentNumber(comment, "Revision:", INT32_MAX, number))
                entry.Revision = static_cast<std::int32_t>(number);
            else if (StartsWith(comment, "Data tracks:")) {
                // Each round takes one number with its leading blank: " 2 5" gives " 2" and leaves
                // " 5", because the search for the next blank skips the first character.
                for (std::string_view rest = std::string_view(comment).substr(12); !rest.empty();) {
                    const std::size_t space = rest.find(' ', 1);
                    if (TryStrToIntRange(Trim(rest.substr(0, space)), 1, XmcdMaxTracks, number))
                        dataTrack[number - 1] = true;
                    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space);
                }
            }
            continue;
        }
        inOffsets = false;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Trim(std::string_view(line).substr(0, equals));
        const std::string_view value = std::string_view(line).substr(equals + 1);
        int track = 0;
        if (key == "DISCID") {
            // Of a comma-separated list, or of several DISCID lines, only the first ID is kept.
            if (!haveDiscId)
                entry.DiscID = Trim(value.substr(0, value.find(',')));
            haveDiscId = true;
        } else if (key == "DTITLE") {
            // Pieces are joined raw, so an escape split over two lines is whole again before
            // Unescape sees it.
            title += value;
            haveTitle = true;
        } else if (key == "DYEAR") {
            entry.Year += value;
        } else if (key == "DGENRE") {
            entry.Genre += value;
        } else if (key == "EXTD") {
            entry.ExtData += value;
        } else if (TrackKey(key, "TTITLE", track)) {
            entry.TrackTitles[track] += value;
            lastTitled = std::max(lastTitled, track);
        } else if (TrackKey(key, "EXTT", track)) {
            entry.TrackExtData[track] += value;
        }
    }
    if (!haveDiscId || !IsCddbDiscIdText(entry.DiscID) || !haveTitle)
        return false;
    title = Unescape(title);
    // The first separator divides: "A / B / C" gives artist "A" and title "B / C". Without one,
    // the whole text serves as both.
    const std::size_t separator = title.find(" / ");
    entry.Artist = separator == std::string::npos ? title : title.substr(0, separator);
    entry.Title = separator == std::string::npos ? title : title.substr(separator + 3);
    for (std::string* field : {&entry.Year, &entry.Genre, &entry.ExtData})
        *field = Unescape(*field);
    for (int i = 0; i < XmcdTrackEntries; ++i) {
        entry.TrackTitles[i] = Unescape(entry.TrackTitles[i]);
        entry.TrackExtData[i] = Unescape(entry.TrackExtData[i]);
    }
    // Offsets decide the track count. Without them the highest titled track does: TTITLE11 gives
    // 12, TTITLE99 is capped at 99, and the positions stay zero.
    entry.NumTracks = offsets.empty() ? std::min(lastTitled + 1, XmcdMaxTracks) : static_cast<int>(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i)
        entry.Tracks[i] = FromFrames(offsets[i], !dataTrack[i]);
    // The exact lead-out wins. Otherwise the disc length gives whole seconds, 3000 becoming 225000
    // frames or 50:00.00; with neither it is 0.
    entry.LeadOut = FromFrames(leadOut >= 0 ? leadOut : std::max<std::int64_t>(discLength, 0) * 75, false);
    return true;
}
