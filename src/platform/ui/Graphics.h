#pragma once
// Off-screen pictures and their canvases. Colours are 0x00BBGGRR: red in the low byte.
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

QColor ColorToQColor(TColor color);
// Text as a widget shows it: UTF-8, or read as Windows-1252 where it is not (a file name).
QString DisplayString(const std::string& text);
TColor QRgbToColor(QRgb rgb);

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom)
{
    return TRect{left, top, right, bottom};
}

// A file that cannot be opened; the message is "Cannot open file <path>".
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that is not a bitmap the player accepts; the message is "Bitmap image is not valid".
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest bitmap accepted, in either direction.
constexpr int MaxBitmapSide = 4096;

// Checks a Windows bitmap file's headers against its bytes: the signature, sides of 1 to
// MaxBitmapSide pixels, and pixel data that the file really holds (all but the last row's
// padding, which a load supplies).
bool IsCompleteBitmapFile(const std::string& bytes);

enum TPenMode { pmCopy, pmXor };
enum TCopyMode { cmSrcCopy, cmSrcInvert };

struct TPen {
    TColor Color = clBlack;
    TPenMode Mode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;  // bsClear: text leaves its background as it is
};

// An empty name is the platform's default face.
struct TFont {
    std::string Name;
    int Size = 8;  // points
    TColor Color = clBlack;
};

// Drawing on a picture. Lines leave out their end point; pixels outside the picture are
// neither drawn nor read (reading gives clBlack). After each operation that changed pixels,
// the changed callback gets the rectangle around them; an operation that leaves every pixel
// as it was reports nothing.
class TCanvas {
public:
    TCanvas(QImage& image, std::function<void(const QRect&)> changed);

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    void FillRect(const TRect& rect);
    // Cubic Bezier segments in the pen: a start point, then three points per segment (two
    // control points and the end, which is drawn too); a shorter tail is left out.
    void PolyBezier(const std::vector<TPoint>& points);
    // Copies Source's rectangle to Dest's top-left corner, unscaled, as far as both rectangles
    // reach; parts of the source rectangle outside the source picture leave Dest as it was.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    void Draw(int x, int y, const QImage& picture);
    // Draws the picture's top-left Width by Height cell at (X, Y); where the picture is smaller
    // the cell is black, since a canvas keeps no background to show there.
    void DrawCell(int x, int y, const QImage& picture, int width, int height);
    // Text (UTF-8) in Font with its cell's top-left corner at (X, Y), on the brush colour
    // unless the brush is clear.
    void TextOut(int x, int y, const std::string& text);

    const QImage& Image() const { return image_; }

private:
    // Sets one pixel; true when it changed.
    bool Plot(int x, int y, TColor color, TPenMode mode);
    // The line from the pen position, adding the pixels it changed to Dirty.
    void Line(int x, int y, QRect& dirty);
    // Copies Source's Area to (X, Y) where the two differ; both are 32-bit RGB.
    void Blit(int x, int y, const QImage& source, QRect area);
    void Changed(const QRect& area);

    QImage& image_;
    std::function<void(const QRect&)> changed_;
    int penX_ = 0;
    int penY_ = 0;
};

// An off-screen picture of 32-bit pixels. A new or enlarged bitmap is black.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // Keeps the pixels that still fit.
    void SetSize(int width, int height);
    bool Empty() const { return image_.isNull(); }

    // Throws EFOpenError when the file cannot be read, EInvalidGraphic when it is not a
    // complete Windows bitmap (IsCompleteBitmapFile) or does not decode.
    void LoadFromFile(const std::string& path);

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }
    const QImage& Image() const { return image_; }
    void Assign(const QImage& image);

    // Called after every change of the pixels or the size, with the rectangle that changed.
    std::function<void(const QRect&)> OnChange;

private:
    void Changed(const QRect& area);
    // Takes Image's pixels unless they are the ones held already.
    void Replace(const QImage& image);

    QImage image_;
    TCanvas canvas_;
};
