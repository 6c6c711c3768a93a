#pragma once
// A plain RGB picture with the few drawing operations the skin sheets need.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
};

constexpr Rgb Hex(std::uint32_t rrggbb)
{
    return Rgb{std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb)};
}

// The colour t of the way from a to b (t from 0 to 1).
Rgb Mix(Rgb a, Rgb b, double t);
// Brighter (amount > 0) or darker (amount < 0), amount from -1 to 1.
Rgb Shade(Rgb c, double amount);
// A colour of a gradient through the given stops, t from 0 to 1.
Rgb Ramp(const std::vector<Rgb>& stops, double t);

class Raster {
public:
    Raster(int width, int height, Rgb fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb Get(int x, int y) const;
    // Pixels outside the picture are ignored.
    void Set(int x, int y, Rgb c);
    void Blend(int x, int y, Rgb c, double alpha);

    void Fill(int x, int y, int w, int h, Rgb c);
    void VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
    void HGradient(int x, int y, int w, int h, Rgb left, Rgb right);
    void HLine(int x, int y, int w, Rgb c);
    void VLine(int x, int y, int h, Rgb c);
    // A one-pixel frame: light on the top and left edges, dark on the bottom and right.
    void Bevel(int x, int y, int w, int h, Rgb light, Rgb dark);
    void Outline(int x, int y, int w, int h, Rgb c);
    // A filled circle, its edge pixels blended.
    void Disc(double cx, double cy, double r, Rgb c);
    // Copies src to (x, y).
    void Blit(const Raster& src, int x, int y);

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};
