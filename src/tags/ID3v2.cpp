#include "tags/ID3v2.h"

#include "platform/Conversions.h"
#include "tags/ID3v1.h"
#include "tags/TagFile.h"
#include "tags/TagText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFrameReadLimit = 500;
constexpr std::int64_t kRebuiltTagSize = 4096;

// The frames a field is read from, by slot; slots 13..16 are read only as fallbacks.
struct FrameSlot {
    const char* LongID;   // versions 2.3 and 2.4
    const char* ShortID;  // version 2.2
};
constexpr std::array<FrameSlot, 16> kSlots = {{
    {"TIT2", "TT2"}, {"TPE1", "TP1"}, {"TALB", "TAL"}, {"TRCK", "TRK"}, {"TYER", "TYE"},
    {"TCON", "TCO"}, {"COMM", "COM"}, {"TCOM", "TCM"}, {"TENC", "TEN"}, {"TCOP", "TCR"},
    {"TLAN", "TLA"}, {"WXXX", "WXX"}, {"TDRC", "TOR"}, {"TOPE", "TOA"}, {"TIT1", "TT1"},
    {"TOAL", "TOT"}}};
enum Slot { sTitle, sArtist, sAlbum, sTrack, sYear, sGenre, sComment, sComposer, sEncoder,
            sCopyright, sLanguage, sLink, sRecordingTime, sOriginalArtist, sGroup, sOriginalAlbum };

// The slot each text field is written to.
constexpr std::array<Slot, TID3v2::tfCount> kFieldSlot = {
    sTitle, sArtist, sAlbum, sYear, sGenre, sComment, sComposer, sEncoder, sCopyright, sLanguage, sLink};

struct Frame {
    std::string ID;
    std::uint16_t Flags = 0;
    std::string Data;  // as stored in the tag, written back unchanged
};

// One tag as found in a file.
struct TagInfo {
    bool Found = false;
    std::uint8_t MajorVersion = 0;
    std::uint8_t Flags = 0;
    std::int64_t Size = 0;  // header and frames (and footer), 0 when larger than the file
    std::vector<Frame> Frames;
};

std::uint32_t BigEndian(const unsigned char* b, int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | b[i];
    return v;
}

std::uint32_t Synchsafe(const unsigned char* b)
{
    return (b[0] & 0x7Fu) << 21 | (b[1] & 0x7Fu) << 14 | (b[2] & 0x7Fu) << 7 | (b[3] & 0x7Fu);
}

void PutSynchsafe(std::string& out, std::uint32_t v)
{
    for (int shift : {21, 14, 7, 0})
        out += static_cast<char>((v >> shift) & 0x7F);
}

void PutBigEndian(std::string& out, std::uint32_t v)
{
    for (int shift : {24, 16, 8, 0})
        out += static_cast<char>((v >> shift) & 0xFF);
}

std::string Unsynchronised(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0)
            ++i;
    }
    return out;
}

std::int64_t TagSizeOf(const unsigned char* header, std::int64_t fileSize)
{
    // The size bytes are taken as they stand, as the header's readers always have.
    std::int64_t size = static_cast<std::int64_t>(header[6]) * (1 << 21) + header[7] * (1 << 14) +
                        header[8] * (1 << 7) + header[9] + static_cast<std::int64_t>(kHeaderSize);
    if (header[5] & 0x10)
        size += static_cast<std::int64_t>(kHeaderSize);
    return size > fileSize ? 0 : size;
}

// Offset of the first frame in the tag body: an extended header is skipped.
std::size_t FirstFrameOffset(const TagInfo& tag, std::string_view body)
{
    if (!(tag.Flags & 0x40) || tag.MajorVersion < 3 || body.size() < 4)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(body.data());
    return tag.MajorVersion == 3 ? 4 + static_cast<std::size_t>(BigEndian(b, 4)) : Synchsafe(b);
}

