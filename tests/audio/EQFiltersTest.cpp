/*
 * Checks the ten-band equalizer from slider positions through filter coefficients to filtered
 * 16-bit samples. SetSliders puts positions into the shared settings, has the coefficients derived
 * from them and empties the filter histories; a test then reads the coefficients or runs samples
 * through a filter. Generated sines and their RMS levels give the gain in decibels, and the
 * frame-by-frame filter serves as the reference for the faster block filter. Settings and
 * histories are global, so the fixture returns to flat and disabled after each test.
 */
#include "audio/EQFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The equalizer is enabled first because BassApplyEQSettings leaves the coefficients alone while
// it is off. Clearing the histories keeps samples from an earlier run out of the next result.
void SetSliders(int preamp, std::array<int, EQBandCount> bands)
{
    EQEnabled = true;
    EQPreampPosition = preamp;
    EQBandPositions = bands;
    BassApplyEQSettings();
    ClearEQHistory();
}

constexpr std::array<int, EQBandCount> Flat = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50};

std::array<int, EQBandCount> OneBand(int band, int position)
{
    auto bands = Flat;
    bands[band] = position;
    return bands;
}

// Returns interleaved samples at 44100 Hz, the same on both sides, so the vector is twice as long
// as the frame count. The amplitude must stay within the 16-bit range, as nothing is clipped here.
std::vector<std::int16_t> StereoSine(double frequency, double amplitude, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[i * 2] = out[i * 2 + 1] =
            static_cast<std::int16_t>(std::lrint(amplitude * std::sin(2 * std::numbers::pi * frequency * i / 44100)));
    return out;
}

// The start is counted in frames, not samples, and must lie before the end; otherwise nothing is
// summed and the division has no valid result.
double Rms(const std::vector<std::int16_t>& frames, int channel, std::size_t from)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from; i < frames.size() / 2; ++i, ++n)
        sum += double(frames[i * 2 + channel]) * frames[i * 2 + channel];
    return std::sqrt(sum / n);
}

class EQFiltersTest : public testing::Test {
protected:
    void TearDown() override
    {
        // SetSliders switches the equalizer on, so switching it off has to come afterwards.
        SetSliders(50, Flat);
        EQEnabled = false;
    }
};

TEST_F(EQFiltersTest, BandCoefficients)
{
    // In the table Alpha2 is (1 - Beta2) / 2 and Gamma2 is (1 + Beta2) * cos(2 * pi * f / 44100).
    // For 1000 Hz, (1 - 0.903237697802) / 2 gives 0.048381151099. The cosine is negative above a
    // quarter of the sampling rate, 11025 Hz, hence the sign at 16000.
    struct Expected {
        double Frequency, Alpha2, Beta2, Gamma2;
    } table[] = {
        {31, 0.001574925683, 0.996850148634, 1.996830671694},
        {62, 0.003144890689, 0.993710218623, 1.993632433749},
        {125, 0.006320245148, 0.987359509704, 1.987044345020},
        {250, 0.012560605966, 0.974878788068, 1.973626145668},
        {500, 0.024805725069, 0.950388549862, 1.945441685109},
        {1000, 0.048381151099, 0.903237697802, 1.883953090023},
        {2000, 0.092082269686, 0.815835460628, 1.742612308482},
        {4000, 0.167186439418, 0.665627121165, 1.402379891330},
        {8000, 0.277656104216, 0.444687791567, 0.603547205760},
        {16000, 0.381052114529, 0.237895770943, -0.805791502312},
    };
    SetSliders(50, Flat);
    auto c = CurrentEQCoefficients();
    for (int i = 0; i < EQBandCount; ++i) {
        SCOPED_TRACE(table[i].Frequency);
        EXPECT_EQ(c.Bands[i].Frequency, table[i].Frequency);
        EXPECT_EQ(c.Bands[i].Bandwidth, 1.4);
        EXPECT_NEAR(c.Bands[i].Alpha2, table[i].Alpha2, 1e-9);
        EXPECT_NEAR(c.Bands[i].Beta2, table[i].Beta2, 1e-9);
        EXPECT_NEAR(c.Bands[i].Gamma2, table[i].Gamma2, 1e-9);
    }
}

