#pragma once
// The last frames a channel played, kept for the data fetches: sample data, spectrum, level.
// Reads look `delay` frames behind the newest frame, so they show what is being heard.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiolib {

class TDataTap {
public:
    static constexpr std::size_t Capacity = 32768;  // frames
    TDataTap() : ring_(Capacity * 2, 0) {}
    void Push(const std::int16_t* frames, std::size_t count);
    void PushSilence(std::size_t count);
    void Clear();
    // The count frames that end delay frames before the newest; zeros where nothing was played.
    void Last(std::int16_t* out, std::size_t count, std::size_t delay) const;

private:
    std::vector<std::int16_t> ring_;
    std::size_t next_ = 0;     // ring index of the next frame written
    std::size_t written_ = 0;  // frames held, up to Capacity
};

// 512 magnitudes of a 1024-point Hann-windowed FFT of the tap's last 1024 frames (left and
// right mixed), scaled so that a full-scale sine on a bin centre reads 1.0.
void TapSpectrum(const TDataTap& tap, std::size_t delay, float* out);
// The peak of the last 20 ms, each side 0..128: left in the low word, right in the high.
std::uint32_t TapLevel(const TDataTap& tap, std::size_t delay);

}  // namespace audiolib
