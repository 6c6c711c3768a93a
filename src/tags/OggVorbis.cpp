/*
 * Reads the stream parameters and comment fields of an Ogg Vorbis file and derives duration and
 * average bit rate from them. ReadFromFile takes the size of a leading ID3v2 tag as the start of
 * the Ogg stream, checks the identification bytes there, then makes two more passes over the open
 * file: one joins the comment packet from its pages, the other searches the tail for the last
 * sample position. Duration, AverageBitRate and IsCorrupted compute from the stored members at
 * each call, so they need a read first.
 */
#include "tags/OggVorbis.h"

#include "platform/Conversions.h"
#include "tags/TagFile.h"
#include "tags/TagText.h"

#include <array>
#include <cstring>
#include <optional>

namespace {

// 27 bytes of page header plus one lacing byte.
constexpr std::size_t kIdentificationOffset = 28;  // a first page with a single segment
constexpr std::size_t kIdentificationSize = 30;
constexpr std::size_t kCommentBuffer = 250;
constexpr std::size_t kPacketLimit = 16 << 20;
constexpr std::int64_t kLastPageSearch = 12010;

// The comment fields as read, still UTF-8 from the file.
struct HeaderInfo {
    std::string Vendor, Title, Artist, Album, TrackNumber, Date, Genre, Comment;
};

std::uint32_t LittleEndian32(const unsigned char* b)
{
    // The top byte is widened first because shifting it as an int could reach the sign bit. Bytes
    // 80 BB 00 00 give 48000.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// The second packet of the logical stream that starts at offset: the comment header.
std::string ReadCommentPacket(const TagFile& file, std::int64_t offset)
{
    std::string packet;
    int packetIndex = 0;
    std::uint32_t serial = 0;
    for (std::int64_t pos = offset; packetIndex < 2;) {
        unsigned char h[27];
        if (!file.ReadAt(pos, h, sizeof h) || std::memcmp(h, "OggS", 4) != 0)
            break;
        if (pos == offset)
            serial = LittleEndian32(h + 14);
        std::string lacing = file.ReadUpTo(pos + 27, h[26]);
        if (lacing.size() != h[26])
            break;
        std::int64_t bodySize = 0;
        for (const char l : lacing)
            bodySize += static_cast<unsigned char>(l);
        const std::int64_t body = pos + 27 + h[26];
        // Moved on before the serial check, so that the continue below steps over a page of
        // another stream.
        pos = body + bodySize;
        if (LittleEndian32(h + 14) != serial)
            continue;
        const std::string bytes = file.ReadUpTo(body, static_cast<std::size_t>(bodySize));
        std::size_t at = 0;
        for (const char l : lacing) {
            const std::size_t length = static_cast<unsigned char>(l);
            // A file cut short gives fewer bytes than the lacing promises; testing at first keeps
            // the subtraction from wrapping.
            if (packetIndex == 1 && packet.size() < kPacketLimit && at < bytes.size())
                packet.append(bytes, at, std::min(length, bytes.size() - at));
            at += length;
            // A segment under 255 bytes ends a packet: 600 bytes are laced as 255, 255, 90. A
            // packet whose last segment is 255 goes on in the stream's next page, which is why
            // packet and packetIndex outlive the page loop.
            if (length < 255 && ++packetIndex == 2)
                break;
        }
    }
    return packet;
}

void StoreComment(HeaderInfo& info, const std::string& text)
{
    const std::size_t equals = text.find('=');
    // The vendor string comes through here too and normally has no equals sign.
    if (equals == std::string::npos) {
        if (info.Vendor.empty())
            info.Vendor = text;
        return;
    }
    // Field names match in any case, and a repeated field keeps its last value.
    const std::string name = UpperCase(std::string_view(text).substr(0, equals));
    const std::string value = text.substr(equals + 1);
    static const std::array<std::pair<const char*, std::string HeaderInfo::*>, 7> fields = {{
        {"TITLE", &HeaderInfo::Title}, {"ARTIST", &HeaderInfo::Artist}, {"ALBUM", &HeaderInfo::Album},
        {"TRACKNUMBER", &HeaderInfo::TrackNumber}, {"DATE", &HeaderInfo::Date},
        {"GENRE", &HeaderInfo::Genre}, {"COMMENT", &HeaderInfo::Comment}}};
    for (const auto& [field, member] : fields)
        if (name == field)
            info.*member = value;
}

// The vendor string and the fields; every length is bounded by the packet, and each
// string keeps its first 250 bytes.
void ReadComments(const TagFile& file, std::int64_t offset, HeaderInfo& info)
{
    const std::string packet = ReadCommentPacket(file, offset);
    if (packet.compare(0, 7, "\x03vorbis") != 0)
        return;
    std::size_t pos = 7;
    auto next32 = [&](std::uint32_t& value) {
        // pos never passes the packet's end, so this unsigned subtraction cannot wrap.
        if (packet.size() - pos < 4)
            return false;
        value = LittleEndian32(reinterpret_cast<const unsigned char*>(packet.data() + pos));
        pos += 4;
        return true;
    };
    auto nextString = [&]() -> std::optional<std::string> {
        std::uint32_t length;
        if (!next32(length) || length > packet.size() - pos)
            return std::nullopt;
        std::string text = Trim(std::string_view(packet).substr(pos, std::min<std::size_t>(length, kCommentBuffer)));
        // Skips the full length even when the text was cut, so the next length is read from the
        // right place.
        pos += length;
        return text;
    };
    const std::optional<std::string> vendor = nextString();
    std::uint32_t count;
    // The comma stores the vendor before the count is read, so it survives a packet that ends
    // there.
    if (!vendor || (StoreComment(info, *vendor), !next32(count)))
        return;
    // The count comes from the file, but the first string that does not fit ends the loop, so a
    // huge count costs nothing.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string> field = nextString();
        if (!field)
            break;
        StoreComment(info, *field);
    }
}

// The granule position of the last page within the last 12,010 bytes of the stream.
std::int64_t ReadSampleCount(const TagFile& file, std::int64_t offset)
{
    const std::int64_t start = std::max(offset, file.Size() - kLastPageSearch);
    const std::string tail = file.ReadUpTo(start, static_cast<std::size_t>(file.Size() - start));
    // Searches backwards; a match at 0 ends the loop, since at - 1 would wrap to npos and start
    // again from the end.
    for (std::size_t at = tail.rfind("OggS"); at != std::string::npos; at = at ? tail.rfind("OggS", at - 1) : std::string::npos) {
        // The granule fills bytes 6 to 13 of the page header, and the version byte must be 0,
        // which weeds out some chance matches in audio data.
        if (tail.size() - at < 14 || tail[at + 4] != 0)
            continue;
        const auto* g = reinterpret_cast<const unsigned char*>(tail.data() + at + 6);
        const std::int64_t granule = static_cast<std::int64_t>(LittleEndian32(g) | static_cast<std::uint64_t>(LittleEndian32(g + 4)) << 32);
        // A granule of -1 marks a page on which no packet ends, so an earlier page is tried.
        if (granule >= 0)
            return granule;
    }
    return 0;
}

std::uint8_t ParseTrackNumber(const std::string& text)
{
    // "3/12" gives 3; without a slash the whole text is parsed.
    std::int64_t value = 0;
    return TryStrToInt64(Trim(std::string_view(text).substr(0, text.find('/'))), value)
               ? static_cast<std::uint8_t>(value) : 0;
}

}  // namespace