void ReadFrames(TagInfo& tag, std::string body)
{
    const bool wholeTagUnsync = tag.Flags & 0x80;
    if (wholeTagUnsync && tag.MajorVersion < 4)
        body = Unsynchronised(body);
    const bool shortFrames = tag.MajorVersion == 2;
    const std::size_t headerSize = shortFrames ? 6 : 10;
    for (std::size_t pos = FirstFrameOffset(tag, body); pos + headerSize <= body.size();) {
        const auto* h = reinterpret_cast<const unsigned char*>(body.data() + pos);
        if (h[0] < 'A' || h[0] > 'Z')
            break;
        Frame frame;
        frame.ID.assign(body, pos, shortFrames ? 3 : 4);
        const std::uint32_t size = shortFrames ? BigEndian(h + 3, 3)
                                   : tag.MajorVersion == 4 ? Synchsafe(h + 4) : BigEndian(h + 4, 4);
        if (!shortFrames)
            frame.Flags = static_cast<std::uint16_t>(h[8] << 8 | h[9]);
        pos += headerSize;
        frame.Data.assign(body, pos, std::min<std::size_t>(size, body.size() - pos));
        pos += std::min<std::size_t>(size, body.size() - pos);
        // A 2.4 header's unsynchronisation also covers frames without their own flag; they are
        // kept undone, as the header written back does not say it.
        if (wholeTagUnsync && tag.MajorVersion == 4 && !(frame.Flags & 0x02))
            frame.Data = Unsynchronised(frame.Data);
        tag.Frames.push_back(std::move(frame));
    }
}

// Reads the header and, for versions 2 to 4, every frame.
bool ReadTag(const std::string& FileName, TagInfo& tag)
{
    TagFile file;
    unsigned char header[kHeaderSize];
    if (!file.Open(FileName) || !file.ReadAt(0, header, kHeaderSize))
        return false;
    if (std::memcmp(header, "ID3", 3) != 0)
        return true;
    tag.Found = true;
    tag.MajorVersion = header[3];
    tag.Flags = header[5];
    tag.Size = TagSizeOf(header, file.Size());
    if (tag.MajorVersion < 2 || tag.MajorVersion > 4 || tag.Size == 0)
        return true;
    // Version 2.2 compression has no defined method: such a tag has no frames to read.
    if (tag.MajorVersion == 2 && (tag.Flags & 0x40))
        return true;
    const std::int64_t framesEnd = tag.Size - ((tag.Flags & 0x10) ? static_cast<std::int64_t>(kHeaderSize) : 0);
    ReadFrames(tag, file.ReadUpTo(kHeaderSize, static_cast<std::size_t>(framesEnd - static_cast<std::int64_t>(kHeaderSize))));
    return true;
}

// The frame's bytes as text decoding sees them, or none when it is compressed or encrypted.
std::optional<std::string> FrameContent(const Frame& frame, std::uint8_t version)
{
    std::string data = frame.Data;
    std::size_t skip = 0;
    if (version == 4) {
        if (frame.Flags & 0x000C)
            return std::nullopt;
        if (frame.Flags & 0x0002)
            data = Unsynchronised(data);
        skip = ((frame.Flags & 0x0040) ? 1 : 0) + ((frame.Flags & 0x0001) ? 4 : 0);
    } else if (version == 3) {
        if (frame.Flags & 0x00C0)
            return std::nullopt;
        skip = (frame.Flags & 0x0020) ? 1 : 0;
    }
    return skip <= data.size() ? data.substr(skip) : std::string();
}

// The content of a frame that can feed a field: readable, with a known text encoding.
std::optional<std::string> TextContent(const Frame& frame, std::uint8_t version)
{
    std::optional<std::string> content = FrameContent(frame, version);
    if (!content || content->empty() || static_cast<unsigned char>((*content)[0]) > 3)
        return std::nullopt;
    return content;
}

bool HasEmptyDescription(std::string_view comment)
{
    if (comment.size() < 5)
        return comment.size() == 4;
    std::string_view description = comment.substr(4);
    if (comment[0] != 1 && comment[0] != 2)
        return description[0] == 0;
    if (description.size() >= 2 && (description.substr(0, 2) == "\xFF\xFE" || description.substr(0, 2) == "\xFE\xFF"))
        description.remove_prefix(2);
    return description.size() < 2 || (description[0] == 0 && description[1] == 0);
}

