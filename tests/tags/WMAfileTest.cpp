/*
 * Builds small ASF files byte by byte and checks what TWMAfile makes of them. The helpers nest:
 * texts and numbers become objects, objects become a file, and the tests write the bytes to a
 * temporary directory and read them back. ReadFromFile and HeaderFound are checked apart, since a
 * file can be read without error and still hold no usable stream data. The cases cover the values
 * taken over, the limits on stream data and files that end too early.
 */
#include "tags/WMAfile.h"

#include "TagTestSupport.h"

#include <vector>

using namespace std::string_literals;

namespace {

// GUIDs as stored in the file.
const std::string kHeader = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;
// The s suffix takes the length from the literal; built from a plain literal, these strings would
// end at their first zero byte.
const std::string kFileProperties = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65"s;
const std::string kStreamProperties = "\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65"s;
const std::string kContent = "\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;
const std::string kExtended = "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"s;
const std::string kAudioMedia = "\x40\x9E\x69\xF8\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B"s;
const std::string kVideoMedia = "\xC0\xEF\x19\xBC\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B"s;

// The size field counts itself (8 bytes) and the GUID (16) as well as the body, so an object with
// an empty body has size 24.
std::string Object(const std::string& guid, const std::string& body)
{
    return guid + Le64(24 + body.size()) + body;
}

// Works for ASCII alone: a zero byte after each character makes it UTF-16LE, and a two-byte
// terminator follows, so "Jazz" takes 10 bytes.
std::string Wide(const std::string& ascii)
{
    std::string out;
    for (const char c : ascii)
        out += c + "\0"s;
    return out + "\0\0"s;
}

// The rate fills the last 4 of the 80 body bytes, 100 bytes from the start of the object.
std::string FileProperties(std::uint32_t maxBitRate)
{
    return Object(kFileProperties, std::string(76, '\0') + Le32(maxBitRate));
}

// byteRate is in bytes per second: 24000 is read back as 24000 * 8 / 1000 = 192 kbit/s.
std::string StreamProperties(int channels, std::uint32_t rate, std::uint32_t byteRate, const std::string& type = kAudioMedia)
{
    return Object(kStreamProperties, type + std::string(38, '\0') + Le16(0x161) + Le16(channels) + Le32(rate) +
                                         Le32(byteRate) + Le16(0) + Le16(16) + Le16(0));
}

std::string Content(const std::string& title, const std::string& author, const std::string& description)
{
    // An empty text gets length 0, without even a terminator. The third text is fixed, so the
    // description keeps its place as the fourth.
    const std::string texts[5] = {title.empty() ? "" : Wide(title), author.empty() ? "" : Wide(author), Wide("(c)"),
                                  description.empty() ? "" : Wide(description), ""};
    std::string body;
    // All five lengths, in bytes, come before the first text and in the same order;
    // ReadsStreamAndAttributes gets 28, 14, 8, 24 and 0.
    for (const std::string& t : texts)
        body += Le16(static_cast<std::uint32_t>(t.size()));
    for (const std::string& t : texts)
        body += t;
    return Object(kContent, body);
}

struct Descriptor {
    std::string name;
    int type;
    // Bytes already encoded to suit type: the tests pair 0 with Wide text, 1 with raw bytes and 3
    // with Le32.
    std::string value;
};

std::string Extended(const std::vector<Descriptor>& descriptors)
{
    std::string body = Le16(static_cast<std::uint32_t>(descriptors.size()));
    // Both lengths are in bytes, and the one for the name includes its terminator: "WM/Year" gives
    // 16.
    for (const Descriptor& d : descriptors)
        body += Le16(static_cast<std::uint32_t>(Wide(d.name).size())) + Wide(d.name) + Le16(d.type) +
                Le16(static_cast<std::uint32_t>(d.value.size())) + d.value;
    return Object(kExtended, body);
}

std::string Asf(const std::vector<std::string>& objects)
{
    std::string body;
    for (const std::string& o : objects)
        body += o;
    // The size covers the 30 fixed bytes (16 GUID, 8 size, 4 count, 2 more) and the objects, but
    // not the 1000 bytes after them. That tail lets an object overrun the header and still end
    // inside the file.
    return kHeader + Le64(30 + body.size()) + Le32(static_cast<std::uint32_t>(objects.size())) + "\x01\x02"s + body +
           std::string(1000, '\x5A');
}

TEST(WMAfile, ReadsStreamAndAttributes)
{
    TempDir dir;
    // The first extended name differs in case and has outer spaces, yet its value replaces the
    // title of the content object.
    const std::string bytes = Asf({FileProperties(200000), StreamProperties(2, 48000, 24000),
                                   Content("Content title", "Author", "Description"),
                                   Extended({{" wm/title ", 0, Wide("Extended title")},
                                             {"WM/AlbumTitle", 0, Wide("Album")},
                                             {"WM/TRACK", 3, Le32(9)},
                                             {"WM/Year", 0, Wide("2001")},
                                             {"WM/Genre", 0, Wide("Jazz")},
                                             {"WM/Picture", 1, std::string(300, '\xAB')}})});
    TWMAfile wma;
    ASSERT_TRUE(wma.ReadFromFile(dir.write("a.wma", bytes)));
    ASSERT_TRUE(wma.HeaderFound());
    EXPECT_EQ(wma.FileSize(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(wma.Channels(), 2);
    EXPECT_EQ(wma.ChannelModeText(), "Stereo");
    EXPECT_EQ(wma.SampleRate(), 48000);
    EXPECT_EQ(wma.BitRate(), 192);
    // The duration comes from the size of the whole file and the maximum bit rate of 200000, not
    // from the 192 kbit/s of the stream.
    EXPECT_DOUBLE_EQ(wma.Duration(), bytes.size() * 8 / 200000.0);
    EXPECT_EQ(wma.Title(), "Extended title");
    EXPECT_EQ(wma.Artist(), "Author");
    EXPECT_EQ(wma.Album(), "Album");
    // The 9 is stored as a number (type 3) and is not taken over; a track stored as text is, as
    // TextsAndTrack shows.
    EXPECT_EQ(wma.Track(), 0);
    EXPECT_EQ(wma.Year(), "2001");
    EXPECT_EQ(wma.Genre(), "Jazz");
    EXPECT_EQ(wma.Comment(), "Description");
}

TEST(WMAfile, TextsAndTrack)
{
    TempDir dir;
    TWMAfile wma;
    const std::string euro = "\xAC\x20"s;  // U+20AC
    ASSERT_TRUE(wma.ReadFromFile(dir.write("a.wma", Asf({FileProperties(128000), StreamProperties(1, 44100, 16000),
                                                        Content(std::string(300, 't'), "", ""),
                                                        Extended({{"WM/Track", 0, Wide(" 7 ")}, {"WM/Genre", 0, euro + "\0\0"s}})}))));
    EXPECT_EQ(wma.Title(), std::string(250, 't'));
    EXPECT_EQ(wma.Track(), 7);
    EXPECT_EQ(wma.Genre(), "\xE2\x82\xAC");
    EXPECT_EQ(wma.ChannelModeText(), "Mono");
}

TEST(WMAfile, StreamDataMustBePlausible)
{
    // Both rate limits lie just below 320 kbit/s: 39,999 bytes per second are 319,992 bits and
    // pass, 40,000 are 320,000 and do not. In the last two cases the walk ends before it reaches
    // the stream object, so no stream data is found.
    struct Case {
        const char* name;
        std::vector<std::string> objects;
        bool valid;
    } cases[] = {
        {"max bit rate 319,999", {FileProperties(319999), StreamProperties(2, 44100, 39999)}, true},
        {"max bit rate 320,000", {FileProperties(320000), StreamProperties(2, 44100, 16000)}, false},
        {"byte rate 40,000", {FileProperties(128000), StreamProperties(2, 44100, 40000)}, false},
        {"three channels", {FileProperties(128000), StreamProperties(3, 44100, 16000)}, false},
        {"rate 7,999", {FileProperties(128000), StreamProperties(2, 7999, 16000)}, false},
        {"video stream after the audio one", {FileProperties(128000), StreamProperties(2, 44100, 16000), StreamProperties(0, 0, 0, kVideoMedia)}, true},
        {"walk stops at an object below 24 bytes", {FileProperties(128000), kContent + Le64(10), StreamProperties(2, 44100, 16000)}, false},
        {"walk stops at an object past the header", {FileProperties(128000), kContent + Le64(300), StreamProperties(2, 44100, 16000)}, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TWMAfile wma;
        // Reading succeeds even for implausible data. The object of 300 bytes starts at 134 and
        // would end at 434, past the header's 254 bytes but within the file's 1254.
        ASSERT_TRUE(wma.ReadFromFile(dir.write("a.wma", Asf(c.objects)))) << c.name;
        EXPECT_EQ(wma.HeaderFound(), c.valid) << c.name;
    }
}

TEST(WMAfile, NotAnAsfFile)
{
    TempDir dir;
    TWMAfile wma;
    ASSERT_TRUE(wma.ReadFromFile(dir.write("a.wma", std::string(100, 'x'))));
    // All 100 bytes can be read, so only the header is reported absent. The next two files, of 10
    // and 17 bytes, end inside the 30 fixed bytes and fail the read itself.
    EXPECT_FALSE(wma.HeaderFound());
    EXPECT_FALSE(wma.ReadFromFile(dir.write("short.wma", kHeader.substr(0, 10))));
    EXPECT_FALSE(wma.ReadFromFile(dir.write("cut.wma", kHeader + "\x01"s)));
    EXPECT_FALSE(wma.ReadFromFile(dir.file("missing.wma")));
}

TEST(WMAfile, ObjectsPastTheEndOfTheFileFailTheRead)
{
    const std::string objects = FileProperties(128000) + StreamProperties(2, 44100, 16000);
    // The object count is left out here so that the cases can claim 3 objects or 2. Without the
    // tail that Asf adds, the file ends right after its objects.
    const std::string head = kHeader + Le64(30 + objects.size());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"an object larger than the file", Asf({FileProperties(128000), StreamProperties(2, 44100, 16000), kContent + Le64(1u << 30)})},
        {"one object more than the file holds", head + Le32(3) + "\x01\x02"s + objects},
        {"a file cut inside an object", head + Le32(2) + "\x01\x02"s + objects.substr(0, objects.size() - 1)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        TWMAfile wma;
        EXPECT_FALSE(wma.ReadFromFile(dir.write("a.wma", c.bytes))) << c.name;
        EXPECT_FALSE(wma.HeaderFound()) << c.name;
        // In the first case the valid stream object comes before the bad one, so its 44100 must
        // not remain after the failed read.
        EXPECT_EQ(wma.SampleRate(), 0) << c.name;
    }
}

}  // namespace
