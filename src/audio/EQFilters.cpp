#include "audio/EQFilters.h"

#include <cmath>
#include <mutex>
#include <numbers>

namespace {

using TSamplePair = std::array<double, 2>;  // left, right

struct TFilterBank {
    std::array<EQBandRecord, EQBandCount> Bands {};
    double CombinedAlpha2 = 0, CombinedBeta2 = 0, CombinedGamma2 = 0;
    double OutputScale = 0;
    int Channels = 2;
    std::array<TSamplePair, EQHistorySize> X {}, Y {};
    // Per band and channel: y[n-1], y[n-2].
    std::array<std::array<TSamplePair, 2>, EQBandCount> BandY {};
};

std::mutex BankLock;
TFilterBank Bank;

void ComputeBand(EQBandRecord& band, double Bandwidth, double Gain)
{
    const double Fs = OutputSamplingRate;
    band.Bandwidth = Bandwidth;
    band.GainFactor = Gain > 0 ? Gain * 0.999 / 14 : Gain * 0.2 / 14;
    double w0 = 2 * std::numbers::pi * band.Frequency / Fs;
    double q = (std::sqrt(4 * Bandwidth * Bandwidth + 1) + 1) / (2 * Bandwidth);
    double theta = w0 / q;
    double t = std::sin(theta) / (std::cos(theta) - std::cos(w0));
    double beta = (t - 1) / ((t + 1) * 2);
    double gamma = (0.5 + beta) * std::cos(w0);
    double alpha = (0.5 - beta) / 2;
    band.Alpha2 = 2 * alpha;
    band.Beta2 = 2 * beta;
    band.Gamma2 = 2 * gamma;
}

void CombineLocked(double Preamp)
{
    int n = 1;
    double a = 0, b = 0, g = 0;
    for (const EQBandRecord& band : Bank.Bands) {
        if (band.GainFactor != 0)
            ++n;
        a += band.Alpha2 * band.GainFactor;
        b += band.Beta2 * band.GainFactor;
        g += band.Gamma2 * band.GainFactor;
    }
    Bank.CombinedAlpha2 = a / n;
    Bank.CombinedBeta2 = b / n;
    Bank.CombinedGamma2 = g / n;
    Bank.OutputScale = 0.9999 * Preamp;
}

template <typename T>
void Shift(std::array<T, EQHistorySize>& history, const T& newest)
{
    for (int i = 0; i < EQHistoryLength - 1; ++i)
        history[i] = history[i + 1];
    history[EQHistoryLength - 1] = newest;
}

double Filter10BandLocked(int Channel, double X0, double X2)
{
    double acc = X0;
    for (int i = 0; i < EQBandCount; ++i) {
        const EQBandRecord& band = Bank.Bands[i];
        TSamplePair& y = Bank.BandY[i][Channel];
        double out = band.Alpha2 * (X0 - X2) + band.Gamma2 * y[0] - band.Beta2 * y[1];
        y[1] = y[0];
        y[0] = out;
        acc += band.GainFactor * out;
    }
    return ClipSample(acc * Bank.OutputScale);
}

void FilterFrameLocked(std::int16_t& Left, std::int16_t& Right)
{
    auto& X = Bank.X;
    Shift(X, TSamplePair {static_cast<double>(Left), static_cast<double>(Right)});
    TSamplePair y {Filter10BandLocked(0, X[3][0], X[1][0]), Filter10BandLocked(1, X[3][1], X[1][1])};
    Shift(Bank.Y, y);
    Left = static_cast<std::int16_t>(std::trunc(y[0]));
    Right = static_cast<std::int16_t>(std::trunc(y[1]));
}

// The filter bank's start: histories cleared, the ten bands computed for two channels.
const bool Initialised = [] {
    ClearEQHistory();
    InitEQBands(2, EQCentreFrequencies);
    return true;
}();

}  // namespace

EQCoefficients CurrentEQCoefficients()
{
    std::lock_guard lock(BankLock);
    return {Bank.Bands, Bank.CombinedAlpha2, Bank.CombinedBeta2, Bank.CombinedGamma2, Bank.OutputScale};
}

void InitEQBands(int Channels, const std::array<double, EQBandCount>& Frequencies)
{
    std::lock_guard lock(BankLock);
    Bank.Channels = Channels;
    for (int i = 0; i < EQBandCount; ++i) {
        Bank.Bands[i].Frequency = Frequencies[i];
        ComputeBand(Bank.Bands[i], 1.4, 14.0);
    }
}

void SetEQBand(int Index, int Channels, double Bandwidth, double Gain)
{
    if (Index < 0 || Index >= EQBandCount)
        return;
    std::lock_guard lock(BankLock);
    Bank.Channels = Channels;
    ComputeBand(Bank.Bands[Index], Bandwidth, Gain);
}

void CalcCombinedCoefficients(double Preamp)
{
    std::lock_guard lock(BankLock);
    CombineLocked(Preamp);
}

void ClearEQHistory()
{
    std::lock_guard lock(BankLock);
    Bank.X = {};
    Bank.Y = {};
    Bank.BandY = {};
}

double ClipSample(double v)
{
    if (v <= -32768.0)
        return -32768.0;
    if (v >= 32767.0)
        return 32767.0;
    return v;
}

double FilterSampleCombined(double X0, double X2, double Y1, double Y2)
{
    std::lock_guard lock(BankLock);
    double acc = X0 + Bank.CombinedAlpha2 * (X0 - X2) + Bank.CombinedGamma2 * Y1 - Bank.CombinedBeta2 * Y2;
    return ClipSample(acc * Bank.OutputScale);
}

double FilterSample10Band(int Channel, double X0, double X2)
{
    std::lock_guard lock(BankLock);
    return Filter10BandLocked(Channel & 1, X0, X2);
}

void FilterFrame10Band(std::int16_t& Left, std::int16_t& Right)
{
    std::lock_guard lock(BankLock);
    FilterFrameLocked(Left, Right);
}

void EQFilterStereoBlock(std::int16_t* Frames, std::size_t Count)
{
    std::lock_guard lock(BankLock);
    for (std::size_t i = 0; i < Count; ++i)
        FilterFrameLocked(Frames[i * 2], Frames[i * 2 + 1]);
}

void EQFilterMonoBlock(std::int16_t* Samples, std::size_t Count)
{
    std::lock_guard lock(BankLock);
    for (std::size_t i = 0; i < Count; ++i) {
        std::int16_t left = Samples[i], right = Samples[i];
        FilterFrameLocked(left, right);
        Samples[i] = left;
    }
}

void BassApplyEQSettings()
{
    if (!EQEnabled)
        return;
    EQValues[0] = (EQPreampPosition - 50) * 2 / 100.0;
    for (int b = 0; b < EQBandCount; ++b)
        EQValues[b + 1] = (EQBandPositions[b] - 50) * 2 / 100.0;
    std::lock_guard lock(BankLock);
    for (int b = 0; b < EQBandCount; ++b)
        ComputeBand(Bank.Bands[b], 1.4, EQValues[b + 1] * 14.0);
    double P = EQValues[0];
    CombineLocked(P > 0 ? 4 * P + 1 : 1 - 0.8 * (-P));
}
