#pragma once
// The 10-band equalizer with its pre-amplifier: ten second-order band filters at fixed centre
// frequencies, the slider positions turned into band gains and an output scale, and the
// per-sample filters. Each band keeps its own output history per channel, so a raised band
// cannot feed back through the others. The coefficients are written on the GUI thread and read
// on the mixing thread; a lock of the filter bank guards them.
#include "audio/KestrovanAudioApi.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

struct EQBandRecord {
    double Frequency;  // Hz
    double Bandwidth;  // octaves
    double GainFactor;
    double Alpha2;
    double Beta2;
    double Gamma2;
};

inline constexpr std::array<double, EQBandCount> EQCentreFrequencies = {31,   62,   125,  250,  500,
                                                                        1000, 2000, 4000, 8000, 16000};
inline constexpr int EQHistorySize = 64;  // entries kept; the filters use the newest four
inline constexpr int EQHistoryLength = 4;

// A copy of the coefficients, for the tests and the equalizer's curve.
struct EQCoefficients {
    std::array<EQBandRecord, EQBandCount> Bands;
    double CombinedAlpha2;
    double CombinedBeta2;
    double CombinedGamma2;
    double OutputScale;
};
EQCoefficients CurrentEQCoefficients();

// Copies the frequencies and computes every band with gain 14.0 and bandwidth 1.4.
void InitEQBands(int Channels, const std::array<double, EQBandCount>& Frequencies);
// Recomputes band Index at its own frequency.
void SetEQBand(int Index, int Channels, double Bandwidth, double Gain);
// The gain-weighted mean of the band coefficients, and OutputScale := 0.9999 * Preamp.
void CalcCombinedCoefficients(double Preamp);
void ClearEQHistory();
// -32768 at or below it, 32767 at or above it, else v; written without branches.
inline double ClipSample(double v)
{
    return std::max(-32768.0, std::min(v, 32767.0));
}

// One section with the combined coefficients, on inputs x[n], x[n-2] and outputs y[n-1], y[n-2].
double FilterSampleCombined(double X0, double X2, double Y1, double Y2);
// The ten bands on channel Channel (0 left, 1 right), each with its own output history, which
// the call advances; x[n] and x[n-2] are the channel's inputs.
double FilterSample10Band(int Channel, double X0, double X2);
// Filters one frame through the ten bands of each channel: shifts the input history, filters,
// shifts the output history; the results are truncated toward zero.
void FilterFrame10Band(std::int16_t& Left, std::int16_t& Right);

// The DSP callbacks' work, under the lock once per block. Stereo: 16-bit frames, each channel
// through its own bands. Mono: each sample is the input of both channels and takes the left
// result.
void EQFilterStereoBlock(std::int16_t* Frames, std::size_t Count);
void EQFilterMonoBlock(std::int16_t* Samples, std::size_t Count);

// Recomputes the bands and the pre-amplifier from EQPreampPosition and EQBandPositions into
// EQValues, only while EQEnabled (behind AudioApplyEQSettings).
void BassApplyEQSettings();
