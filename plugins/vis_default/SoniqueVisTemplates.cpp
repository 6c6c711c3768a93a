// The default visualisation: spectrum bars with falling peaks over an oscilloscope trace, on a
// fading trail. A click changes the view; the view is kept in the host's settings file.
#include "plugins/SoniqueVisPlugin_API.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// vwViewCount must stay last: it is the limit for the click cycle and for the saved number. The
// settings file stores these values, so a new order would change what an old file means.
enum TView { vwBoth, vwSpectrum, vwScope, vwViewCount };
std::atomic<int> View{vwBoth};

constexpr const char* Section = "[Quorvel Spectrum]";
constexpr int MaxBars = 64;
// Height of each bar's peak as a fraction of the band, 0 to 1, kept from one picture to the next.
std::array<double, MaxBars> Peaks{};
// How far each peak falls in one picture; it grows until the bar reaches the peak again.
std::array<double, MaxBars> PeakSpeeds{};
std::chrono::steady_clock::time_point LastPicture;

// Packs 0x00RRGGBB. The parts are not masked, so each must lie in 0 to 255 or it spills into its
// neighbour.
std::uint32_t Rgb(int r, int g, int b) { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b); }

// Green at the bottom through yellow to red at the top; T from 0 to 1.
std::uint32_t BarColor(double t)
{
    // Red is full from the middle up and green from the middle down: t = 0.25 gives red 127 and
    // green 255, t = 0.5 gives 255 for both, t = 1 leaves green 0.
    const int r = static_cast<int>(255 * std::min(1.0, 2 * t));
    const int g = static_cast<int>(255 * std::min(1.0, 2 * (1 - t)));
    return Rgb(r, g, 40);
}

// Halves the three colours of a pixel in one shift. The mask removes the bit that each colour
// drops into the one below it; without it 0x010000, almost black, would become 0x008000, a clear
// green.
void Fade(std::uint32_t* video, int width, int height, int pitch)
{
    for (int y = 0; y < height; ++y) {
        // pitch counts pixels, not bytes, since it is added to a pointer to 32-bit pixels.
        std::uint32_t* row = video + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x)
            row[x] = (row[x] >> 1) & 0x7F7F7F;
    }
}

// Points outside the picture are dropped, so the drawing code need not clip its own coordinates.
void Plot(std::uint32_t* video, int width, int height, int pitch, int x, int y, std::uint32_t color)
{
    if (x >= 0 && x < width && y >= 0 && y < height)
        video[static_cast<std::size_t>(y) * pitch + x] = color;
}

// Bars over the band [top, top + bandHeight): bins grouped on a logarithmic scale.
void DrawSpectrum(std::uint32_t* video, int width, int height, int pitch, int top, int bandHeight,
                  const VisDataBlock& data)
{
    // A width of 300 gives 50 bars of 6 columns; 1000 stops at 64 bars of 15 and leaves the last
    // 40 columns without bars.
    const int bars = std::clamp(width / 6, 1, MaxBars);
    const int barWidth = std::max(1, width / bars);
    for (int b = 0; b < bars; ++b) {
        // Of 64 bars, bar 32 covers bin 15 alone and bar 63 covers bins 233 to 254. Low bars would
        // round to an empty range, so each takes at least one bin and neighbours may show the same
        // one.
        const int from = static_cast<int>(std::pow(256.0, double(b) / bars)) - 1;
        const int to = std::max(from + 1, static_cast<int>(std::pow(256.0, double(b + 1) / bars)) - 1);
        int level = 0;
        for (int i = from; i < to && i < 256; ++i)
            level = std::max(level, int(data.Spectrum[0][i]));
        // Higher bars are raised, the last to nearly double: level 64 in bar 32 of 64 gives 0.504
        // * 1.5 = 0.756. The cap keeps the bar inside its band.
        const double value = std::min(1.0, level / 127.0 * (1.0 + b / double(bars)));
        const int barTop = top + bandHeight - static_cast<int>(value * bandHeight);
        for (int y = barTop; y < top + bandHeight; ++y) {
            const std::uint32_t color = BarColor(double(top + bandHeight - y) / std::max(1, bandHeight));
            for (int x = b * barWidth; x < (b + 1) * barWidth - 1; ++x)
                Plot(video, width, height, pitch, x, y, color);
        }
        if (value >= Peaks[b]) {
            Peaks[b] = value;
            PeakSpeeds[b] = 0;
        } else {
            // The fall gets faster, 0.002, then 0.004, then 0.006, so three pictures after its
            // last rise a peak is 0.012 lower.
            PeakSpeeds[b] += 0.002;
            Peaks[b] = std::max(0.0, Peaks[b] - PeakSpeeds[b]);
        }
        // Scaled by one row less than the band, so that a peak of 1 lies on the top row and a peak
        // of 0 on the bottom row.
        const int peakY = top + bandHeight - 1 - static_cast<int>(Peaks[b] * (bandHeight - 1));
        for (int x = b * barWidth; x < (b + 1) * barWidth - 1; ++x)
            Plot(video, width, height, pitch, x, peakY, Rgb(230, 230, 255));
    }
}

