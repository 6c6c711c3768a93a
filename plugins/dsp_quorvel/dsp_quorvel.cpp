// The project's DSP plug-in: a stereo widener and an echo, on 16-bit stereo sound; other
// formats pass unchanged.
#include "plugins/WinAmpDSPPlugin_API.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Clamps before the cast, because converting a double outside the 16-bit range is undefined: 40000
// becomes 32767.
std::int16_t Clip(double v) { return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)); }

// count is in frames, so a buffer that passes holds 2 * count samples.
bool Handled(void* samples, std::int32_t count, std::int32_t bits, std::int32_t channels)
{
    return samples && count > 0 && bits == 16 && channels == 2;
}

// Mid and side apart, the side raised.
constexpr double Width = 1.8;

std::int32_t WidenerInit(DSPPluginModule*) { return 0; }
void WidenerQuit(DSPPluginModule*) {}

std::int32_t WidenerModifySamples(DSPPluginModule*, void* samples, std::int32_t count, std::int32_t bits,
                                  std::int32_t channels, std::int32_t)
{
    if (!Handled(samples, count, bits, channels))
        return count;
    auto* s = static_cast<std::int16_t*>(samples);
    for (std::int32_t i = 0; i < count; ++i) {
        // Left 1000 and right 0 give mid 500 and side 500 * 1.8 = 900, so 1400 and -400 come out.
        // Equal channels have no side and stay as they were.
        const double mid = (s[2 * i] + s[2 * i + 1]) / 2.0;
        const double side = (s[2 * i] - s[2 * i + 1]) / 2.0 * Width;
        s[2 * i] = Clip(mid + side);
        s[2 * i + 1] = Clip(mid - side);
    }
    return count;
}

// 300 ms of delay at the song's rate, fed back at a third.
constexpr double EchoSeconds = 0.3, EchoFeedback = 0.35;
// The echo's past output, left and right in turn, kept between calls; EchoPosition is the oldest
// entry, the next to be read and replaced.
std::vector<double> EchoLine;
std::size_t EchoPosition = 0;

std::int32_t EchoInit(DSPPluginModule*)
{
    // The rate is not known here; an empty line makes the next EchoModifySamples size it.
    EchoLine.clear();
    EchoPosition = 0;
    return 0;
}

void EchoQuit(DSPPluginModule*)
{
    EchoLine.clear();
    EchoLine.shrink_to_fit();
}

std::int32_t EchoModifySamples(DSPPluginModule*, void* samples, std::int32_t count, std::int32_t bits,
                               std::int32_t channels, std::int32_t rate)
{
    if (!Handled(samples, count, bits, channels) || rate <= 0 || rate > 384000)
        return count;
    // At 44100 Hz this is 13230 frames, 26460 entries. Rounding down before doubling keeps the
    // length even, so left never meets right's echo.
    const std::size_t length = static_cast<std::size_t>(rate * EchoSeconds) * 2;
    if (EchoLine.size() != length) {
        EchoLine.assign(length, 0.0);
        EchoPosition = 0;
    }
    auto* s = static_cast<std::int16_t*>(samples);
    for (std::int32_t i = 0; i < count * 2; ++i) {
        const double delayed = EchoLine[EchoPosition];
        const double out = s[i] + delayed * EchoFeedback;
        // Stores the sum before clipping and with its echo, so the repeats die away: 10000, then
        // 3500, then 1225.
        EchoLine[EchoPosition] = out;
        EchoPosition = (EchoPosition + 1) % length;
        s[i] = Clip(out);
    }
    return count;
}

// The fields are filled by position and must keep the order of DSPPluginModule.
DSPPluginModule Widener{"Stereo Widener", nullptr, nullptr, nullptr, WidenerInit, WidenerModifySamples, WidenerQuit};
DSPPluginModule Echo{"Echo", nullptr, nullptr, nullptr, EchoInit, EchoModifySamples, EchoQuit};

DSPPluginModule* GetModule(std::int32_t index)
{
    // An index other than 0 or 1, negative ones too, gives null.
    switch (index) {
    case 0: return &Widener;
    case 1: return &Echo;
    default: return nullptr;
    }
}

DSPPluginHeader Header{0x20, "Quorvel Sound Effects", GetModule};

}  // namespace

// C linkage and default visibility keep this name findable in the built library; the header is
// static, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) DSPPluginHeader* winampDSPGetHeader2() { return &Header; }
