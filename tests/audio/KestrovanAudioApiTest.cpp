/*
 * Checks the audio front-end's shared state and helpers without a real back-end: the values it
 * starts with, choosing an entry of the back-end table, time conversion and file sizes. The table
 * and the current selection are globals, so a test that fills an entry empties it again
 * afterwards.
 */
#include "audio/KestrovanAudioApi.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {
int g_loads = 0;
void CountingLoad() { ++g_loads; }
} // namespace

TEST(AudioFrontEnd, StartsWithNoBackEndAndCallableSlots)
{
    EXPECT_EQ(CurrentAudioAPIIndex, -1);
    EXPECT_EQ(AudioAPICount, 0);
    EXPECT_EQ(PlayerState, psPlaying);
    EXPECT_EQ(SongFileType, sftStream);
    for (TAudioProcedure* slot : AudioProcedureSlots) {
        ASSERT_NE(*slot, nullptr);
        (*slot)();  // an unfilled slot does nothing
    }
    EXPECT_EQ(OutputSamplingRate, 44100);
}

TEST(AudioFrontEnd, SelectAudioAPI)
{
    // Entry 0 is refused because nothing is registered there. A refused choice must leave the
    // current index and entry as they were.
    EXPECT_FALSE(SelectAudioAPI(0));
    EXPECT_FALSE(SelectAudioAPI(-1));
    EXPECT_FALSE(SelectAudioAPI(10));
    EXPECT_EQ(CurrentAudioAPIIndex, -1);
    EXPECT_EQ(CurrentAudioAPI.LoadProcedure, nullptr);

    AudioAPIsToLoad[3] = {CountingLoad, "dev", "name", "1.0", "lib.so"};
    ASSERT_TRUE(SelectAudioAPI(3));
    EXPECT_EQ(CurrentAudioAPIIndex, 3);
    EXPECT_EQ(CurrentAudioAPI.APIName, "name");
    EXPECT_EQ(CurrentAudioAPI.APIDLL, "lib.so");
    EXPECT_EQ(g_loads, 0);  // selecting does not load
    CurrentAudioAPI.LoadProcedure();
    EXPECT_EQ(g_loads, 1);
    AudioAPIsToLoad[3] = {};
}

TEST(AudioFrontEnd, TimeHelpers)
{
    const struct {
        std::int64_t total;
        int h, m, s;
    } cases[] = {{0, 0, 0, 0}, {59, 0, 0, 59}, {3725, 1, 2, 5}, {90000, 25, 0, 0}, {8589934592LL, 2386092, 56, 32}};
    // Hours do not wrap at a day, so 90000 seconds are 25 hours. 8589934592 needs more than 32
    // bits.
    for (const auto& c : cases) {
        // The outputs start at -1 so that one left unwritten cannot pass for a zero.
        int h = -1, m = -1, s = -1;
        SecondsToHMS(h, m, s, c.total);
        EXPECT_EQ(h, c.h) << c.total;
        EXPECT_EQ(m, c.m) << c.total;
        EXPECT_EQ(s, c.s) << c.total;
    }
    std::int64_t total = 0;
    HMSToSeconds(1, 2, 5, total);
    EXPECT_EQ(total, 3725);
    HMSToSeconds(0, 0, -5, total);
    EXPECT_EQ(total, -5);
}

TEST(AudioFrontEnd, GetFileSizeByName)
{
    TempDir dir;
    EXPECT_EQ(GetFileSizeByName(dir.file("missing.mp3")), -1);
    EXPECT_EQ(GetFileSizeByName(dir.write("empty.mp3", "")), 0);
    EXPECT_EQ(GetFileSizeByName(dir.write("five.mp3", "12345")), 5);
    EXPECT_EQ(GetFileSizeByName(dir.write("star*.mp3", "1")), 1);  // the literal name, no wildcard
    EXPECT_EQ(GetFileSizeByName(dir.file("st*.mp3")), -1);
    // Sizes past 4 GiB stay whole.
    const std::string big = dir.file("big.wav");
    // truncate only sets the length, so on a file system with sparse files the 5 GiB take almost
    // no disk space.
    ASSERT_EQ(RunShell("truncate -s 5G '" + big + "'"), 0);
    EXPECT_EQ(GetFileSizeByName(big), 5LL * 1024 * 1024 * 1024);
}