// The comment other tools show: the first comment frame without a content description in
// "eng", else the first without a description; -1 when there is none.
std::ptrdiff_t CommentFrame(const std::vector<Frame>& frames, std::uint8_t version)
{
    const std::string id = version == 2 ? kSlots[sComment].ShortID : kSlots[sComment].LongID;
    std::ptrdiff_t first = -1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].ID != id)
            continue;
        const std::optional<std::string> content = TextContent(frames[i], version);
        if (!content || !HasEmptyDescription(*content))
            continue;
        if (content->compare(1, 3, "eng") == 0)
            return static_cast<std::ptrdiff_t>(i);
        if (first < 0)
            first = static_cast<std::ptrdiff_t>(i);
    }
    return first;
}

std::string DecodeText(std::uint8_t encoding, std::string_view bytes)
{
    switch (encoding) {
    case 0:
        return Trim(Latin1ToUtf8(BeforeZero(bytes)));
    case 1:
    case 2: {
        bool bigEndian = encoding == 2;
        if (bytes.size() >= 2) {
            const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
            if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
                bigEndian = b0 == 0xFE;
                bytes.remove_prefix(2);
            }
        }
        return Trim(Utf16ToUtf8(bytes, bigEndian));
    }
    default:
        return Trim(Utf8OrLatin1(BeforeZero(bytes)));
    }
}

std::string DecodeFrameText(std::string_view slot)
{
    return slot.empty() ? std::string() : DecodeText(static_cast<std::uint8_t>(slot[0]), slot.substr(1));
}

// Where the text after the content description of a comment or link frame starts: past its
// separator (two zero bytes for the 16-bit encodings, one otherwise); npos without one.
std::size_t DescribedTextStart(std::string_view slot, bool withLanguage)
{
    const std::size_t start = std::min(slot.size(), std::size_t(withLanguage ? 4 : 1));
    if (slot[0] == 1 || slot[0] == 2) {
        for (std::size_t i = start; i + 1 < slot.size(); i += 2)
            if (slot[i] == 0 && slot[i + 1] == 0)
                return i + 2;
        return std::string_view::npos;
    }
    const std::size_t zero = slot.find('\0', start);
    return zero == std::string_view::npos ? zero : zero + 1;
}

// Comment (with a language code) and link frames: the text after the content description.
std::string DecodeDescribedText(std::string_view slot, bool withLanguage)
{
    if (slot.empty())
        return {};
    const auto encoding = static_cast<std::uint8_t>(slot[0]);
    const std::size_t start = DescribedTextStart(slot, withLanguage);
    const std::string_view rest =
        slot.substr(start != std::string_view::npos ? start : std::min(slot.size(), std::size_t(withLanguage ? 4 : 1)));
    // A link is ISO-8859-1 whatever the description's encoding.
    return withLanguage ? DecodeText(encoding, rest) : Trim(Latin1ToUtf8(BeforeZero(rest)));
}

std::uint16_t ParseTrackNumber(std::string_view slot)
{
    const std::string text = DecodeFrameText(slot);
    std::int64_t value = 0;
    if (!TryStrToInt64(Trim(std::string_view(text).substr(0, text.find('/'))), value))
        return 0;
    return static_cast<std::uint16_t>(value);
}

// "(17)Rock" gives "Rock"; a bare reference "(17)" or "17" gives the name of that number.
std::string StripGenreReference(std::string_view slot)
{
    const std::string text = DecodeFrameText(slot);
    std::string number = text;
    if (const std::size_t close = text.rfind(')'); close != std::string::npos) {
        std::string rest = Trim(std::string_view(text).substr(close + 1));
        if (!rest.empty())
            return rest;
        const std::size_t open = text.rfind('(', close);
        number = open == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
    }
    int n = 0;
    const bool digits = !number.empty() &&
                        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && TryStrToInt(number, n) && n < static_cast<int>(GenreNames.size()))
        return GenreNames[static_cast<std::size_t>(n)];
    // A reference past the table reads as no genre; the frame stays as it is unless edited.
    return number == text ? text : std::string();
}