TEST_F(EQFiltersTest, SliderToGainAndPreamplifier)
{
    // A position becomes (position - 50) / 50, so 75 gives 0.5. A band's gain is that value times
    // 0.999 above the centre but only times 0.2 below it: 0.4995 for 75, -0.1 for 25. The output
    // scale is 0.9999 times 1 + 4v above the centre and 1 + 0.8v below, so 75 gives 0.9999 * 3.
    struct Case {
        int Position;
        double Value, GainFactor, OutputScale;
    } table[] = {
        {0, -1.0, -0.2, 0.19998}, {25, -0.5, -0.1, 0.59994}, {50, 0.0, 0.0, 0.9999},
        {75, 0.5, 0.4995, 2.99970}, {100, 1.0, 0.999, 4.9995},
        // Out of the sliders' range, as a damaged settings file can give them: held at the ends.
        {500, 1.0, 0.999, 4.9995}, {-300, -1.0, -0.2, 0.19998},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.Position);
        SetSliders(c.Position, OneBand(3, c.Position));
        // Entry 0 is the pre-amplifier and the bands follow from entry 1, so band 3 is read at
        // entry 4, while entry 1, the untouched band 0, stays zero.
        EXPECT_DOUBLE_EQ(EQValues[0], c.Value);
        EXPECT_DOUBLE_EQ(EQValues[4], c.Value);
        EXPECT_DOUBLE_EQ(EQValues[1], 0.0);
        auto k = CurrentEQCoefficients();
        EXPECT_NEAR(k.Bands[3].GainFactor, c.GainFactor, 1e-12);
        EXPECT_NEAR(k.OutputScale, c.OutputScale, 1e-12);
    }
}

TEST_F(EQFiltersTest, CombinedCoefficientsAverageOverTheRaisedBandsPlusOne)
{
    SetSliders(50, Flat);
    auto flat = CurrentEQCoefficients();
    EXPECT_EQ(flat.CombinedAlpha2, 0.0);
    EXPECT_EQ(flat.CombinedBeta2, 0.0);
    EXPECT_EQ(flat.CombinedGamma2, 0.0);

    SetSliders(50, OneBand(5, 100));
    auto one = CurrentEQCoefficients();
    // With one band raised the divisor is 2. For band 5, Alpha2 becomes 0.048381 * 0.999 / 2,
    // about 0.024166.
    EXPECT_NEAR(one.CombinedAlpha2, one.Bands[5].Alpha2 * 0.999 / 2, 1e-15);
    EXPECT_NEAR(one.CombinedBeta2, one.Bands[5].Beta2 * 0.999 / 2, 1e-15);
    EXPECT_NEAR(one.CombinedGamma2, one.Bands[5].Gamma2 * 0.999 / 2, 1e-15);
    // As written: input, the combined section on the histories, the output scale, clipped.
    double expected = (1000 + one.CombinedAlpha2 * (1000 - 10) + one.CombinedGamma2 * 20 - one.CombinedBeta2 * 30) * 0.9999;
    // The three history values differ from each other, so mixing up two arguments would change the
    // result.
    EXPECT_NEAR(FilterSampleCombined(1000, 10, 20, 30), expected, 1e-9);
}

TEST_F(EQFiltersTest, DisabledLeavesTheCoefficients)
{
    SetSliders(50, OneBand(2, 80));
    auto before = CurrentEQCoefficients();
    // Applied, the new positions would give a gain of -0.2 and a scale of 0.19998. Since the
    // equalizer is off, the 0.5994 from position 80 and the scale 0.9999 must remain.
    EQEnabled = false;
    EQPreampPosition = 0;
    EQBandPositions = OneBand(2, 0);
    BassApplyEQSettings();
    auto after = CurrentEQCoefficients();
    EXPECT_EQ(after.Bands[2].GainFactor, before.Bands[2].GainFactor);
    EXPECT_EQ(after.OutputScale, before.OutputScale);
}

