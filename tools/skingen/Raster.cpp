/*
 * Mixes colours and draws simple shapes into an array of pixels stored row by row. Every shape
 * ends in Set, directly or through the line functions and Blend, so clipping is decided there and
 * callers may draw past the edges. Later drawing replaces or blends over earlier drawing, which
 * makes the order of calls matter.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

// Each channel is interpolated and rounded on its own: 0 and 255 at t = 0.5 give 128. Clamping t
// keeps the results within a byte.
Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int u, int v) { return std::uint8_t(std::lround(u + (v - u) * t)); };
    return Rgb{channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B)};
}

Rgb Shade(Rgb c, double amount)
{
    return amount >= 0 ? Mix(c, Hex(0xFFFFFF), amount) : Mix(c, Hex(0x000000), -amount);
}

// Needs at least one stop. With five stops t = 0.6 becomes 2.4, which is 0.4 of the way from stop
// 2 to stop 3.
Rgb Ramp(const std::vector<Rgb>& stops, double t)
{
    if (stops.size() == 1)
        return stops[0];
    t = std::clamp(t, 0.0, 1.0) * double(stops.size() - 1);
    // At t = 1 the index would be the last stop, which has no successor; the limit selects the
    // last pair with a fraction of 1 instead.
    std::size_t i = std::min(std::size_t(t), stops.size() - 2);
    return Mix(stops[i], stops[i + 1], t - double(i));
}

Raster::Raster(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height), fill)
{
}

// Reads outside the picture give black.
Rgb Raster::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

void Raster::Set(int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = c;
}

void Raster::Blend(int x, int y, Rgb c, double alpha)
{
    Set(x, y, Mix(Get(x, y), c, alpha));
}

void Raster::Fill(int x, int y, int w, int h, Rgb c)
{
    for (int j = y; j < y + h; ++j)
        HLine(x, j, w, c);
}

// Dividing by h - 1 gives the first and last rows the exact end colours; a single row takes the
// top colour and avoids dividing by zero.
void Raster::VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom)
{
    for (int j = 0; j < h; ++j)
        HLine(x, y + j, w, Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0));
}

void Raster::HGradient(int x, int y, int w, int h, Rgb left, Rgb right)
{
    for (int i = 0; i < w; ++i)
        VLine(x + i, y, h, Mix(left, right, w > 1 ? double(i) / (w - 1) : 0));
}

void Raster::HLine(int x, int y, int w, Rgb c)
{
    for (int i = x; i < x + w; ++i)
        Set(i, y, c);
}

void Raster::VLine(int x, int y, int h, Rgb c)
{
    for (int j = y; j < y + h; ++j)
        Set(x, j, c);
}

// The dark lines come last and so own the top-right and bottom-left corners.
void Raster::Bevel(int x, int y, int w, int h, Rgb light, Rgb dark)
{
    HLine(x, y, w, light);
    VLine(x, y, h, light);
    HLine(x, y + h - 1, w, dark);
    VLine(x + w - 1, y, h, dark);
}

void Raster::Outline(int x, int y, int w, int h, Rgb c)
{
    Bevel(x, y, w, h, c, c);
}

void Raster::Disc(double cx, double cy, double r, Rgb c)
{
    for (int y = int(std::floor(cy - r - 1)); y <= int(std::ceil(cy + r + 1)); ++y)
        for (int x = int(std::floor(cx - r - 1)); x <= int(std::ceil(cx + r + 1)); ++x) {
            // Distances are measured from the pixel's centre. With r = 3 a pixel 2.5 away is fully
            // covered, one at 3 is half blended and one at 3.5 is left alone.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double coverage = std::clamp(r + 0.5 - d, 0.0, 1.0);
            if (coverage > 0)
                Blend(x, y, c, coverage);
        }
}

void Raster::Blit(const Raster& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Set(x + i, y + j, src.Get(i, j));
}
