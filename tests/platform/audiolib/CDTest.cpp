// CD tracks read from a cue/bin disc image, and the recording's "CD Audio" input.
#include "AudioFixtures.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// One sector is 1/75 s: 44100 / 75 frames.
constexpr int SectorFrames = 588;

// Frame i of the disc: left i mod 30000, right its negative.
std::int16_t DiscSample(int frame, int side)
{
    // The modulus keeps the value inside 16 bits, so its negation fits too. Frame 44100, the first
    // of track 2, gives 14100.
    auto v = static_cast<std::int16_t>(frame % 30000);
    return side == 0 ? v : static_cast<std::int16_t>(-v);
}

// Two audio tracks of one second (75 sectors) each.
std::string WriteDisc(const TempDir& dir)
{
    std::string bin;
    for (int f = 0; f < 150 * SectorFrames; ++f)
        for (int side = 0; side < 2; ++side) {
            auto v = static_cast<std::uint16_t>(DiscSample(f, side));
            bin += static_cast<char>(v & 0xFF);
            bin += static_cast<char>(v >> 8);
        }
    dir.write("disc.bin", bin);
    // Index times are minutes:seconds:sectors, so 00:01:00 is sector 75, frame 44100 of the image.
    return dir.write("disc.cue", "FILE \"disc.bin\" BINARY\n"
                                 "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                 "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n");
}

// Atomic because the test polls it while the recording callback may be adding to it from another
// thread.
std::atomic<int> RecordedBytes {0};

BOOL Record(void*, DWORD length, DWORD)
{
    RecordedBytes += static_cast<int>(length);
    return TRUE;
}

class CDTest : public ManualOutputTest {
protected:
    void TearDown() override
    {
        // The recorder and the CD go first, while the library and its sink are still up; the base
        // class then takes those down.
        BASS_RecordFree();
        BASS_CDFree();
        ManualOutputTest::TearDown();
    }
    TempDir dir;
};

TEST_F(CDTest, TracksOfADiscImagePlayDigitallyThroughTheMixer)
{
    ASSERT_TRUE(BASS_CDInit(WriteDisc(dir).c_str(), BASS_DEVICE_NOVOL));
    EXPECT_TRUE(BASS_CDInDrive());
    EXPECT_EQ(BASS_CDGetTrackLength(1), 1000u);
    EXPECT_EQ(BASS_CDGetTrackLength(2), 1000u);
    // One past the last track: the length call signals failure with -1 and leaves the reason in
    // the error code.
    EXPECT_EQ(BASS_CDGetTrackLength(3), DWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_CDTRACK));
    const char* id = BASS_CDGetID(BASS_CDID_CDDB);
    ASSERT_NE(id, nullptr);
    // Digits of the start seconds 2 and 3, 2 s long, 2 tracks; then the offsets and the length.
    EXPECT_STREQ(id, "05000202 2 150 225 4");

    ASSERT_TRUE(BASS_CDPlay(2, FALSE, FALSE));
    // Track 2 must start exactly at its first frame, with no frame of track 1 before it and no
    // change of gain.
    auto out = Advance(1000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(out[i * 2], DiscSample(75 * SectorFrames + i, 0)) << i;
        ASSERT_EQ(out[i * 2 + 1], DiscSample(75 * SectorFrames + i, 1)) << i;
    }
    // 1000 frames are 22.67 ms, rounded down. The position counts from the start of the track, not
    // of the disc.
    EXPECT_EQ(BASS_ChannelGetPosition(BASS_CD_CHANNEL), 22u);  // ms
    // 500 ms is frame 22050 of the track.
    ASSERT_TRUE(BASS_ChannelSetPosition(BASS_CD_CHANNEL, 500));
    out = Advance(1);
    EXPECT_EQ(out[0], DiscSample(75 * SectorFrames + 22050, 0));

    ASSERT_TRUE(BASS_ChannelPause(BASS_CD_CHANNEL));
    EXPECT_EQ(BASS_ChannelIsActive(BASS_CD_CHANNEL), DWORD(BASS_ACTIVE_PAUSED));
    ASSERT_TRUE(BASS_ChannelResume(BASS_CD_CHANNEL));
    EXPECT_FALSE(BASS_ChannelResume(BASS_CD_CHANNEL));  // not paused any more
    // Volume 50 halves the sound; -1 and -101 leave the rate and the pan as they are. The next
    // frame holds 66151 mod 30000 = 6151, half of which is 3075.5, so the tolerance accepts
    // rounding either way.
    ASSERT_TRUE(BASS_ChannelSetAttributes(BASS_CD_CHANNEL, -1, 50, -101));
    out = Advance(1);
    EXPECT_NEAR(out[0], DiscSample(75 * SectorFrames + 22051, 0) / 2.0, 0.5);
    // Two frames were taken since the seek, so 22048 remain and this request runs past the track's
    // end. The position then rests at the full length.
    Advance(22050);
    EXPECT_EQ(BASS_ChannelIsActive(BASS_CD_CHANNEL), DWORD(BASS_ACTIVE_STOPPED));
    EXPECT_EQ(BASS_ChannelGetPosition(BASS_CD_CHANNEL), 1000u);
}

