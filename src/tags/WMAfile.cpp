/*
 * Reads the ASF header of a Windows Media file into a plain record and copies it to the object
 * only when the stream facts are plausible. ReadFromFile resets the object, lets ReadAsfHeader
 * walk the header objects, and tests the result with CheckStreamData before filling the fields.
 * The walk hands each object to ReadHeaderObject, which knows it by its GUID and reads its fields
 * through an ObjectReader. A file that is not ASF counts as read but without a header, while one
 * that cannot be opened or is cut inside its header counts as a failed read.
 */
#include "tags/WMAfile.h"

#include "platform/Conversions.h"
#include "tags/TagFile.h"
#include "tags/TagText.h"

#include <algorithm>
#include <string_view>

// The order is that of the td slots below and of FileData::Tag, so the three change together. The
// names must be upper case, because ReadExtendedDescription upper-cases the file's name before an
// exact comparison.
const std::array<const char*, 7> WMAAttributeNames = {
    "WM/TITLE", "WM/AUTHOR", "WM/ALBUMTITLE", "WM/TRACK", "WM/YEAR", "WM/GENRE", "WM/DESCRIPTION"};

namespace {

using Guid = std::array<unsigned char, 16>;

// Takes 0-9 and A-F alone; a lower-case letter would give a value above 15, so the GUID texts
// below are written in upper case.
constexpr unsigned HexDigit(char c)
{
    return c <= '9' ? unsigned(c - '0') : unsigned(c - 'A' + 10);
}

// A GUID in its text form as the 16 bytes stored in a file (first three fields little-endian).
constexpr Guid ParseGuid(const char (&text)[37])
{
    Guid g {};
    // Maps each byte of the text to its place in the file. In "75B22630-668E-..." the bytes 75 B2
    // 26 30 go to places 3, 2, 1, 0 and 66 8E to 5, 4, so the file holds 30 26 B2 75 8E 66. From
    // the ninth byte on the order is unchanged.
    constexpr int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    int byte = 0;
    for (int i = 0; i < 36; i += 2) {
        // Dashes stand where a pair would begin (8, 13, 18 and 23), so stepping over one keeps the
        // pairs aligned.
        if (text[i] == '-')
            ++i;
        g[order[byte++]] = static_cast<unsigned char>(HexDigit(text[i]) << 4 | HexDigit(text[i + 1]));
    }
    return g;
}

constexpr Guid kHeaderObject = ParseGuid("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kFileProperties = ParseGuid("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr Guid kStreamProperties = ParseGuid("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
constexpr Guid kContentDescription = ParseGuid("75B22633-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kExtendedContentDescription = ParseGuid("D2D0A440-E307-11D2-97F0-00A0C95EA850");
constexpr Guid kAudioMedia = ParseGuid("F8699E40-5B4D-11CF-A8FD-00805F5C442B");

constexpr std::size_t kWideTextLimit = 250;
// Bounds the memory one read can take, whatever header size the file claims.
constexpr std::int64_t kHeaderReadLimit = 64 << 20;

// The working record of one read; the attribute texts by slot as in WMAAttributeNames.
struct FileData {
    // The zeros are what CheckStreamData refuses, so a record whose stream facts were not found
    // does not pass as a valid header.
    std::int64_t FileSize = 0;
    std::int32_t MaxBitRate = 0;
    std::uint16_t Channels = 0;
    std::int32_t SampleRate = 0;
    std::int32_t ByteRate = 0;
    std::array<std::string, 7> Tag;
};
enum { tdTitle, tdArtist, tdAlbum, tdTrack, tdYear, tdGenre, tdComment };

// Little-endian reads inside one object; a read past its end fails every later read.
class ObjectReader {
public:
    // The position must not lie past the end of the bytes, or the subtraction in Fits would wrap.
    // Both uses in ReadAsfHeader, and the one in ReadHeaderObject, start inside data whose length
    // was checked.
    ObjectReader(std::string_view bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}
    bool Ok() const { return ok_; }
    // Builds the value from its highest byte down: the bytes 34 12 give 0x12, then 0x1234. A
    // failed read gives 0, which is also a possible value, so callers ask Ok before they store it.
    std::uint64_t Number(int size)
    {
        if (!Fits(static_cast<std::size_t>(size)))
            return 0;
        std::uint64_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(bytes_[pos_ + static_cast<std::size_t>(i)]);
        pos_ += static_cast<std::size_t>(size);
        return v;
    }
    void Skip(std::size_t n)
    {
        if (Fits(n))
            pos_ += n;
    }
    // Length bytes of 16-bit characters; the first 250 characters are kept.
    std::string WideText(std::size_t length)
    {
        if (!Fits(length))
            return {};
        // Length counts bytes and may be odd. 600 bytes keep 250 characters (500 bytes), 7 bytes
        // keep 3 characters; the position still moves by the full length, so the next field is
        // read from its right place.
        const std::size_t keep = std::min(length / 2, kWideTextLimit) * 2;
        std::string text = Utf16ToUtf8(bytes_.substr(pos_, keep), false);
        pos_ += length;
        return text;
    }

private:
    bool Fits(std::size_t n)
    {
        // Compares with the bytes that remain instead of adding to the position, so a huge n
        // cannot overflow. The flag is kept false once a read has failed, even if a later one
        // would fit.
        ok_ = ok_ && n <= bytes_.size() - pos_;
        return ok_;
    }
    std::string_view bytes_;
    std::size_t pos_;
    bool ok_ = true;
};

bool IsGuid(std::string_view object, const Guid& guid)
{
    return object.size() >= 16 && std::equal(guid.begin(), guid.end(), reinterpret_cast<const unsigned char*>(object.data()));
}

void ReadContentDescription(ObjectReader& in, FileData& data)
{
    // The five lengths stand together before the five texts, so they have to be read first.
    std::size_t lengths[5];
    for (std::size_t& l : lengths)
        l = in.Number(2);
    const int slots[5] = {tdTitle, tdArtist, -1, tdComment, -1};  // copyright and rating dropped
    for (int i = 0; i < 5 && in.Ok(); ++i) {
        // Skipping an empty text keeps a value that an extended description already put in the
        // slot.
        if (lengths[i] == 0)
            continue;
        std::string text = in.WideText(lengths[i]);
        if (slots[i] >= 0 && in.Ok())
            data.Tag[static_cast<std::size_t>(slots[i])] = std::move(text);
    }
}

void ReadExtendedDescription(ObjectReader& in, FileData& data)
{
    const auto count = in.Number(2);
    for (std::uint64_t i = 0; i < count && in.Ok(); ++i) {
        const std::string name = UpperCase(Trim(in.WideText(in.Number(2))));
        const auto type = in.Number(2);
        const auto length = static_cast<std::size_t>(in.Number(2));
        // Type 0 is a Unicode string. Values of other types are passed over by their length, so
        // that the next descriptor is found.
        if (type != 0) {
            in.Skip(length);
            continue;
        }
        std::string value = in.WideText(length);
        // The value is stored only when it was read whole. When a name occurs twice, or a content
        // description follows, the later text replaces the earlier one.
        for (std::size_t slot = 0; slot < WMAAttributeNames.size() && in.Ok(); ++slot)
            if (name == WMAAttributeNames[slot])
                data.Tag[slot] = value;
    }
}

void ReadHeaderObject(std::string_view object, FileData& data)
{
    // The first 24 bytes are the object's GUID (16) and size (8). ReadAsfHeader passes no object
    // shorter than that, which also keeps the substr(24) below within range.
    ObjectReader in(object, 24);
    if (IsGuid(object, kFileProperties)) {
        // 24 + 76 puts the reader at byte 100, the maximum bit rate in bits per second.
        in.Skip(76);
        const auto rate = static_cast<std::int32_t>(in.Number(4));
        if (in.Ok())
            data.MaxBitRate = rate;
    } else if (IsGuid(object, kStreamProperties) && IsGuid(object.substr(24), kAudioMedia)) {
        // Passes the stream type and the fields up to the format tag, to reach the channels at
        // byte 80. The three facts are stored together or not at all; with several audio streams
        // the last one counts.
        in.Skip(56);
        const auto channels = static_cast<std::uint16_t>(in.Number(2));
        const auto rate = static_cast<std::int32_t>(in.Number(4));
        const auto bytes = static_cast<std::int32_t>(in.Number(4));
        if (in.Ok()) {
            data.Channels = channels;
            data.SampleRate = rate;
            data.ByteRate = bytes;
        }
    } else if (IsGuid(object, kContentDescription)) {
        ReadContentDescription(in, data);
    } else if (IsGuid(object, kExtendedContentDescription)) {
        ReadExtendedDescription(in, data);
    }
}

// Walks the header objects; false when a counted object lies past the end of the file (a file
// cut inside its header). The walk stops at an object smaller than 24 bytes or reaching past
// the header.
bool ReadAsfHeader(const std::string& FileName, FileData& data)
{
    TagFile file;
    if (!file.Open(FileName))
        return false;
    data.FileSize = file.Size();
    const std::string start = file.ReadUpTo(0, 30);
    if (start.size() < 16)
        return false;
    // Not an ASF file: the empty record makes ReadFromFile report success with HeaderFound false.
    if (!IsGuid(start, kHeaderObject))
        return true;
    if (start.size() < 30)
        return false;
    ObjectReader head(start, 16);
    const auto headerSize = head.Number(8);
    const auto count = head.Number(4);
    // The claimed size is unsigned 64-bit, so it is capped before the cast to keep it from turning
    // negative.
    const std::int64_t end = std::min<std::int64_t>({static_cast<std::int64_t>(std::min<std::uint64_t>(headerSize, INT64_MAX)),
                                                     file.Size(), kHeaderReadLimit});
    const std::string header = file.ReadUpTo(0, static_cast<std::size_t>(std::max<std::int64_t>(end, 0)));
    const auto fileSize = static_cast<std::uint64_t>(file.Size());
    std::size_t pos = 30;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The file's end is tested before the header's, since the first means a cut file and the
        // second just ends the walk. With 1000 bytes in the file and a header of 600, an object at
        // 500 with size 700 fails the read, while one with size 200 stops the walk and keeps what
        // was found.
        if (pos + 24 > fileSize)
            return false;
        if (pos + 24 > header.size())
            break;
        ObjectReader object(header, pos + 16);
        const auto size = object.Number(8);
        if (size > fileSize - pos)
            return false;
        if (size < 24 || size > header.size() - pos)
            break;
        ReadHeaderObject(std::string_view(header).substr(pos, static_cast<std::size_t>(size)), data);
        pos += static_cast<std::size_t>(size);
    }
    return true;
}

bool CheckStreamData(const FileData& data)
{
    // A rate too large for 32 signed bits turned negative in the cast and fails here too.
    // MaxBitRate of at least 1 keeps the division in ReadFromFile valid, and one or two channels
    // fit the 8-bit field.
    return data.MaxBitRate >= 1 && data.MaxBitRate < 320000 && (data.Channels == 1 || data.Channels == 2) &&
           data.SampleRate >= 8000 && data.SampleRate <= 96000 && data.ByteRate >= 1 && data.ByteRate < 40000;
}

std::int32_t ParseTrackNumber(const std::string& text)
{
    int value = 0;
    return TryStrToInt(Trim(text), value) ? value : 0;
}

}  // namespace

TWMAfile::TWMAfile()
{
    ResetData();
}

void TWMAfile::ResetData()
{
    headerFound_ = false;
    fileSize_ = 0;
    channels_ = 0;
    sampleRate_ = 0;
    duration_ = 0;
    bitRate_ = 0;
    for (std::string* s : {&title_, &artist_, &album_, &year_, &genre_, &comment_})
        s->clear();
    track_ = 0;
}

bool TWMAfile::ReadFromFile(const std::string& FileName)
{
    ResetData();
    FileData data;
    if (!ReadAsfHeader(FileName, data))
        return false;
    // The object stays as ResetData left it, so even the file size reads 0 without a valid header.
    if (!CheckStreamData(data))
        return true;
    headerFound_ = true;
    fileSize_ = data.FileSize;
    channels_ = static_cast<std::uint8_t>(data.Channels);
    sampleRate_ = data.SampleRate;
    // An estimate from the whole file's size at the maximum rate: 4,800,000 bytes at 128,000 bit/s
    // give 300 seconds. The bit rate below comes from the stream's byte rate instead, rounded
    // down: 16,000 gives 128.
    duration_ = static_cast<double>(data.FileSize) * 8 / data.MaxBitRate;
    bitRate_ = data.ByteRate * 8 / 1000;
    title_ = Trim(data.Tag[tdTitle]);
    artist_ = Trim(data.Tag[tdArtist]);
    album_ = Trim(data.Tag[tdAlbum]);
    year_ = Trim(data.Tag[tdYear]);
    genre_ = Trim(data.Tag[tdGenre]);
    comment_ = Trim(data.Tag[tdComment]);
    track_ = ParseTrackNumber(data.Tag[tdTrack]);
    return true;
}

std::string TWMAfile::ChannelModeText() const
{
    return ChannelModeName(channels_);
}
