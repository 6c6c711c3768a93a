/*
 * Builds small Ogg Vorbis files byte by byte and checks what TOggVorbis reports after reading
 * them. Identification and Comments make the header packets, Page wraps packets into a page, and
 * Stream joins pages into a whole file that a test writes to its own temporary directory. Tests
 * that need an odd layout call Page directly or overwrite a length inside a finished packet.
 * Several tests read more than one file with the same object, so they also show that values from
 * an earlier read do not linger.
 */
#include "tags/OggVorbis.h"

#include "TagTestSupport.h"
#include "platform/Conversions.h"

#include <vector>

using namespace std::string_literals;

namespace {

// One Ogg page holding the given packet pieces; a piece of a multiple of 255 bytes continues.
std::string Page(std::int64_t granule, const std::vector<std::string>& pieces, std::uint32_t serial = 7)
{
    // The lacing table holds one 255 for each full 255 bytes and then the remainder: 600 bytes
    // give 255, 255, 90. An exact multiple such as 510 gets no closing value below 255, which is
    // how a packet runs on into the next page. An empty piece still needs its single 0. The
    // table's length is stored in one byte, so a page can hold at most 255 values.
    std::string lacing, body;
    for (const std::string& piece : pieces) {
        lacing += std::string(piece.size() / 255, '\xFF');
        if (piece.size() % 255 || piece.empty())
            lacing += static_cast<char>(piece.size() % 255);
        body += piece;
    }
    // The s suffix keeps the two zero bytes after OggS, which a plain literal would lose. Sequence
    // number and checksum stay zero on every page, so these files suit only a reader that does not
    // verify them.
    return "OggS\0\0"s + Le64(static_cast<std::uint64_t>(granule)) + Le32(serial) + Le32(0) + Le32(0) +
           static_cast<char>(lacing.size()) + lacing + body;
}

std::string Identification(int channels, std::uint32_t rate, std::uint32_t nominal)
{
    return "\x01vorbis"s + Le32(0) + static_cast<char>(channels) + Le32(rate) + Le32(0) + Le32(nominal) + Le32(0) +
           "\xB8\x01"s;
}

// Each length is taken from the real text, so the packet is consistent until a test overwrites one
// of them. With the vendor "v" and no fields it is 7 + 4 + 1 + 4 + 1 = 17 bytes.
std::string Comments(const std::string& vendor, const std::vector<std::string>& fields)
{
    std::string packet = "\x03vorbis"s + Le32(static_cast<std::uint32_t>(vendor.size())) + vendor +
                         Le32(static_cast<std::uint32_t>(fields.size()));
    for (const std::string& f : fields)
        packet += Le32(static_cast<std::uint32_t>(f.size())) + f;
    return packet + '\x01';
}

// Identification page, comment page(s), audio pages, and a last page with the granule.
std::string Stream(const std::string& identification, const std::string& comments, std::int64_t lastGranule,
                   std::size_t audioBytes = 20000)
{
    // The comment packet shares its page with the start of the setup packet, so the reader has to
    // stop at the packet's end and not at the page's. The short last page keeps its granule close
    // to the end of the file.
    return Page(0, {identification}) + Page(0, {comments, "\x05vorbis setup"s}) +
           Page(1000, {std::string(audioBytes, '\x11')}) + Page(lastGranule, {std::string(100, '\x22')});
}

TEST(OggVorbis, ReadsHeaderCommentsAndDuration)
{
    TempDir dir;
    // Two titles that differ in the case of their name test that names match in any case and that
    // the later one wins. The entry without an equals sign must not disturb its neighbours.
    const std::string bytes = Stream(Identification(2, 44100, 128000),
                                     Comments("Encoder 1.0", {"title=First", "TITLE=Second", "ARTIST=Caf\xC3\xA9",
                                                              "ALBUM=Album", "TRACKNUMBER=3/12", "DATE=2020",
                                                              "GENRE=Jazz", "COMMENT=A/B", "no equals sign",
                                                              "OTHER=x"}),
                                     441000);
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("a.ogg", bytes)));
    EXPECT_TRUE(ogg.HeaderFound());
    EXPECT_EQ(ogg.FileSize(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(ogg.Channels(), 2);
    EXPECT_EQ(ogg.ChannelModeText(), "Stereo");
    EXPECT_EQ(ogg.SampleRate(), 44100);
    EXPECT_EQ(ogg.NominalBitRate(), 128);
    EXPECT_EQ(ogg.SampleCount(), 441000);
    // 441000 samples at 44100 per second.
    EXPECT_DOUBLE_EQ(ogg.Duration(), 10.0);
    // Bytes per second divided by 125 is kbit/s: 20514 bytes over 10 seconds give 16.4, rounded to
    // 16.
    EXPECT_EQ(ogg.AverageBitRate(), Round(bytes.size() / 10.0 / 125));
    EXPECT_FALSE(ogg.IsCorrupted());
    EXPECT_EQ(ogg.Vendor(), "Encoder 1.0");
    EXPECT_EQ(ogg.Title(), "Second");
    EXPECT_EQ(ogg.Artist(), "Caf\xC3\xA9");
    EXPECT_EQ(ogg.Album(), "Album");
    EXPECT_EQ(ogg.Track(), 3);
    EXPECT_EQ(ogg.Date(), "2020");
    EXPECT_EQ(ogg.Genre(), "Jazz");
    EXPECT_EQ(ogg.Comment(), "A/B");
}

TEST(OggVorbis, FieldTexts)
{
    // Each field is followed by ALBUM=After, so a value that is cut or rejected must not stop the
    // fields behind it from being read. Text ends at the first byte that is not valid UTF-8, even
    // if valid characters follow, and a long title keeps 244 bytes, which with "TITLE=" makes 250.
    struct Case {
        std::string field;
        std::uint8_t track;
        std::string title;
    } cases[] = {
        {"TRACKNUMBER=12", 12, ""},
        {"TRACKNUMBER=x", 0, ""},
        {"TITLE=Caf\xC3(\xC3\xA9", 0, "Caf"},
        {"TITLE=\xE2\x82", 0, ""},
        {"TITLE=" + std::string(300, 'l'), 0, std::string(244, 'l')},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TOggVorbis ogg;
        ASSERT_TRUE(ogg.ReadFromFile(dir.write("a.ogg", Stream(Identification(1, 22050, 64000), Comments("v", {c.field, "ALBUM=After"}), 22050))));
        EXPECT_EQ(ogg.Track(), c.track) << c.field;
        EXPECT_EQ(ogg.Title(), c.title) << c.field;
        EXPECT_EQ(ogg.Album(), "After") << c.field;
    }
}

TEST(OggVorbis, CommentsSpanningPagesAndLengthsPastThePacket)
{
    TempDir dir;
    const std::string comments = Comments("vendor", {"TITLE=" + std::string(600, 't'), "ARTIST=Artist"});
    // The first 510 bytes are two full lacing values, so the packet continues on the next page.
    // The cut falls inside the long title, which puts the whole artist field on the second page.
    const std::string split = Page(0, {Identification(2, 44100, 128000)}) + Page(0, {comments.substr(0, 510)}) +
                              Page(0, {comments.substr(510), "\x05vorbis"s}) + Page(44100, {"x"s});
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("split.ogg", split)));
    EXPECT_EQ(ogg.Artist(), "Artist");
    EXPECT_EQ(ogg.Title(), std::string(244, 't'));

    std::string lying = Comments("vendor", {"TITLE=Title", "ARTIST=Artist"});
    // The offset skips the 7-byte packet start, the vendor's length and text, the field count, and
    // the title's 4-byte length with its 11 characters: 36 in all.
    lying.replace(7 + 4 + 6 + 4 + 15, 4, Le32(0x7FFFFFFF));  // the artist's length
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("lying.ogg", Stream(Identification(2, 44100, 128000), lying, 44100))));
    EXPECT_EQ(ogg.Title(), "Title");
    // The object still held "Artist" from the file before, so an empty text also shows that a new
    // read clears it.
    EXPECT_EQ(ogg.Artist(), "");

    std::string noVendor = Comments("vendor", {"TITLE=Title"});
    // 1000 runs far past the 37-byte packet. The fields can only be found by stepping over the
    // vendor, so they are lost too, while the header still counts as found.
    noVendor.replace(7, 4, Le32(1000));
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("vendor.ogg", Stream(Identification(2, 44100, 128000), noVendor, 44100))));
    EXPECT_TRUE(ogg.HeaderFound());
    EXPECT_EQ(ogg.Vendor(), "");
    EXPECT_EQ(ogg.Title(), "");
}