// Results are cut toward zero, not rounded: 32767 * 0.9999 is 32763.7 and gives 32763, and -1
// gives 0. With the pre-amplifier at the top, 10000 * 4.9995 exceeds 16 bits and is held at 32767.
TEST_F(EQFiltersTest, FlatAndPreamplifierSampleVectors)
{
    struct Case {
        int Preamp;
        std::int16_t In, Out;
    } table[] = {
        {50, 10000, 9999}, {50, -1, 0}, {50, 1, 0}, {50, 32767, 32763}, {50, -32768, -32764},
        {100, 10000, 32767}, {100, -10000, -32768}, {100, 1000, 4999}, {0, 10000, 1999}, {0, -10000, -1999},
    };
    for (const Case& c : table) {
        SetSliders(c.Preamp, Flat);
        std::int16_t block[] = {c.In, c.In, c.In, c.In};
        // The length counts frames: two frames are four samples here, but only two in the mono
        // block below.
        EQFilterStereoBlock(block, 2);
        for (std::int16_t v : block)
            EXPECT_EQ(v, c.Out) << "preamp " << c.Preamp << " in " << c.In;
        std::int16_t mono[] = {c.In, c.In};
        EQFilterMonoBlock(mono, 2);
        EXPECT_EQ(mono[1], c.Out) << "mono, preamp " << c.Preamp << " in " << c.In;
    }
}

TEST_F(EQFiltersTest, LowestBandAndPreamplifierAtTopStayStable)
{
    SetSliders(100, OneBand(0, 100));
    auto frames = StereoSine(31, 1000, 44100 * 10);
    EQFilterStereoBlock(frames.data(), frames.size() / 2);
    int peak = 0;
    for (std::int16_t v : frames)
        peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32767);
    // About twice the input (the band at the top) times the pre-amplifier's 4.9995.
    EXPECT_NEAR(peak, 1000 * 2 * 4.9995, 1000);
    // And silence after the sine stays silence: nothing rings on by itself.
    std::vector<std::int16_t> quiet(44100 * 2 * 3, 0);
    // The histories are deliberately not cleared, so the filter starts this silence still ringing
    // from the sine.
    EQFilterStereoBlock(quiet.data(), quiet.size() / 2);
    // The last 44100 samples are 22050 frames, the final half second of three, and must be exactly
    // zero.
    EXPECT_EQ(Rms({quiet.end() - 44100, quiet.end()}, 0, 0), 0.0);
}

TEST_F(EQFiltersTest, EachBandRaisesItsOwnCentreBySixDecibels)
{
    for (int band = 0; band < EQBandCount; ++band) {
        double centre = EQCentreFrequencies[band];
        // The two highest bands are tested two octaves below instead, because 8000 * 4 would lie
        // above half the sampling rate, 22050 Hz.
        double away = band < 8 ? centre * 4 : centre / 4;  // two octaves
        SCOPED_TRACE(centre);
        for (double f : {centre, away}) {
            SetSliders(50, OneBand(band, 100));
            auto frames = StereoSine(f, 4000, 44100 * 2);
            auto in = frames;
            EQFilterStereoBlock(frames.data(), frames.size() / 2);
            std::size_t settle = 44100;  // past the lowest band's rise time
            for (int channel = 0; channel < 2; ++channel) {
                // Both levels are taken over the second half of the two seconds. A gain factor of
                // 0.999 adds nearly the whole input once more, and 20 * log10(1.999) is about 6.02
                // dB.
                double gainDb = 20 * std::log10(Rms(frames, channel, settle) / Rms(in, channel, settle));
                if (f == centre)
                    EXPECT_NEAR(gainDb, 6.0, 0.5) << "channel " << channel;
                else
                    EXPECT_LT(gainDb, 3.0) << "two octaves away, channel " << channel;
            }
        }
    }
}

