#include "platform/ui/Graphics.h"

#include "platform/TextFile.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

std::uint32_t Le32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr std::size_t FileHeaderSize = 14;
// A maximal bitmap: 32 bits a pixel plus headers and a palette.
constexpr std::uintmax_t MaxBitmapFileSize = std::uintmax_t{MaxBitmapSide} * MaxBitmapSide * 4 + 65536;

// The size of a bitmap file with all its pixel rows; none when the headers are not sound or
// the file lacks pixel data. The last row's padding may be missing, as careless tools leave it.
std::optional<std::uint64_t> BitmapFileExtent(const std::string& bytes)
{
    if (bytes.size() < FileHeaderSize + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint64_t offset = Le32(bytes, 10);
    const std::uint32_t headerSize = Le32(bytes, FileHeaderSize);
    std::int64_t width = 0, height = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = 0, imageSize = 0;
    if (headerSize == 12) {
        width = Le16(bytes, 18);
        height = Le16(bytes, 20);
        bitCount = Le16(bytes, 24);
    } else if (headerSize >= 40 && bytes.size() >= FileHeaderSize + 40) {
        width = static_cast<std::int32_t>(Le32(bytes, 18));
        height = std::llabs(static_cast<std::int32_t>(Le32(bytes, 22)));
        bitCount = Le16(bytes, 28);
        compression = Le32(bytes, 30);
        imageSize = Le32(bytes, 34);
    } else {
        return std::nullopt;
    }
    if (width < 1 || width > MaxBitmapSide || height < 1 || height > MaxBitmapSide)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    if (offset < FileHeaderSize + headerSize)
        return std::nullopt;
    std::uint64_t pixelBytes = 0, padding = 0;
    switch (compression) {
    case 0:  // plain
    case 3: {  // bit fields
        const auto stride = static_cast<std::uint64_t>((width * bitCount + 31) / 32 * 4);
        pixelBytes = stride * static_cast<std::uint64_t>(height);
        padding = stride - static_cast<std::uint64_t>((width * bitCount + 7) / 8);
        break;
    }
    case 1:  // run-length coded, 8 or 4 bits
    case 2:
        if (imageSize == 0)
            return std::nullopt;
        pixelBytes = imageSize;
        break;
    default:
        return std::nullopt;
    }
    if (offset + pixelBytes - padding > bytes.size())
        return std::nullopt;
    return offset + pixelBytes;
}

} // namespace

QColor ColorToQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QRgbToColor(QRgb rgb)
{
    return static_cast<TColor>(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

bool IsCompleteBitmapFile(const std::string& bytes)
{
    return BitmapFileExtent(bytes).has_value();
}

TCanvas::TCanvas(QImage& image, std::function<void()> changed) : image_(image), changed_(std::move(changed)) {}

void TCanvas::Plot(int x, int y, TColor color, TPenMode mode)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    const QRgb rgb = ColorToQColor(color).rgb();
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    line[x] = mode == pmXor ? (line[x] ^ rgb) | 0xFF000000 : rgb;
}

void TCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y)
{
    // Bresenham from the pen position up to, but not including, (x, y).
    int cx = penX_, cy = penY_;
    const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
    const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
    int err = dx + dy;
    while (cx != x || cy != y) {
        Plot(cx, cy, Pen.Color, Pen.Mode);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    MoveTo(x, y);
    if (changed_)
        changed_();
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return clBlack;
    return QRgbToColor(image_.pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Plot(x, y, color, pmCopy);
    if (changed_)
        changed_();
}

void TCanvas::PolyBezier(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    MoveTo(points[0].X, points[0].Y);
    for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
        const TPoint p0 = points[i - 1], p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
        // One step per pixel of the control polygon.
        auto leg = [](TPoint a, TPoint b) { return std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)); };
        const int steps = std::max(1, leg(p0, p1) + leg(p1, p2) + leg(p2, p3));
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            LineTo(static_cast<int>(std::lround(a * p0.X + b * p1.X + c * p2.X + d * p3.X)),
                   static_cast<int>(std::lround(a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y)));
        }
    }
    Plot(penX_, penY_, Pen.Color, Pen.Mode);
    if (changed_)
        changed_();
}

void TCanvas::FillRect(const TRect& rect)
{
    if (image_.isNull())
        return;
    QPainter painter(&image_);
    painter.fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ColorToQColor(Brush.Color));
    painter.end();
    if (changed_)
        changed_();
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect)
{
    const QImage& src = source.image_;
    int width = std::min(dest.Width(), sourceRect.Width());
    int height = std::min(dest.Height(), sourceRect.Height());
    int sx = sourceRect.Left, sy = sourceRect.Top, dx = dest.Left, dy = dest.Top;
    // Clip to the source picture, keeping source and destination aligned.
    if (sx < 0) { width += sx; dx -= sx; sx = 0; }
    if (sy < 0) { height += sy; dy -= sy; sy = 0; }
    width = std::min(width, src.width() - sx);
    height = std::min(height, src.height() - sy);
    if (width <= 0 || height <= 0 || image_.isNull())
        return;
    if (CopyMode == cmSrcCopy && &src != &image_) {
        QPainter painter(&image_);
        painter.drawImage(QPoint(dx, dy), src, QRect(sx, sy, width, height));
    } else {
        const QImage piece = src.copy(sx, sy, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Plot(dx + x, dy + y, QRgbToColor(piece.pixel(x, y)), CopyMode == cmSrcInvert ? pmXor : pmCopy);
    }
    if (changed_)
        changed_();
}

void TCanvas::Draw(int x, int y, const QImage& picture)
{
    if (image_.isNull() || picture.isNull())
        return;
    QPainter painter(&image_);
    painter.drawImage(QPoint(x, y), picture);
    painter.end();
    if (changed_)
        changed_();
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (image_.isNull())
        return;
    QFont font;
    if (!Font.Name.empty())
        font.setFamily(QString::fromStdString(Font.Name));
    font.setPointSize(std::max(Font.Size, 1));
    const QString qtext = QString::fromStdString(text);
    QPainter painter(&image_);
    painter.setFont(font);
    const QFontMetrics metrics(font, &image_);
    if (Brush.Style == bsSolid)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()), ColorToQColor(Brush.Color));
    painter.setPen(ColorToQColor(Font.Color));
    painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
    painter.end();
    if (changed_)
        changed_();
}

TBitmap::TBitmap() : canvas_(image_, [this] { Changed(); }) {}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::TBitmap(const TBitmap& other) : TBitmap()
{
    image_ = other.image_;
}

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    if (this != &other) {
        image_ = other.image_;
        Changed();
    }
    return *this;
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange();
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == image_.width() && height == image_.height())
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(Qt::black);
        if (!image_.isNull()) {
            QPainter painter(&resized);
            painter.drawImage(QPoint(0, 0), image_);
        }
    }
    image_ = std::move(resized);
    Changed();
}

void TBitmap::LoadFromFile(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > MaxBitmapFileSize)
        throw EInvalidGraphic("Bitmap image is not valid");
    std::string bytes;
    if (ReadFileBytes(path, bytes) != TextReadResult::Ok)
        throw EFOpenError("Cannot open file " + path);
    const std::optional<std::uint64_t> extent = BitmapFileExtent(bytes);
    if (extent && *extent > bytes.size())
        bytes.resize(static_cast<std::size_t>(*extent), '\0');  // the missing last-row padding
    QImage decoded;
    if (!extent ||
        !decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP"))
        throw EInvalidGraphic("Bitmap image is not valid");
    Assign(decoded);
}

void TBitmap::Assign(const QImage& image)
{
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    Changed();
}
