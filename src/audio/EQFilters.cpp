/*
 * Runs a ten-band equalizer over 16-bit samples. Settings become coefficients per band, which are
 * copied into lanes. For each frame the lanes filter the input's difference from two frames back,
 * and their weighted outputs are added to the sample, scaled and clipped. Coefficients and
 * histories share one bank, used by both the settings calls and the filtering, so functions ending
 * in Locked expect BankLock to be held. The preamp must have been combined before sound is
 * filtered, because OutputScale starts at 0, which gives silence.
 */
#include "audio/EQFilters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

namespace {

using TSamplePair = std::array<double, 2>;  // left, right
constexpr int LaneCount = EQBandCount * 2;
using TLanes = std::array<double, LaneCount>;

struct TFilterBank {
    std::array<EQBandRecord, EQBandCount> Bands {};
    double CombinedAlpha2 = 0, CombinedBeta2 = 0, CombinedGamma2 = 0;
    double OutputScale = 0;
    int Channels = 2;
    std::array<TSamplePair, EQHistorySize> X {}, Y {};
    // The bands laid out for the block filter: lane 2 * band + channel holds that band's
    // coefficients and its output history on that channel.
    TLanes A {}, G {}, B {}, F {};
    TLanes Y1 {}, Y2 {};  // y[n-1], y[n-2]
};

// Not recursive: code that holds it may call the Locked functions but no public one, since those
// take it themselves.
std::mutex BankLock;
TFilterBank Bank;

// Derives a band-pass section whose gain is 1 at the band's centre, so GainFactor alone decides
// how much of the band is added or taken away. Frequency must already be set and lie between 0 and
// half the sampling rate, and Bandwidth must be above 0 because q divides by it.
void ComputeBand(EQBandRecord& band, double Bandwidth, double Gain)
{
    const double Fs = OutputSamplingRate;
    band.Bandwidth = Bandwidth;
    // Boost and cut scale differently: a gain of 14 gives 0.999, which nearly doubles the centre
    // frequency, while -14 gives -0.2, which leaves about 0.8 of it.
    band.GainFactor = Gain > 0 ? Gain * 0.999 / 14 : Gain * 0.2 / 14;
    double w0 = 2 * std::numbers::pi * band.Frequency / Fs;
    double q = (std::sqrt(4 * Bandwidth * Bandwidth + 1) + 1) / (2 * Bandwidth);
    double theta = w0 / q;
    // For a positive Bandwidth q is above 1 (about 1.42 for 1.4), so theta is below w0 and t is
    // positive. Alpha2 then works out as 1 / (t + 1), which is never 0; the block filter relies on
    // that when it divides by it.
    double t = std::sin(theta) / (std::cos(theta) - std::cos(w0));
    double beta = (t - 1) / ((t + 1) * 2);
    double gamma = (0.5 + beta) * std::cos(w0);
    double alpha = (0.5 - beta) / 2;
    band.Alpha2 = 2 * alpha;
    band.Beta2 = 2 * beta;
    band.Gamma2 = 2 * gamma;
}

// Gives both channels of a band the same coefficients; band 3, for instance, fills lanes 6 and 7.
// It must follow a change to the band, as the ten-band filters read the lanes and not Bands. The
// output histories stay, so the sound runs on through the change.
void SetLanesLocked(int Index)
{
    const EQBandRecord& band = Bank.Bands[Index];
    for (int channel = 0; channel < 2; ++channel) {
        int lane = Index * 2 + channel;
        Bank.A[lane] = band.Alpha2;
        Bank.G[lane] = band.Gamma2;
        Bank.B[lane] = band.Beta2;
        Bank.F[lane] = band.GainFactor;
    }
}

void SetBandLocked(int Index, double Bandwidth, double Gain)
{
    ComputeBand(Bank.Bands[Index], Bandwidth, Gain);
    SetLanesLocked(Index);
}

void CombineLocked(double Preamp)
{
    // Starting at 1 counts the direct signal and avoids a division by zero when the gains are all
    // 0. With three bands in use the sums are divided by 4.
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
    // Index 0 is the oldest entry. FilterFrameLocked reads index 3 as x[n] and index 1 as x[n-2],
    // so the length and those indices must change together.
    for (int i = 0; i < EQHistoryLength - 1; ++i)
        history[i] = history[i + 1];
    history[EQHistoryLength - 1] = newest;
}

// Steps one channel's ten lanes by one sample. Each lane feeds back its own unclipped output
// rather than the mixed result, so clipping never disturbs the filters' state. Calling it twice
// for one sample would advance the histories twice.
double Filter10BandLocked(int Channel, double X0, double X2)
{
    double acc = X0;
    for (int lane = Channel; lane < LaneCount; lane += 2) {
        double out = Bank.A[lane] * (X0 - X2) + Bank.G[lane] * Bank.Y1[lane] - Bank.B[lane] * Bank.Y2[lane];
        Bank.Y2[lane] = Bank.Y1[lane];
        Bank.Y1[lane] = out;
        acc += Bank.F[lane] * out;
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

// FilterFrameLocked over a block, with the twenty lanes in four-wide vectors and the
// histories held in registers. Each lane runs on its output divided by the band's Alpha2,
// u[n] = (x[n] - x[n-2]) + Gamma2 u[n-1] - Beta2 u[n-2], and adds GainFactor Alpha2 u[n] to
// the sum: the same filter with one multiplication less. Frames go in pairs; an odd last frame
// takes the one-frame path.
typedef double TVector __attribute__((vector_size(32)));
typedef std::int32_t TIntegers __attribute__((vector_size(16)));
typedef std::int16_t TSamples __attribute__((vector_size(8)));
constexpr int VectorCount = LaneCount / 4;

// Must be inlined, so that it is compiled with the instruction set of the wrapper that calls it.
// It loads the bank into locals, filters pairs of frames and writes the histories back, so the
// lock must be held throughout.
[[gnu::always_inline]] inline void FilterBlockKernel(std::int16_t* Frames, std::size_t Count)
{
    TVector a[VectorCount], b[VectorCount], g[VectorCount], k[VectorCount], u1[VectorCount], u2[VectorCount];
#pragma GCC unroll 5
    for (int v = 0; v < VectorCount; ++v) {
        std::memcpy(&a[v], &Bank.A[v * 4], sizeof(TVector));
        std::memcpy(&b[v], &Bank.B[v * 4], sizeof(TVector));
        std::memcpy(&g[v], &Bank.G[v * 4], sizeof(TVector));
        std::memcpy(&k[v], &Bank.F[v * 4], sizeof(TVector));
        std::memcpy(&u1[v], &Bank.Y1[v * 4], sizeof(TVector));
        std::memcpy(&u2[v], &Bank.Y2[v * 4], sizeof(TVector));
        // The weight takes over the Alpha2 factor that the histories lose here; they are
        // multiplied back at the end, so the bank keeps true outputs that the one-frame path and
        // later coefficients can use.
        k[v] *= a[v];
        u1[v] /= a[v];
        u2[v] /= a[v];
    }
    const double s = Bank.OutputScale;
    const TVector scale = {s, s, s, s}, low = {-32768.0, -32768.0, -32768.0, -32768.0},
                  high = {32767.0, 32767.0, 32767.0, 32767.0};
    // The last four inputs and outputs, two frames to a vector, older first.
    const auto& X = Bank.X;
    const auto& Y = Bank.Y;
    TVector xOld = {X[0][0], X[0][1], X[1][0], X[1][1]}, xNew = {X[2][0], X[2][1], X[3][0], X[3][1]};
    TVector yOld = {Y[0][0], Y[0][1], Y[1][0], Y[1][1]}, yNew = {Y[2][0], Y[2][1], Y[3][0], Y[3][1]};
    for (std::size_t i = 0; i + 1 < Count; i += 2) {
        const std::int16_t* in = Frames + i * 2;
        TVector x = {static_cast<double>(in[0]), static_cast<double>(in[1]), static_cast<double>(in[2]),
                     static_cast<double>(in[3])};
        // x[n] - x[n-2] for both frames, each spread over a band's left and right lanes.
        TVector d = x - xNew;
        TVector da = __builtin_shufflevector(d, d, 0, 1, 0, 1), db = __builtin_shufflevector(d, d, 2, 3, 2, 3);
        TVector sumA = {0, 0, 0, 0}, sumB = {0, 0, 0, 0};
#pragma GCC unroll 5
        for (int v = 0; v < VectorCount; ++v) {
            // The first frame of the pair. Its result is the second frame's u[n-1], while the old
            // u1 becomes that frame's u[n-2], which is why both are computed before the histories
            // are replaced.
            TVector ua = g[v] * u1[v] + (da - b[v] * u2[v]);
            TVector ub = g[v] * ua + (db - b[v] * u1[v]);
            u2[v] = ua;
            u1[v] = ub;
            sumA += k[v] * ua;
            sumB += k[v] * ub;
        }
        // Each sum holds left, right, left, right from two bands per vector. Adding the halves
        // leaves the first frame's left and right, then the second's, matching the order in x.
        TVector bands = __builtin_shufflevector(sumA, sumB, 0, 1, 4, 5) + __builtin_shufflevector(sumA, sumB, 2, 3, 6, 7);
        TVector y = (x + bands) * scale;
        // Clamping has to come before the conversion, which truncates toward zero and then narrows
        // to 16 bits; 40000 becomes 32767 instead of wrapping to a negative sample.
        y = y < low ? low : y;
        y = y > high ? high : y;
        TSamples out = __builtin_convertvector(__builtin_convertvector(y, TIntegers), TSamples);
        std::memcpy(Frames + i * 2, &out, sizeof out);
        xOld = xNew;
        xNew = x;
        yOld = yNew;
        yNew = y;
    }
    for (int e = 0; e < 2; ++e) {
        Bank.X[e] = {xOld[e * 2], xOld[e * 2 + 1]};
        Bank.X[e + 2] = {xNew[e * 2], xNew[e * 2 + 1]};
        Bank.Y[e] = {yOld[e * 2], yOld[e * 2 + 1]};
        Bank.Y[e + 2] = {yNew[e * 2], yNew[e * 2 + 1]};
    }
#pragma GCC unroll 5
    for (int v = 0; v < VectorCount; ++v) {
        u1[v] *= a[v];
        u2[v] *= a[v];
        std::memcpy(&Bank.Y1[v * 4], &u1[v], sizeof(TVector));
        std::memcpy(&Bank.Y2[v * 4], &u2[v], sizeof(TVector));
    }
    // Must come after the write-back, because this path works on the bank's histories. With Count
    // 5 the loop handles frames 0 to 3 and this handles frame 4.
    if (Count % 2 != 0)
        FilterFrameLocked(Frames[Count * 2 - 2], Frames[Count * 2 - 1]);
}

// The kernel built for AVX-512 (for its thirty-two registers, on four-wide vectors still), for
// AVX2 and FMA, and for the baseline; the processor picks at the first call. (A plain check
// rather than an ifunc, which the sanitizers' start-up cannot run.)
__attribute__((target("arch=x86-64-v4"))) void FilterBlockWidest(std::int16_t* Frames, std::size_t Count)
{
    FilterBlockKernel(Frames, Count);
}

__attribute__((target("arch=x86-64-v3"))) void FilterBlockWide(std::int16_t* Frames, std::size_t Count)
{
    FilterBlockKernel(Frames, Count);
}

void FilterBlockBaseline(std::int16_t* Frames, std::size_t Count)
{
    FilterBlockKernel(Frames, Count);
}

void FilterBlockLocked(std::int16_t* Frames, std::size_t Count)
{
    using TKernel = void (*)(std::int16_t*, std::size_t);
    // Chosen once and kept, so later blocks pay only for an indirect call.
    static const TKernel kernel = [] {
        // The features of the two levels, named one by one: not every compiler knows the
        // level names here.
        __builtin_cpu_init();
        const bool v3 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                        __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
        const bool v4 = v3 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
        if (v4)
            return FilterBlockWidest;
        if (v3)
            return FilterBlockWide;
        return FilterBlockBaseline;
    }();
    kernel(Frames, Count);
}

// The filter bank's start: histories cleared, the ten bands computed for two channels.
const bool Initialised = [] {
    // Runs during static initialisation, so this definition has to stay below BankLock and Bank,
    // which it uses.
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
        // Starts each band at full boost, a GainFactor of 0.999, until settings are applied. The
        // combined coefficients and OutputScale are not touched here.
        SetBandLocked(i, 1.4, 14.0);
    }
}

// Ignores an index out of range. The ten-band filters use the new values from their next call, but
// the combined coefficients stay as they were until CalcCombinedCoefficients runs.
void SetEQBand(int Index, int Channels, double Bandwidth, double Gain)
{
    if (Index < 0 || Index >= EQBandCount)
        return;
    std::lock_guard lock(BankLock);
    Bank.Channels = Channels;
    SetBandLocked(Index, Bandwidth, Gain);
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
    Bank.Y1 = {};
    Bank.Y2 = {};
}

// Applies the averaged coefficients as a single section. The caller keeps the history and passes
// it in; the bank's own histories are neither read nor changed.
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
    FilterBlockLocked(Frames, Count);
}

void EQFilterMonoBlock(std::int16_t* Samples, std::size_t Count)
{
    std::lock_guard lock(BankLock);
    // Doubles the mono signal into stereo frames, so both channels' histories advance alike and
    // either side could be read back. The piece size is even, so only the last piece can take the
    // one-frame path: 600 samples go as 256, 256 and 88.
    std::int16_t frames[256 * 2];
    for (std::size_t start = 0; start < Count; start += 256) {
        std::size_t n = std::min<std::size_t>(256, Count - start);
        for (std::size_t i = 0; i < n; ++i)
            frames[i * 2] = frames[i * 2 + 1] = Samples[start + i];
        FilterBlockLocked(frames, n);
        for (std::size_t i = 0; i < n; ++i)
            Samples[start + i] = frames[i * 2];
    }
}

// Turns slider positions into coefficients, with 50 as neutral: position 75 gives 0.5 and a band
// gain of 7. While the equalizer is off nothing is changed, so it has to be called again after
// switching on.
void BassApplyEQSettings()
{
    if (!EQEnabled)
        return;
    // A slider value from a damaged settings file never takes a gain past the sliders' range.
    auto value = [](int position) { return std::clamp((position - 50) * 2 / 100.0, -1.0, 1.0); };
    EQValues[0] = value(EQPreampPosition);
    for (int b = 0; b < EQBandCount; ++b)
        EQValues[b + 1] = value(EQBandPositions[b]);
    // Held over all bands and the preamp, so a block is filtered with either the old settings or
    // the new ones, never a mixture.
    std::lock_guard lock(BankLock);
    for (int b = 0; b < EQBandCount; ++b)
        SetBandLocked(b, 1.4, EQValues[b + 1] * 14.0);
    double P = EQValues[0];
    // Maps the preamp to a factor of 5 at the top, 1 in the middle and 0.2 at the bottom; the two
    // halves meet at 1, so there is no jump at the centre.
    CombineLocked(P > 0 ? 4 * P + 1 : 1 - 0.8 * (-P));
}