TEST_F(EQFiltersTest, ChannelsKeepTheirOwnHistories)
{
    SetSliders(50, OneBand(4, 100));
    auto frames = StereoSine(500, 6000, 4410);
    for (std::size_t i = 0; i < frames.size(); i += 2)
        frames[i + 1] = 0;  // right silent
    // Left and right are interleaved in one block, so a history shared between them would leak the
    // left sine into the silent right side.
    EQFilterStereoBlock(frames.data(), frames.size() / 2);
    for (std::size_t i = 1; i < frames.size(); i += 2)
        ASSERT_EQ(frames[i], 0) << i;
}

TEST_F(EQFiltersTest, BlockFilterMatchesFrameByFrame)
{
    SetSliders(70, {90, 20, 75, 50, 0, 100, 35, 60, 85, 10});
    auto noise = StereoSine(1234, 9000, 1001);
    // Adds a repeatable disturbance from -2000 to 2000; with the sine's 9000 the sum stays far
    // from the 16-bit limits.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::int16_t>(noise[i] + int((i * 7919) % 4001) - 2000);
    auto block = noise;
    EQFilterStereoBlock(block.data(), 1001);  // odd: the last frame goes alone
    // The reference run has to start from the same empty histories as the block run, or the first
    // frames would differ.
    ClearEQHistory();
    for (std::size_t i = 0; i < 1001; ++i) {
        // The filter overwrites the two samples it is given, so the noise itself becomes the
        // reference output.
        FilterFrame10Band(noise[i * 2], noise[i * 2 + 1]);
        ASSERT_NEAR(block[i * 2], noise[i * 2], 1) << i;
        ASSERT_NEAR(block[i * 2 + 1], noise[i * 2 + 1], 1) << i;
    }
}

// Twenty seconds of a 20 Hz to 20 kHz sweep under noise, different on each side, with every
// band moved: the block filter stays within one step of the frame-by-frame filter throughout.
TEST_F(EQFiltersTest, BlockFilterMatchesFrameByFrameOnALongSweep)
{
    constexpr std::size_t Frames = 44100 * 20;
    std::vector<std::int16_t> signal(Frames * 2);
    // The fixed seed makes each run filter the same signal, so a failing frame can be found again.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 2500);
    double phase = 0;
    for (std::size_t i = 0; i < Frames; ++i) {
        // The phase is accumulated rather than computed from the time, so the sine stays
        // continuous while its frequency rises from 20 Hz by a factor of 1000; halfway it is about
        // 632 Hz.
        phase += 2 * std::numbers::pi * 20 * std::pow(1000.0, double(i) / Frames) / 44100;
        // Values are clamped before the conversion because the noise has no upper bound and would
        // otherwise leave the 16-bit range.
        auto sample = [](double v) { return static_cast<std::int16_t>(std::lrint(std::clamp(v, -32768.0, 32767.0))); };
        signal[i * 2] = sample(9000 * std::sin(phase) + noise(random));
        signal[i * 2 + 1] = sample(3 * noise(random));
    }
    struct Setting {
        int Preamp;
        std::array<int, EQBandCount> Bands;
    } settings[] = {
        {60, {80, 70, 60, 40, 30, 45, 55, 65, 75, 85}},
        {100, {100, 0, 100, 0, 100, 0, 100, 0, 100, 0}},
        {20, {0, 100, 0, 100, 0, 100, 0, 100, 0, 100}},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.Preamp);
        SetSliders(setting.Preamp, setting.Bands);
        auto block = signal;
        // Blocks as the DSP chain hands them, and an odd one.
        for (std::size_t start = 0, size = 2048; start < Frames; start += size, size = size == 2048 ? 777 : 2048)
            EQFilterStereoBlock(block.data() + start * 2, std::min(size, Frames - start));
        ClearEQHistory();
        auto frames = signal;
        for (std::size_t i = 0; i < Frames; ++i) {
            FilterFrame10Band(frames[i * 2], frames[i * 2 + 1]);
            ASSERT_NEAR(block[i * 2], frames[i * 2], 1) << i;
            ASSERT_NEAR(block[i * 2 + 1], frames[i * 2 + 1], 1) << i;
        }
    }
}

}  // namespace
