/*
 * Builds audio inputs for tests: MakeWav and Encode run command-line encoders through a shell,
 * while MakeModule assembles its bytes in memory. MakeWav comes first, and the path it returns is
 * handed to Encode. Each function puts its file in the caller's TempDir and returns the path.
 */
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

std::string MakeWav(const TempDir& dir, const std::string& name, double seconds, int rate, int channels,
                    int frequency)
{
    const std::string path = dir.file(name);
    const std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                                " -b 16 '" + path + "' synth " + std::to_string(seconds) + " sine " +
                                std::to_string(frequency) + " vol 0.5";
    // EXPECT because ASSERT cannot be used in a function that returns a value; the path comes back
    // even when the command failed.
    EXPECT_EQ(RunShell(command), 0) << command;
    return path;
}

std::string Encode(const TempDir& dir, const std::string& wav, const std::string& name)
{
    const std::string path = dir.file(name);
    // The name needs a dot: without one, rfind gives npos and substr throws.
    const std::string ext = name.substr(name.rfind('.'));
    std::string command;
    if (ext == ".mp3")
        command = "lame --quiet -b 128 '" + wav + "' '" + path + "'";
    else if (ext == ".ogg")
        command = "oggenc -Q -o '" + path + "' '" + wav + "'";
    else
        command = "ffmpeg -nostdin -loglevel error -y -i '" + wav + "' -c:a wmav2 -b:a 128k '" + path + "'";
    EXPECT_EQ(RunShell(command), 0) << command;
    return path;
}

std::string MakeModule(const TempDir& dir, const std::string& name)
{
    // 1084 = 20 for the title + 31 * 30 for samples + 2 + 128 for orders + 4 for the tag.
    std::string mod(1084, '\0');
    mod.replace(0, 4, "test");
    // Sample 1: 2048 bytes of a square wave, full volume, looped whole.
    const std::size_t sample = 20;
    const int words = 1024;
    mod.replace(sample, 4, "tone");
    // Lengths are big-endian counts of 16-bit words: 1024 is stored as 04 00.
    mod[sample + 22] = static_cast<char>(words >> 8);
    mod[sample + 23] = static_cast<char>(words & 0xFF);
    mod[sample + 25] = 64;
    mod[sample + 28] = static_cast<char>(words >> 8);
    mod[sample + 29] = static_cast<char>(words & 0xFF);
    mod[950] = 1;          // one order
    mod[951] = 127;
    mod[952] = 0;  // order 0: pattern 0
    mod.replace(1080, 4, "M.K.");
    std::string pattern(64 * 4 * 4, '\0');
    // Rows 0..15, channel 0: sample 1 at period 428 (C-2), so a seek lands near a new note.
    for (std::size_t row = 0; row < 16; ++row) {
        // Period 428 is 0x1AC: the 1 goes in byte 0, AC in byte 1. The high nibble of byte 2 is
        // the sample number.
        pattern[row * 16] = static_cast<char>(0x01);
        pattern[row * 16 + 1] = static_cast<char>(0xAC);
        pattern[row * 16 + 2] = static_cast<char>(0x10);
    }
    // Row 15, channel 1: pattern break, which ends the song after 16 rows.
    const std::size_t cell = (15 * 4 + 1) * 4;
    pattern[cell + 2] = 0x0D;
    mod += pattern;
    for (int i = 0; i < words * 2; ++i)
        mod += static_cast<char>((i / 50) % 2 ? 0x60 : -0x60);
    return dir.write(name, mod);
}
