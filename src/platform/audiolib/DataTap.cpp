/*
 * Keeps the newest frames of a channel in a ring and computes a spectrum and a peak level from
 * them. Push overwrites the oldest frames, and Last copies a stretch in time order from behind the
 * newest one. TapSpectrum and TapLevel both fetch their frames through Last, so a short history
 * reads as leading silence.
 */
#include "platform/audiolib/DataTap.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace audiolib {

void TDataTap::Push(const std::int16_t* frames, std::size_t count)
{
    // Frames that would be overwritten within the same call are skipped: of 40000, the first 7232.
    if (count > Capacity) {
        frames += (count - Capacity) * 2;
        count = Capacity;
    }
    // The copy splits at the ring's end: with next_ at 32000, 1000 frames go as 768 there and 232
    // at the start.
    std::size_t first = std::min(count, Capacity - next_);
    std::copy(frames, frames + first * 2, ring_.begin() + static_cast<std::ptrdiff_t>(next_ * 2));
    std::copy(frames + first * 2, frames + count * 2, ring_.begin());
    next_ = (next_ + count) % Capacity;
    written_ = std::min(Capacity, written_ + count);
}

void TDataTap::PushSilence(std::size_t count)
{
    static const std::int16_t Zeros[1024 * 2] = {};
    for (std::size_t done = 0; done < count; done += 1024)
        Push(Zeros, std::min<std::size_t>(1024, count - done));
}

void TDataTap::Clear()
{
    std::fill(ring_.begin(), ring_.end(), 0);
    next_ = written_ = 0;
}

void TDataTap::Last(std::int16_t* out, std::size_t count, std::size_t delay) const
{
    std::fill(out, out + count * 2, 0);
    // Frames older than what the ring holds stay zero.
    std::size_t available = written_ > delay ? written_ - delay : 0;
    // With 1000 frames held, a delay of 300 and a count of 1024, 700 are copied and the first 324
    // of out stay zero.
    std::size_t take = std::min(count, available);
    // Adding the capacity first keeps the unsigned subtraction from going below zero.
    std::size_t start = (next_ + Capacity * 2 - delay - take) % Capacity;
    std::int16_t* dst = out + (count - take) * 2;
    for (std::size_t i = 0; i < take; ++i) {
        std::size_t at = (start + i) % Capacity;
        dst[i * 2] = ring_[at * 2];
        dst[i * 2 + 1] = ring_[at * 2 + 1];
    }
}

namespace {
constexpr int FFTSize = 1024;

struct TSpectrumPlan {
    kiss_fftr_cfg Config = kiss_fftr_alloc(FFTSize, 0, nullptr, nullptr);
    float Window[FFTSize];
    TSpectrumPlan()
    {
        for (int i = 0; i < FFTSize; ++i)
            Window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / FFTSize));
    }
    ~TSpectrumPlan() { kiss_fftr_free(Config); }
};
}  // namespace

void TapSpectrum(const TDataTap& tap, std::size_t delay, float* out)
{
    // The plan keeps scratch space, so each thread has its own.
    thread_local TSpectrumPlan plan;
    std::int16_t frames[FFTSize * 2];
    tap.Last(frames, FFTSize, delay);
    kiss_fft_scalar input[FFTSize];
    // Dividing the sum of two 16-bit samples by 65536 gives their mean in the range -1 to 1.
    for (int i = 0; i < FFTSize; ++i)
        input[i] = (frames[i * 2] + frames[i * 2 + 1]) / 65536.0f * plan.Window[i];
    kiss_fft_cpx bins[FFTSize / 2 + 1];
    kiss_fftr(plan.Config, input, bins);
    // A sine of amplitude A on a bin centre gives A * N / 4 through the Hann window.
    constexpr float Scale = 4.0f / FFTSize;
    // The transform gives 513 bins; the last, at half the sample rate, is left out, so out needs
    // room for 512.
    for (int k = 0; k < FFTSize / 2; ++k)
        out[k] = std::abs(std::complex<float>(bins[k].r, bins[k].i)) * Scale;
}

std::uint32_t TapLevel(const TDataTap& tap, std::size_t delay)
{
    constexpr std::size_t Frames = 44100 / 50;
    std::int16_t frames[Frames * 2];
    tap.Last(frames, Frames, delay);
    int peak[2] = {0, 0};
    // Samples alternate left and right, so the lowest bit of i picks the side. They are widened to
    // int because 32768, the absolute value of -32768, does not fit 16 bits.
    for (std::size_t i = 0; i < Frames * 2; ++i)
        peak[i & 1] = std::max(peak[i & 1], std::abs(static_cast<int>(frames[i])));
    // A peak of 32768 gives 128 and 16384 gives 64; peaks below 256 round down to 0.
    auto scaled = [](int p) { return static_cast<std::uint32_t>(p * 128 / 32768); };
    return scaled(peak[0]) | (scaled(peak[1]) << 16);
}

}  // namespace audiolib