// The two channels' trace, mixed, over the band [top, top + bandHeight).
void DrawScope(std::uint32_t* video, int width, int height, int pitch, int top, int bandHeight, const VisDataBlock& data)
{
    // -1 marks the first column, which has nothing to join to; y itself never goes below 0.
    int lastY = -1;
    for (int x = 0; x < width; ++x) {
        // Spreads 512 samples over the width: 256 columns take every second sample, 1024 take each
        // one twice.
        const int i = x * 512 / std::max(1, width);
        // The bytes are read as signed, so silence is 0. The sum runs from -256 to 254, and
        // dividing by 512 below lets it fill half the band either way.
        const int sample = static_cast<std::int8_t>(data.Waveform[0][i]) + static_cast<std::int8_t>(data.Waveform[1][i]);
        const int y = top + bandHeight / 2 - sample * bandHeight / 512;
        // Fills the column from the last height to this one, so steep parts of the trace show no
        // gaps.
        const int y0 = lastY < 0 ? y : lastY;
        for (int v = std::min(y0, y); v <= std::max(y0, y); ++v)
            Plot(video, width, height, pitch, x, v, Rgb(80, 220, 255));
        lastY = y;
    }
}

// About sixty pictures a second.
void Pace()
{
    const auto next = LastPicture + std::chrono::milliseconds(16);
    // Returns at once when the time has passed. LastPicture is then taken anew, so a slow picture
    // is not followed by a burst of quick ones.
    std::this_thread::sleep_until(next);
    LastPicture = std::chrono::steady_clock::now();
}

std::vector<std::string> ReadLines(const char* file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Lines end in CR LF; the CR must go, or the comparison with Section would fail. A file
        // that cannot be opened gives no lines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void Initialize() { LastPicture = std::chrono::steady_clock::now(); }

std::int32_t Render(std::uint32_t* video, std::int32_t width, std::int32_t height, std::int32_t pitch,
                    VisDataBlock* data)
{
    if (!video || !data || width <= 0 || height <= 0)
        return 0;
    // The trail comes from dimming what the buffer still holds, so this must come before the
    // drawing, and the host has to pass the last picture back.
    Fade(video, width, height, pitch);
    switch (View.load()) {
    case vwSpectrum: DrawSpectrum(video, width, height, pitch, 0, height, *data); break;
    case vwScope: DrawScope(video, width, height, pitch, 0, height, *data); break;
    default:
        // A height of 100 gives the bars 66 rows and the trace the other 34; subtracting leaves no
        // row over.
        DrawSpectrum(video, width, height, pitch, 0, height * 2 / 3, *data);
        DrawScope(video, width, height, pitch, height * 2 / 3, height - height * 2 / 3, *data);
    }
    Pace();
    return 1;
}

// Takes the view only from a line in this section that is exactly "View=" and one digit from 0 to
// 2; otherwise the current view stays.
void OpenSettings(const char* file)
{
    bool inSection = false;
    for (const std::string& line : ReadLines(file)) {
        if (!line.empty() && line[0] == '[')
            inSection = line == Section;
        else if (inSection && line.rfind("View=", 0) == 0 && line.size() == 6 && line[5] >= '0' &&
                 line[5] < '0' + vwViewCount)
            View = line[5] - '0';
    }
}

// Replaces this plug-in's section and keeps the others.
void SaveSettings(const char* file)
{
    std::ostringstream out;
    bool inSection = false;
    for (const std::string& line : ReadLines(file)) {
        if (!line.empty() && line[0] == '[')
            inSection = line == Section;
        if (!inSection)
            out << line << "\r\n";
    }
    // The section is written anew at the end, wherever it stood before. The whole text is complete
    // before the file is opened, since opening it empties it.
    out << Section << "\r\nView=" << View.load() << "\r\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << out.str();
}

void Deinit() {}

void Clicked(std::int32_t, std::int32_t, std::int32_t buttons)
{
    if (buttons & 1)
        View = (View + 1) % vwViewCount;
}

// Asks for both kinds of data whatever the view, because a click can change the view at any time.
VisPluginInfo Info{1, "Quorvel Spectrum", vdWaveform | vdSpectrum, Initialize, Render, SaveSettings, OpenSettings,
                   Deinit, Clicked};

}  // namespace

extern "C" __attribute__((visibility("default"))) VisPluginInfo* QueryModule() { return &Info; }
