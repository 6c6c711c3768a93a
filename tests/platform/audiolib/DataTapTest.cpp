// What the data fetches show: the audible frames, their spectrum and their level.
#include "AudioFixtures.h"

#include <cmath>

namespace {

class DataTapTest : public ManualOutputTest {
protected:
    // Every call writes the same file name, so a test that plays several sounds frees the earlier
    // stream first. A failed play is noted without ending the test, since ASSERT cannot be used in
    // a function that returns a value.
    HSTREAM Play(int rate, int channels, const std::vector<std::int16_t>& samples)
    {
        HSTREAM handle = BASS_StreamCreateFile(FALSE, WriteWav(dir, "tap.wav", rate, channels, samples).c_str(), 0, 0, 0);
        EXPECT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
        return handle;
    }
    TempDir dir;
};

TEST_F(DataTapTest, SpectrumOfASineOnABinCentre)
{
    // Bin 32 of a 1024-point transform at 44100 Hz.
    const double frequency = 32 * 44100.0 / 1024;
    // With the right side silent, the mix of both sides has half the amplitude, hence 0.5.
    struct Case {
        bool RightToo;
        double Expected;  // left and right are mixed
    } cases[] = {{true, 1.0}, {false, 0.5}};
    for (const Case& c : cases) {
        // 1378.125 Hz makes exactly 32 cycles in 1024 samples, so the energy does not leak into
        // distant bins.
        auto samples = Sine(4096, 2, frequency, 44100, 32767);
        if (!c.RightToo)
            for (std::size_t i = 1; i < samples.size(); i += 2)
                samples[i] = 0;
        HSTREAM handle = Play(44100, 2, samples);
        // Enough to fill the 1024-frame window with sound, yet short of the end at 4096.
        Advance(3000);
        float fft[512];
        // The return value counts bytes: 512 floats of 4 bytes.
        ASSERT_EQ(BASS_ChannelGetData(handle, fft, BASS_DATA_FFT1024), 2048u);
        EXPECT_NEAR(fft[32], c.Expected, 0.01);
        EXPECT_NEAR(fft[31], c.Expected / 2, 0.01);  // the Hann window's neighbours
        for (int k = 0; k < 512; ++k) {
            if (std::abs(k - 32) > 2) {
                ASSERT_LT(fft[k], 0.001) << k;
            }
        }
        BASS_StreamFree(handle);
    }
}

TEST_F(DataTapTest, SampleDataIsTheLastAudibleFrames)
{
    // Each left value is its own frame number and the right its negative, so a fetched pair tells
    // which frame it came from.
    std::vector<std::int16_t> ramp(8000 * 2);
    for (int i = 0; i < 8000; ++i) {
        ramp[i * 2] = static_cast<std::int16_t>(i);
        ramp[i * 2 + 1] = static_cast<std::int16_t>(-i);
    }
    HSTREAM handle = Play(44100, 2, ramp);
    std::int16_t wave[1024];
    Advance(300);  // fewer frames played than asked for: zeros before them
    ASSERT_EQ(BASS_ChannelGetData(handle, wave, 2048), 2048u);
    EXPECT_EQ(wave[0], 0);
    // 212 frames of zeros come first. Frame 0 is zero as well, so frame 1, at index 426, is the
    // first that can be told from the padding.
    EXPECT_EQ(wave[(512 - 300) * 2 + 2], 1);
    EXPECT_EQ(wave[1022], 299);
    EXPECT_EQ(wave[1023], -299);
    // 5300 frames have now been played, so the window holds frames 4788 to 5299.
    Advance(5000);
    BASS_ChannelGetData(handle, wave, 2048);
    for (int i = 0; i < 512; ++i) {
        ASSERT_EQ(wave[i * 2], 5300 - 512 + i) << i;
        ASSERT_EQ(wave[i * 2 + 1], -(5300 - 512 + i)) << i;
    }
}

TEST_F(DataTapTest, MonoShowsOnBothSides)
{
    HSTREAM handle = Play(44100, 1, std::vector<std::int16_t>(2000, 1234));
    Advance(1000);
    std::int16_t wave[1024];
    BASS_ChannelGetData(handle, wave, 2048);
    EXPECT_EQ(wave[1022], 1234);
    EXPECT_EQ(wave[1023], 1234);
}

TEST_F(DataTapTest, LevelIsThePeakOfTheLast20Milliseconds)
{
    // 10 ms at full scale, then a quiet half second: left 16384, right 8192.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 441; ++i)
        samples.insert(samples.end(), {32767, -32768});
    // The peak falls on every second frame only; the others are quieter and must not lower the
    // level.
    for (int i = 0; i < 22050; ++i)
        samples.insert(samples.end(), {static_cast<std::int16_t>(i % 2 ? 16384 : -100), static_cast<std::int16_t>(i % 2 ? 8192 : 0)});
    HSTREAM handle = Play(44100, 2, samples);
    // 20 ms are 882 frames. After 1241 frames the window starts at 359 and still covers the end of
    // the loud part, which stops at 441.
    Advance(441 + 800);
    // The right level is in the high word, the left in the low one, each as the peak over 256:
    // 32768 gives 128 and 32767 gives 127.
    EXPECT_EQ(BASS_ChannelGetLevel(handle), (128u << 16) | 127u);
    // The window now starts at frame 459. 16384 gives 64 on the left and 8192 gives 32 on the
    // right.
    Advance(100);  // the loud frames are now 20 ms and more ago
    EXPECT_EQ(BASS_ChannelGetLevel(handle), (32u << 16) | 64u);
    // The sound has 22491 frames and 23391 have been asked for: the last 900 are silence, more
    // than the window's 882.
    Advance(22050);  // past the end: silence
    EXPECT_EQ(BASS_ChannelGetLevel(handle), 0u);
}

TEST_F(DataTapTest, FetchesFromAnInvalidHandleFail)
{
    float fft[512];
    std::int16_t wave[1024];
    EXPECT_EQ(BASS_ChannelGetData(0x4242, fft, BASS_DATA_FFT1024), DWORD(-1));
    EXPECT_EQ(BASS_ChannelGetData(0x4242, wave, 2048), DWORD(-1));
    EXPECT_EQ(BASS_ChannelGetLevel(0x4242), DWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_HANDLE));
}

}  // namespace