// Encoding 0 when every character fits ISO-8859-1, else 1 (UTF-16 with byte-order mark).
std::string EncodedText(std::string_view text, char& encoding)
{
    if (FitsLatin1(text)) {
        encoding = 0;
        return Utf8ToLatin1(text);
    }
    encoding = 1;
    return "\xFF\xFE" + Utf8ToUtf16LE(text);
}

std::string TextFrameData(std::string_view text)
{
    char encoding;
    const std::string bytes = EncodedText(text, encoding);
    return encoding + bytes;
}

std::string CommentFrameData(std::string_view text, std::string_view language)
{
    char encoding;
    const std::string bytes = EncodedText(text, encoding);
    return encoding + std::string(language) + std::string(encoding ? 2 : 1, '\0') + bytes;
}

// A link frame: the encoding byte, content description and separator as given, then the link
// as ISO-8859-1 with characters beyond it percent-encoded.
std::string LinkFrameData(std::string_view description, std::string_view url)
{
    std::string out(description);
    for (std::size_t i = 0; i < url.size(); ++i) {
        const std::string one = FirstChars(url.substr(i), 1);
        if (FitsLatin1(one)) {
            out += Utf8ToLatin1(one);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            for (const char c : one)
                out += {'%', hex[static_cast<unsigned char>(c) >> 4], hex[c & 0xF]};
        }
        i += one.size() - 1;
    }
    return out;
}

const char* WrittenID(Slot slot, std::uint8_t version)
{
    return (slot == sYear && version == 4) ? "TDRC" : kSlots[slot].LongID;
}

// The frame the reader takes for a field only when the field's own frame gives nothing.
std::optional<Slot> FallbackSlot(TID3v2::TextField field)
{
    switch (field) {
    case TID3v2::tfTitle: return sGroup;
    case TID3v2::tfArtist: return sOriginalArtist;
    case TID3v2::tfAlbum: return sOriginalAlbum;
    case TID3v2::tfYear: return sRecordingTime;
    default: return std::nullopt;
    }
}

template <typename Pred>
void EraseFrames(std::vector<Frame>& frames, Pred pred)
{
    frames.erase(std::remove_if(frames.begin(), frames.end(), pred), frames.end());
}

// Puts the new data of one text field's frame in place of the old one(s); empty data removes them.
void ReplaceFrames(std::vector<Frame>& frames, Slot slot, std::uint8_t version, std::string data)
{
    auto matches = [&](const Frame& f) {
        if (slot == sYear && version == 4)
            return f.ID == "TYER" || f.ID == "TDRC";
        return f.ID == kSlots[slot].LongID;
    };
    std::ptrdiff_t at = -1;
    for (std::size_t i = frames.size(); i-- > 0;)
        if (matches(frames[i])) {
            frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(i));
            at = static_cast<std::ptrdiff_t>(i);
        }
    if (!data.empty())
        frames.insert(at >= 0 ? frames.begin() + at : frames.end(), Frame {WrittenID(slot, version), 0, std::move(data)});
}

bool IsPlainComment(const Frame& frame, std::uint8_t version)
{
    const std::optional<std::string> content = frame.ID == kSlots[sComment].LongID ? TextContent(frame, version) : std::nullopt;
    return content && HasEmptyDescription(*content);
}

