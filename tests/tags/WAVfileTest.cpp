/*
 * Builds small RIFF files in memory and checks the header values and durations that TWAVfile
 * derives from them. Format and Chunk produce the parts, Riff wraps them with the outer size, and
 * each test writes the bytes to a temporary folder before reading them. Two results are kept apart
 * throughout: ReadFromFile tells whether enough could be read, HeaderFound whether it was a usable
 * header.
 */
#include "tags/WAVfile.h"

#include "TagTestSupport.h"

using namespace std::string_literals;

namespace {

// The size field holds the length without padding, while an odd body gets one zero byte after it.
// For abc the field says 3 and the chunk takes 8 + 3 + 1 = 12 bytes.
std::string Chunk(const std::string& id, const std::string& body)
{
    return id + Le32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? "\0"s : ""s);
}

// Derives the dependent fields: 2 channels of 16 bits give 4 bytes per block, and at 44100 Hz
// 176400 bytes per second. Anything in extra lengthens the chunk beyond its usual 16 bytes.
std::string Format(int tag, int channels, std::uint32_t rate, int bits, const std::string& extra = "")
{
    const int align = channels * bits / 8;
    return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits) + extra);
}

// The outer size counts WAVE and the chunks but not the 8 bytes of RIFF and the size field itself.
std::string Riff(const std::string& chunks, std::uint32_t sizeOffset = 0)
{
    return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4 + sizeOffset)) + "WAVE" + chunks;
}

TEST(WAVfile, ReadsHeaderSizeAndDuration)
{
    // The list body is 17 bytes, so its chunk takes 26 with padding and 44 grows to 70. Durations
    // are data bytes over bytes per second, except where a fact chunk is given: 2000 samples at
    // 8000 Hz make 0.25, although 4000 data bytes would make 0.5.
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t headerSize;
        double duration;
        std::string formatName;
    } cases[] = {
        {"plain PCM", Riff(Format(1, 2, 44100, 16) + Chunk("data", std::string(176400, '\0'))), 44, 1.0, "Windows PCM"},
        {"18-byte format and fact", Riff(Format(7, 1, 8000, 8, Le16(0)) + Chunk("fact", Le32(2000)) + Chunk("data", std::string(4000, '\x7F'))),
         58, 0.25, "MU-LAW"},
        {"list chunk before the data", Riff(Format(1, 1, 8000, 16) + Chunk("LIST", "INFOISFT\x05\0\0\0Lavf\0"s) + Chunk("data", std::string(16000, '\0'))),
         70, 1.0, "Windows PCM"},
        {"odd-sized chunk padded", Riff(Format(1, 1, 8000, 8) + Chunk("junk", "abc") + Chunk("data", std::string(8000, '\x80'))),
         56, 1.0, "Windows PCM"},
        {"format tag 3", Riff(Format(3, 2, 48000, 32) + Chunk("data", std::string(38400, '\0'))), 44, 0.1, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TWAVfile wav;
        ASSERT_TRUE(wav.ReadFromFile(dir.write("a.wav", c.bytes))) << c.name;
        EXPECT_TRUE(wav.HeaderFound()) << c.name;
        EXPECT_EQ(wav.HeaderSize(), c.headerSize) << c.name;
        EXPECT_EQ(wav.FileSize(), static_cast<std::int64_t>(c.bytes.size())) << c.name;
        EXPECT_DOUBLE_EQ(wav.Duration(), c.duration) << c.name;
        EXPECT_EQ(wav.FormatName(), c.formatName) << c.name;
    }
}

TEST(WAVfile, FieldsOfTheFormatChunk)
{
    TempDir dir;
    TWAVfile wav;
    ASSERT_TRUE(wav.ReadFromFile(dir.write("a.wav", Riff(Format(1, 2, 44100, 16) + Chunk("data", std::string(400, '\0'))))));
    EXPECT_EQ(wav.FormatTag(), 1);
    EXPECT_EQ(wav.Channels(), 2);
    EXPECT_EQ(wav.ChannelModeText(), "Stereo");
    EXPECT_EQ(wav.SampleRate(), 44100u);
    EXPECT_EQ(wav.BytesPerSecond(), 176400u);
    EXPECT_EQ(wav.BlockAlign(), 4);
    EXPECT_EQ(wav.BitsPerSample(), 16);
    // Stays 0 because this file has no fact chunk.
    EXPECT_EQ(wav.SampleCount(), 0);
}

TEST(WAVfile, SizeIsAtMostTheRealSize)
{
    TempDir dir;
    TWAVfile wav;
    // The header promises 8000 sample bytes, but the cut at 4044 leaves 4000 after the 44 header
    // bytes, which is half a second.
    const std::string cut = Riff(Format(1, 1, 8000, 8) + Chunk("data", std::string(8000, '\0'))).substr(0, 4044);
    ASSERT_TRUE(wav.ReadFromFile(dir.write("cut.wav", cut)));
    EXPECT_EQ(wav.FileSize(), 4044);
    EXPECT_DOUBLE_EQ(wav.Duration(), 0.5);
}

TEST(WAVfile, AnUnknownRiffSizeIsBoundByTheFile)
{
    const std::string bytes = Riff(Format(1, 2, 44100, 16) + Chunk("data", std::string(17640, '\0')));
    for (const std::uint32_t riffSize : {0u, 0xFFFFFFFFu}) {
        TempDir dir;
        TWAVfile wav;
        // Bytes 4 to 7 are the RIFF size. The replacement works on a copy, so the original still
        // gives the true size to compare with.
        ASSERT_TRUE(wav.ReadFromFile(dir.write("a.wav", std::string(bytes).replace(4, 4, Le32(riffSize)))));
        EXPECT_TRUE(wav.HeaderFound()) << riffSize;
        EXPECT_EQ(wav.FileSize(), static_cast<std::int64_t>(bytes.size())) << riffSize;
        EXPECT_EQ(wav.HeaderSize(), 44) << riffSize;
        EXPECT_DOUBLE_EQ(wav.Duration(), 0.1) << riffSize;
    }
}

TEST(WAVfile, InvalidHeaders)
{
    TempDir dir;
    TWAVfile wav;
    // Three channels, a wrong file id and a missing format chunk, each in a file long enough to be
    // read.
    for (const std::string& bytes : {Riff(Format(1, 3, 44100, 16) + Chunk("data", std::string(60, '\0'))),
                                     "RIFX" + Riff(Format(1, 2, 44100, 16) + Chunk("data", std::string(60, '\0'))).substr(4),
                                     Riff(Chunk("data", std::string(60, '\0')))}) {
        ASSERT_TRUE(wav.ReadFromFile(dir.write("a.wav", bytes)));
        EXPECT_FALSE(wav.HeaderFound());
        EXPECT_EQ(wav.Duration(), 0.0);
        EXPECT_EQ(wav.ChannelModeText(), "Unknown");
    }
    // These 20 bytes are too short for the read itself to succeed, unlike the files above.
    EXPECT_FALSE(wav.ReadFromFile(dir.write("short.wav", Riff("").append(8, '\0'))));
    EXPECT_FALSE(wav.ReadFromFile(dir.file("missing.wav")));
}

}  // namespace
