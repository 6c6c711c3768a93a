/*
 * Builds the tests' sound files byte by byte in memory and brings the library up and down around a
 * test. Each writer appends its fields to one string in file order, so every offset follows from
 * what was appended before it, and then returns the result of the directory's write call. The
 * low-byte-first helpers serve the RIFF header and samples, the high-byte-first one the module's
 * sample headers. The fixture installs its sink before the library is initialised and detaches it
 * only after the library is freed.
 */
#include "AudioFixtures.h"

#include <cmath>
#include <cstring>
#include <numbers>

std::vector<std::int16_t> Sine(int frames, int channels, double frequency, int rate, double amplitude)
{
    // Widened before multiplying, so a long sound does not overflow int. The amplitude must stay
    // within 32767, as the cast below does not clamp.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i) * channels + c] =
                static_cast<std::int16_t>(std::lrint(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate)));
    return samples;
}

namespace {
void Put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
void Put16BE(std::string& s, unsigned v)
{
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}
}  // namespace

std::string WriteWav(const TempDir& dir, const std::string& name, int rate, int channels,
                     const std::vector<std::int16_t>& samples)
{
    auto dataBytes = static_cast<unsigned>(samples.size() * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 4 for "WAVE", 24 for the fmt chunk, 8
    // for the data header, then the samples. 1000 stereo frames give 4000 data bytes and 4036
    // here.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(channels));
    Put32(s, static_cast<unsigned>(rate));
    Put32(s, static_cast<unsigned>(rate * channels * 2));
    Put16(s, static_cast<unsigned>(channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (std::int16_t v : samples)
        Put16(s, static_cast<std::uint16_t>(v));
    return dir.write(name, s);
}

std::string WriteModule(const TempDir& dir, const std::string& name)
{
    std::string s(20, '\0');
    std::memcpy(s.data(), "fixture", 7);
    for (int i = 0; i < 31; ++i) {
        // Each header is 30 bytes: 22 of name, then the six fields below. Samples 2 to 31 are
        // empty but must be present, since the format has no count of them.
        std::string header(22, '\0');
        bool first = i == 0;
        Put16BE(header, first ? 32 : 0);  // length in words
        header += '\0';                    // finetune
        header += static_cast<char>(first ? 64 : 0);
        Put16BE(header, 0);                // loop start
        Put16BE(header, first ? 32 : 1);  // loop length: the whole sample
        s += header;
    }
    s += static_cast<char>(1);    // song length
    s += static_cast<char>(127);
    s += std::string(128, '\0');  // order: pattern 0
    s += "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    // Row 0, channel 0: sample 1 at period 214; row 15, channel 1: pattern break.
    pattern[1] = static_cast<char>(214);
    // The high nibble is the sample number's low part, the low nibble the effect.
    pattern[2] = 0x10;
    // Cells are 4 bytes, 4 to a row, so this is byte 246: effect D ends the pattern after 16 rows.
    pattern[(15 * 4 + 1) * 4 + 2] = 0x0D;
    s += pattern;
    for (int i = 0; i < 64; ++i)
        s += static_cast<char>(i < 32 ? 100 : -100);
    return dir.write(name, s);
}

void Encode(const std::string& command)
{
    // The assertion returns from this function only; the calling test runs on.
    ASSERT_EQ(RunShell(command + " >/dev/null 2>&1"), 0) << command;
}

void ManualOutputTest::SetUp()
{
    audiolib::InstallOutputSink(sink);
    ASSERT_TRUE(BASS_Init(-1, 44100, BASS_DEVICE_LATENCY | BASS_DEVICE_NOVOL, nullptr));
    ASSERT_TRUE(BASS_Start());
}

void ManualOutputTest::TearDown()
{
    BASS_Free();
    audiolib::InstallOutputSink(nullptr);
}