// The comment is written in the language of the frame it was read from ("eng" when there was
// none), ahead of every other comment without a description, so that the tools that take the
// first one show it too; no other such comment in that language stays. A cleared comment
// removes every comment without a description, so that none is read in its place.
void ReplaceComment(std::vector<Frame>& frames, std::uint8_t version, const std::string& text)
{
    const std::ptrdiff_t read = CommentFrame(frames, version);
    const std::string language = read >= 0 ? TextContent(frames[static_cast<std::size_t>(read)], version)->substr(1, 3) : "eng";
    const Frame comment {kSlots[sComment].LongID, 0, CommentFrameData(text, language)};
    std::vector<Frame> kept;
    bool written = text.empty();
    for (Frame& frame : frames) {
        const bool plain = IsPlainComment(frame, version);
        if (plain && !written) {
            kept.push_back(comment);
            written = true;
        }
        if (!plain || (!text.empty() && TextContent(frame, version)->compare(1, 3, language) != 0))
            kept.push_back(std::move(frame));
    }
    if (!written)
        kept.push_back(comment);
    frames = std::move(kept);
}

// The link goes into the frame it was read from (the last readable one), keeping its content
// description, or into a new one without a description; a cleared link removes every link the
// reader could take instead.
void ReplaceLink(std::vector<Frame>& frames, std::uint8_t version, const std::string& url)
{
    auto readable = [&](const Frame& f) { return f.ID == kSlots[sLink].LongID && TextContent(f, version); };
    if (url.empty())
        return EraseFrames(frames, readable);
    const auto last = std::find_if(frames.rbegin(), frames.rend(), readable);
    std::string description("\0\0", 2);
    if (last != frames.rend()) {
        const std::string content = *TextContent(*last, version);
        if (const std::size_t start = DescribedTextStart(content, false); start != std::string::npos)
            description = content.substr(0, start);
    }
    Frame frame {kSlots[sLink].LongID, 0, LinkFrameData(description, url)};
    if (last != frames.rend())
        *last = std::move(frame);
    else
        frames.push_back(std::move(frame));
}

std::string AssembleTag(const std::vector<Frame>& frames, std::uint8_t version, std::int64_t totalSize)
{
    std::string tag("ID3", 3);
    tag += static_cast<char>(version);
    tag += std::string(2, '\0');
    PutSynchsafe(tag, static_cast<std::uint32_t>(totalSize - static_cast<std::int64_t>(kHeaderSize)));
    for (const Frame& f : frames) {
        tag += f.ID;
        if (version == 4)
            PutSynchsafe(tag, static_cast<std::uint32_t>(f.Data.size()));
        else
            PutBigEndian(tag, static_cast<std::uint32_t>(f.Data.size()));
        tag += static_cast<char>(f.Flags >> 8);
        tag += static_cast<char>(f.Flags & 0xFF);
        tag += f.Data;
    }
    tag.resize(static_cast<std::size_t>(totalSize), '\0');
    return tag;
}

}  // namespace

TID3v2::TID3v2()
{
    ResetData();
}

void TID3v2::ResetData()
{
    tagFound_ = false;
    tagVersion_ = 0;
    tagSize_ = 0;
    track_ = readTrack_ = 0;
    for (std::size_t i = 0; i < tfCount; ++i) {
        text_[i].clear();
        readText_[i].clear();
        readFromFallback_[i] = false;
    }
}

void TID3v2::SetText(TextField Field, std::string_view Value)
{
    text_[Field] = Trim(Value);
}