TEST(OggVorbis, LeadingID3v2TagIsSkipped)
{
    TempDir dir;
    const std::string stream = Stream(Identification(2, 44100, 128000), Comments("v", {"TITLE=Ogg"}), 441000);
    // A 10-byte header, a 14-byte frame and the padding make exactly 4096 bytes. The title inside
    // differs from the Ogg one, so a mix-up of the two tags would show.
    const std::string tag = Tag(3, Frame23("TIT2", "\0ID3"s), 4096 - 10 - 14);
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("a.ogg", tag + stream)));
    EXPECT_TRUE(ogg.HeaderFound());
    EXPECT_EQ(ogg.LeadingTag().TagSize(), 4096);
    EXPECT_EQ(ogg.Title(), "Ogg");
    EXPECT_EQ(ogg.FileSize(), static_cast<std::int64_t>(tag.size() + stream.size()));
    // The rate is worked out from the stream alone, although FileSize counts the tag as well.
    EXPECT_EQ(ogg.AverageBitRate(), Round(stream.size() / 10.0 / 125));
}

TEST(OggVorbis, DurationFromTheNominalRateWithoutALastPage)
{
    TempDir dir;
    // The last page starts more than 12,010 bytes before the end.
    const std::string bytes = Page(0, {Identification(1, 44100, 64000)}) + Page(0, {Comments("v", {}), "s"s}) +
                              Page(5000, {std::string(60000, '\x11')});
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("a.ogg", bytes)));
    EXPECT_EQ(ogg.SampleCount(), 0);
    // 64 kbit/s is 8000 bytes per second, so the 60368 bytes last 7.546 seconds.
    EXPECT_DOUBLE_EQ(ogg.Duration(), bytes.size() / (64 * 125.0));
    EXPECT_EQ(ogg.AverageBitRate(), 64);
}