TOggVorbis::TOggVorbis()
{
    ResetData();
}

void TOggVorbis::ResetData()
{
    headerFound_ = false;
    fileSize_ = 0;
    channels_ = 0;
    sampleRate_ = 0;
    nominalBitRate_ = 0;
    sampleCount_ = 0;
    for (std::string* s : {&title_, &artist_, &album_, &date_, &genre_, &comment_, &vendor_})
        s->clear();
    track_ = 0;
    leadingTag_.ResetData();
}

bool TOggVorbis::ReadFromFile(const std::string& FileName)
{
    ResetData();
    const std::int64_t tagOffset = leadingTag_.ReadFromFile(FileName) ? leadingTag_.TagSize() : 0;
    TagFile file;
    unsigned char id[kIdentificationSize];
    if (!file.Open(FileName) || !file.ReadAt(tagOffset + static_cast<std::int64_t>(kIdentificationOffset), id, sizeof id))
        return false;
    // Still a successful read: headerFound_ stays false and the leading tag keeps what it read.
    if (std::memcmp(id, "\x01vorbis", 7) != 0)
        return true;
    headerFound_ = true;
    fileSize_ = file.Size();
    channels_ = (id[11] == 1 || id[11] == 2) ? id[11] : 0;
    const std::uint32_t rate = LittleEndian32(id + 12);
    sampleRate_ = (rate >= 8000 && rate <= 48000) ? static_cast<std::uint16_t>(rate) : 0;
    // Signed, so a negative rate fails the range check; 128000 gives 128.
    const std::int32_t kbps = static_cast<std::int32_t>(LittleEndian32(id + 20)) / 1000;
    nominalBitRate_ = (kbps >= 16 && kbps <= 350) ? static_cast<std::uint16_t>(kbps) : 0;

    HeaderInfo info;
    ReadComments(file, tagOffset, info);
    // The 250-byte cut can split a multi-byte character, so no raw value is stored directly.
    title_ = ValidUtf8Prefix(info.Title);
    artist_ = ValidUtf8Prefix(info.Artist);
    album_ = ValidUtf8Prefix(info.Album);
    date_ = ValidUtf8Prefix(info.Date);
    genre_ = ValidUtf8Prefix(info.Genre);
    comment_ = ValidUtf8Prefix(info.Comment);
    vendor_ = ValidUtf8Prefix(info.Vendor);
    track_ = ParseTrackNumber(info.TrackNumber);
    sampleCount_ = ReadSampleCount(file, tagOffset);
    return true;
}

std::string TOggVorbis::ChannelModeText() const
{
    return ChannelModeName(channels_);
}

double TOggVorbis::Duration() const
{
    // 441000 samples at 44100 Hz give 10 seconds. With samples but no valid rate the result is 0,
    // without trying the estimate below.
    if (sampleCount_ > 0)
        return sampleRate_ ? static_cast<double>(sampleCount_) / sampleRate_ : 0.0;
    // One kbit/s is 125 bytes per second, so 1,600,000 bytes at 128 kbit/s give 100 seconds.
    if (nominalBitRate_ > 0 && channels_ > 0)
        return static_cast<double>(fileSize_ - leadingTag_.TagSize()) / (nominalBitRate_ * 125.0);
    return 0.0;
}

std::uint16_t TOggVorbis::AverageBitRate() const
{
    const double duration = Duration();
    // When Duration was estimated from the nominal rate, this gives that same rate back.
    return duration > 0 ? static_cast<std::uint16_t>(Round((fileSize_ - leadingTag_.TagSize()) / duration / 125.0)) : 0;
}

bool TOggVorbis::IsCorrupted() const
{
    // Without a Vorbis header the answer is false, so callers must check HeaderFound as well.
    return headerFound_ && (channels_ == 0 || sampleRate_ == 0 || Duration() < 0.1 || AverageBitRate() == 0);
}