bool TID3v2::ReadFromFile(const std::string& FileName)
{
    ResetData();
    TagInfo tag;
    if (!ReadTag(FileName, tag))
        return false;
    tagFound_ = tag.Found;
    tagVersion_ = tag.MajorVersion;
    tagSize_ = tag.Size;

    std::array<std::string, kSlots.size()> slots;
    for (const Frame& frame : tag.Frames) {
        for (std::size_t s = 0; s < kSlots.size(); ++s) {
            if (s == sComment || frame.ID != (tag.MajorVersion == 2 ? kSlots[s].ShortID : kSlots[s].LongID))
                continue;
            if (const std::optional<std::string> content = TextContent(frame, tag.MajorVersion))
                slots[s] = content->substr(0, kFrameReadLimit);
        }
    }
    if (const std::ptrdiff_t comment = CommentFrame(tag.Frames, tag.MajorVersion); comment >= 0)
        slots[sComment] = TextContent(tag.Frames[static_cast<std::size_t>(comment)], tag.MajorVersion)->substr(0, kFrameReadLimit);
    auto textOf = [&](TextField field) {
        std::string text = DecodeFrameText(slots[kFieldSlot[field]]);
        if (const std::optional<Slot> fallback = FallbackSlot(field); text.empty() && fallback) {
            text = DecodeFrameText(slots[*fallback]);
            if (field == tfYear)
                text = FirstChars(text, 4);  // the year of a recording time
            readFromFallback_[field] = !text.empty();
        }
        return text;
    };
    text_[tfTitle] = textOf(tfTitle);
    text_[tfArtist] = textOf(tfArtist);
    text_[tfAlbum] = textOf(tfAlbum);
    track_ = ParseTrackNumber(slots[sTrack]);
    text_[tfYear] = textOf(tfYear);
    text_[tfGenre] = StripGenreReference(slots[sGenre]);
    text_[tfComment] = DecodeDescribedText(slots[sComment], true);
    text_[tfComposer] = DecodeFrameText(slots[sComposer]);
    text_[tfEncoder] = DecodeFrameText(slots[sEncoder]);
    text_[tfCopyright] = DecodeFrameText(slots[sCopyright]);
    text_[tfLanguage] = DecodeFrameText(slots[sLanguage]);
    text_[tfLink] = DecodeDescribedText(slots[sLink], false);
    readText_ = text_;
    readTrack_ = track_;
    return true;
}

bool TID3v2::SaveToFile(const std::string& FileName)
{
    TagInfo old;
    if (!ReadTag(FileName, old))
        return false;
    // Frames of a 2.3 or 2.4 tag are kept; anything else gets a new 2.3 tag of the fields.
    const bool keep = old.Size > 0 && (old.MajorVersion == 3 || old.MajorVersion == 4);
    const std::uint8_t version = keep ? old.MajorVersion : 3;
    std::vector<Frame> frames = keep ? std::move(old.Frames) : std::vector<Frame>();

    for (std::size_t f = 0; f < tfCount; ++f) {
        if (keep && text_[f] == readText_[f])
            continue;
        // A fallback frame would be read in place of a cleared field, and one the value came
        // from gives way to the field's own frame.
        const std::optional<Slot> fallback = FallbackSlot(static_cast<TextField>(f));
        if (fallback && (text_[f].empty() || readFromFallback_[f]))
            EraseFrames(frames, [&](const Frame& frame) { return frame.ID == kSlots[*fallback].LongID; });
        const Slot slot = kFieldSlot[f];
        if (slot == sComment)
            ReplaceComment(frames, version, text_[f]);
        else if (slot == sLink)
            ReplaceLink(frames, version, text_[f]);
        else
            ReplaceFrames(frames, slot, version, text_[f].empty() ? std::string() : TextFrameData(text_[f]));
    }
    if (!keep || track_ != readTrack_)
        ReplaceFrames(frames, sTrack, version, track_ > 0 ? TextFrameData(IntToStr(track_)) : std::string());

    // PlanNewTag: in place when the old tag has room and is at most the rebuilt size.
    std::int64_t framesSize = static_cast<std::int64_t>(kHeaderSize);
    for (const Frame& f : frames)
        framesSize += 10 + static_cast<std::int64_t>(f.Data.size());
    const bool mustRebuild = !(old.Found && old.Size >= framesSize && old.Size <= kRebuiltTagSize);
    const std::int64_t totalSize = mustRebuild ? std::max(kRebuiltTagSize, framesSize) : old.Size;
    const std::string tag = AssembleTag(frames, version, totalSize);

    TagFile file;
    const bool saved = mustRebuild ? RebuildFile(FileName, tag, old.Found ? old.Size : 0)
                                   : file.Open(FileName, true) && file.WriteRegion(0, tag);
    if (saved)
        ReadFromFile(FileName);
    return saved;
}

bool TID3v2::RemoveFromFile(const std::string& FileName)
{
    TagInfo old;
    if (!ReadTag(FileName, old) || !old.Found || !RebuildFile(FileName, std::string_view(), old.Size))
        return false;
    ResetData();
    return true;
}