TEST(OggVorbis, InvalidStreams)
{
    TempDir dir;
    TOggVorbis ogg;
    // An unsupported sample rate is reported as 0 and marks the file as corrupted, but the read
    // itself still succeeds.
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("96k.ogg", Stream(Identification(2, 96000, 128000), Comments("v", {}), 96000))));
    EXPECT_TRUE(ogg.HeaderFound());
    EXPECT_EQ(ogg.SampleRate(), 0);
    EXPECT_TRUE(ogg.IsCorrupted());

    ASSERT_TRUE(ogg.ReadFromFile(dir.write("six.ogg", Stream(Identification(6, 44100, 500000), Comments("v", {}), 44100))));
    EXPECT_EQ(ogg.Channels(), 0);
    EXPECT_EQ(ogg.NominalBitRate(), 0);
    EXPECT_TRUE(ogg.IsCorrupted());

    // The one-byte packet in front gives the first page two lacing values and moves the
    // identification packet away from its usual place. The read succeeds, but without a header
    // there is nothing to call corrupted.
    const std::string twoSegments = Page(0, {"\x02"s, Identification(2, 44100, 128000)}) + std::string(100, '\0');
    ASSERT_TRUE(ogg.ReadFromFile(dir.write("two.ogg", twoSegments)));
    EXPECT_FALSE(ogg.HeaderFound());
    EXPECT_FALSE(ogg.IsCorrupted());

    // 20 bytes are fewer than the 27 of a page header, so here the read itself fails, as it does
    // for a missing file.
    EXPECT_FALSE(ogg.ReadFromFile(dir.write("short.ogg", std::string(20, 'O'))));
    EXPECT_FALSE(ogg.ReadFromFile(dir.file("missing.ogg")));
}

}  // namespace