TEST_F(CDTest, NoDriveInitialisesAndFailsWhenATrackIsPlayed)
{
    // Opening a missing drive succeeds; the failure shows only when a disc is needed, as
    // BASS_ERROR_NOCD.
    ASSERT_TRUE(BASS_CDInit(dir.file("no-such-drive").c_str(), BASS_DEVICE_NOVOL));
    EXPECT_FALSE(BASS_CDInDrive());
    EXPECT_EQ(BASS_CDGetTrackLength(1), DWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_NOCD));
    EXPECT_EQ(BASS_CDGetID(BASS_CDID_CDDB), nullptr);
    EXPECT_FALSE(BASS_CDPlay(1, FALSE, FALSE));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_NOCD));
    EXPECT_EQ(BASS_ChannelIsActive(BASS_CD_CHANNEL), DWORD(BASS_ACTIVE_STOPPED));
    // A pause needs a playing channel, and the refused play left it stopped.
    EXPECT_FALSE(BASS_ChannelPause(BASS_CD_CHANNEL));
}

TEST_F(CDTest, TheRecordingCarriesTheCDsSoundOnItsCDAudioInput)
{
    ASSERT_TRUE(BASS_CDInit(WriteDisc(dir).c_str(), 0));
    ASSERT_TRUE(BASS_RecordInit(-1));
    EXPECT_STREQ(BASS_RecordGetInputName(0), "CD Audio");
    EXPECT_EQ(BASS_RecordGetInputName(1), nullptr);
    ASSERT_TRUE(BASS_RecordSetInput(0, BASS_INPUT_ON));
    // The counter is global, so it is cleared before the callback can run.
    RecordedBytes = 0;
    ASSERT_TRUE(BASS_RecordStart(44100, 0, Record, 0));
    EXPECT_EQ(BASS_ChannelIsActive(BASS_RECORD_CHANNEL), DWORD(BASS_ACTIVE_PLAYING));

    Advance(1000);  // no CD playing: the input carries silence
    EXPECT_EQ(BASS_ChannelGetLevel(BASS_RECORD_CHANNEL), 0u);
    ASSERT_TRUE(BASS_CDPlay(1, FALSE, FALSE));
    Advance(2000);
    std::int16_t wave[1024];
    // 2048 bytes are the latest 512 stereo frames. The last pair, at 1022 and 1023, is therefore
    // frame 1999 of the 2000 played.
    ASSERT_EQ(BASS_ChannelGetData(BASS_RECORD_CHANNEL, wave, 2048), 2048u);
    EXPECT_EQ(wave[1022], DiscSample(1999, 0));
    EXPECT_EQ(wave[1023], DiscSample(1999, 1));
    EXPECT_NE(BASS_ChannelGetLevel(BASS_RECORD_CHANNEL), 0u);

    // The data may be handed over after the mixing call has returned, so the test waits for all
    // 8000 bytes, but for 5 seconds at most.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (RecordedBytes < 2000 * 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(RecordedBytes, 2000 * 4);  // the silence before the CD played is not handed over
}

}  // namespace
