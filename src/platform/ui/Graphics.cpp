/*
 * Draws on 32-bit RGB pictures and reports which rectangle really changed. TBitmap owns the QImage
 * and keeps it in that format; its TCanvas holds a reference to the same image and sends each
 * changed area back through a callback, which ends in OnChange. Drawing goes through Plot for
 * single pixels, Blit for blocks or a QPainter for text, and all three compare old and new pixels,
 * so drawing the same thing again reports nothing. Bitmap files have their headers and length
 * checked before Qt decodes them.
 */
#include "platform/ui/Graphics.h"

#include "platform/TextFile.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

// Reads four bytes, lowest first: 28 00 00 00 in hex gives 40. The step through unsigned char
// keeps bytes from 0x80 up from being sign-extended over the higher ones. The caller makes sure
// that at + 4 lies within the string.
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

// The info header follows directly, so a field at offset n in it is read at 14 + n: the width at 4
// is found at 18.
constexpr std::size_t FileHeaderSize = 14;
// A maximal bitmap: 32 bits a pixel plus headers and a palette.
constexpr std::uintmax_t MaxBitmapFileSize = std::uintmax_t{MaxBitmapSide} * MaxBitmapSide * 4 + 65536;

// The size of a bitmap file with all its pixel rows; none when the headers are not sound or
// the file lacks pixel data. The last row's padding may be missing, as careless tools leave it.
std::optional<std::uint64_t> BitmapFileExtent(const std::string& bytes)
{
    // 26 bytes is the shortest header pair, and the reads for the 12-byte form end exactly there;
    // the longer form checks its length again.
    if (bytes.size() < FileHeaderSize + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint64_t offset = Le32(bytes, 10);
    const std::uint32_t headerSize = Le32(bytes, FileHeaderSize);
    std::int64_t width = 0, height = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = 0, imageSize = 0;
    // The old short header has unsigned 16-bit sides and knows no compression.
    if (headerSize == 12) {
        width = Le16(bytes, 18);
        height = Le16(bytes, 20);
        bitCount = Le16(bytes, 24);
    } else if (headerSize >= 40 && bytes.size() >= FileHeaderSize + 40) {
        width = static_cast<std::int32_t>(Le32(bytes, 18));
        // A negative height marks rows stored from the top down. The absolute value is taken in 64
        // bits, so even the lowest 32-bit number has one, which the limit on the sides then
        // refuses.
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
    // Pixel data may not start inside the headers.
    if (offset < FileHeaderSize + headerSize)
        return std::nullopt;
    std::uint64_t pixelBytes = 0, padding = 0;
    switch (compression) {
    case 0:  // plain
    case 3: {  // bit fields
        // Rows are padded to whole 4-byte units. Five pixels of 24 bits are 120 bits, so the
        // stride is (120 + 31) / 32 * 4 = 16 bytes, of which 15 are used and 1 is padding.
        const auto stride = static_cast<std::uint64_t>((width * bitCount + 31) / 32 * 4);
        pixelBytes = stride * static_cast<std::uint64_t>(height);
        padding = stride - static_cast<std::uint64_t>((width * bitCount + 7) / 8);
        break;
    }
    case 1:  // run-length coded, 8 or 4 bits
    case 2:
        // The length of run-length data cannot be worked out from the sides, so the header has to
        // state it. Padding stays 0 here, and the data must be there in full.
        if (imageSize == 0)
            return std::nullopt;
        pixelBytes = imageSize;
        break;
    default:
        return std::nullopt;
    }
    // With the 16-byte rows above, two rows and an offset of 54, a file of 85 bytes passes and the
    // result is 86. The extent can thus exceed the file's size, and LoadFromFile fills the gap.
    if (offset + pixelBytes - padding > bytes.size())
        return std::nullopt;
    return offset + pixelBytes;
}

} // namespace

QString DisplayString(const std::string& text) { return QString::fromStdString(DecodeTextBytes(text)); }

// A TColor holds red in its lowest byte, so 0x0000FF is red; QRgb has red and blue the other way
// round.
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

namespace {

// The rectangle, in B's coordinates, around the pixels of B's Area that differ from A's at the
// same offset from AAt; both pictures are 32-bit RGB and A holds the whole area.
QRect Differences(const QImage& a, QPoint aAt, const QImage& b, const QRect& bArea)
{
    const int width = bArea.width();
    // Start values that the first differing row replaces; top staying at -1 means that no row
    // differed.
    int top = -1, bottom = -1, left = width, right = -1;
    for (int row = 0; row < bArea.height(); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(a.constScanLine(aAt.y() + row)) + aAt.x();
        const auto* to = reinterpret_cast<const QRgb*>(b.constScanLine(bArea.top() + row)) + bArea.left();
        if (std::memcmp(from, to, std::size_t(width) * sizeof(QRgb)) == 0)
            continue;
        if (top < 0)
            top = row;
        bottom = row;
        int l = 0, r = width - 1;
        // Neither loop needs a bound, because memcmp has just shown that the row holds a
        // difference. If row 2 differs at columns 3 and 6 and row 4 at column 5, the result is 4
        // wide and 3 high, starting at column 3, row 2.
        while (from[l] == to[l])
            ++l;
        while (from[r] == to[r])
            --r;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (top < 0)
        return {};
    return QRect(bArea.left() + left, bArea.top() + top, right - left + 1, bottom - top + 1);
}

} // namespace

// The canvas keeps a reference to the image, which has to outlive it.
TCanvas::TCanvas(QImage& image, std::function<void(const QRect&)> changed) : image_(image), changed_(std::move(changed)) {}

void TCanvas::Changed(const QRect& area)
{
    if (!area.isEmpty() && changed_)
        changed_(area);
}

// Sets one pixel and tells whether it changed; points outside the picture are ignored. Callers
// gather the true results into their dirty rectangle.
bool TCanvas::Plot(int x, int y, TColor color, TPenMode mode)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return false;
    const QRgb rgb = ColorToQColor(color).rgb();
    const QRgb old = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    // Xor clears the top byte, as 0xFF ^ 0xFF is 0, so it is put back. Red over green, 0xFFFF0000
    // ^ 0xFF00FF00, becomes 0xFFFFFF00; plotting red again gives green back.
    const QRgb now = mode == pmXor ? (old ^ rgb) | 0xFF000000 : rgb;
    if (now == old)
        return false;
    // scanLine() detaches a shared image, so it is called only once a change is certain; the
    // reading above uses constScanLine().
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = now;
    return true;
}

// Copies a block after clipping it to this picture. The source must be 32-bit RGB, contain the
// whole area and be another image than the target, since rows are copied with memcpy.
void TCanvas::Blit(int x, int y, const QImage& source, QRect area)
{
    const QRect target = QRect(x, y, area.width(), area.height()) & image_.rect();
    if (target.isEmpty())
        return;
    // Moves the source area by what was clipped at the left and top. With x = -3 and a 10-pixel
    // area from column 0, the target covers columns 0 to 6 and the source starts at column 3, so
    // the shift below is 3.
    area = QRect(area.topLeft() + (target.topLeft() - QPoint(x, y)), target.size());
    const QPoint shift = area.topLeft() - target.topLeft();
    const QRect changed = Differences(source, area.topLeft(), image_, target);
    if (changed.isEmpty())
        return;
    for (int row = changed.top(); row <= changed.bottom(); ++row)
        std::memcpy(reinterpret_cast<QRgb*>(image_.scanLine(row)) + changed.left(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(row + shift.y())) + changed.left() + shift.x(),
                    std::size_t(changed.width()) * sizeof(QRgb));
    Changed(changed);
}

void TCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void TCanvas::Line(int x, int y, QRect& dirty)
{
    // Bresenham from the pen position up to, but not including, (x, y).
    int cx = penX_, cy = penY_;
    const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
    const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
    int err = dx + dy;
    // The end point is left out so that chained lines plot a shared corner once; in pmXor a second
    // plot would undo the first. From (0, 0) to (3, 1) the loop plots (0, 0), (1, 0) and (2, 1).
    while (cx != x || cy != y) {
        if (Plot(cx, cy, Pen.Color, Pen.Mode))
            dirty |= QRect(cx, cy, 1, 1);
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
}

// Gathers the whole line into one change report.
void TCanvas::LineTo(int x, int y)
{
    QRect dirty;
    Line(x, y, dirty);
    Changed(dirty);
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return clBlack;
    return QRgbToColor(image_.pixel(x, y));
}

// Plots in pmCopy whatever the pen's mode, and leaves the pen where it is.
void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (Plot(x, y, color, pmCopy))
        Changed(QRect(x, y, 1, 1));
}

void TCanvas::PolyBezier(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    QRect dirty;
    MoveTo(points[0].X, points[0].Y);
    // Each curve takes three more points and starts at the last point of the one before. Seven
    // points give two curves; with six, the last two are ignored.
    for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
        const TPoint p0 = points[i - 1], p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
        // One step per pixel of the control polygon.
        auto leg = [](TPoint a, TPoint b) { return std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)); };
        const int steps = std::max(1, leg(p0, p1) + leg(p1, p2) + leg(p2, p3));
        for (int k = 1; k <= steps; ++k) {
            // At k == steps t is exactly 1, so each curve ends on p3 without rounding drift. Steps
            // that round to the pen's own position draw nothing.
            const double t = double(k) / steps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            Line(static_cast<int>(std::lround(a * p0.X + b * p1.X + c * p2.X + d * p3.X)),
                 static_cast<int>(std::lround(a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y)), dirty);
        }
    }
    // Line leaves out its end point, so the last point of the curve is plotted here; a list of one
    // point gives a single dot.
    if (Plot(penX_, penY_, Pen.Color, Pen.Mode))
        dirty |= QRect(penX_, penY_, 1, 1);
    Changed(dirty);
}

void TCanvas::FillRect(const TRect& rect)
{
    // Clipped before the block is made, so a huge rectangle costs no more than the picture's own
    // size.
    const QRect area = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()) & image_.rect();
    if (area.isEmpty())
        return;
    QImage block(area.size(), QImage::Format_RGB32);
    block.fill(ColorToQColor(Brush.Color));
    Blit(area.left(), area.top(), block, block.rect());
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect)
{
    const QImage& src = source.image_;
    // Nothing is stretched: the smaller of the two sizes is copied from the top left corners.
    int width = std::min(dest.Width(), sourceRect.Width());
    int height = std::min(dest.Height(), sourceRect.Height());
    int sx = sourceRect.Left, sy = sourceRect.Top, dx = dest.Left, dy = dest.Top;
    // Clip to the source picture, keeping source and destination aligned.
    if (sx < 0) { width += sx; dx -= sx; sx = 0; }
    if (sy < 0) { height += sy; dy -= sy; sy = 0; }
    // With a source left of -4, a destination left of 10 and a width of 20, the steps above give
    // source 0, destination 14 and width 16; here the right and bottom edges follow. The
    // destination's edges are left to Blit and Plot.
    width = std::min(width, src.width() - sx);
    height = std::min(height, src.height() - sy);
    if (width <= 0 || height <= 0 || image_.isNull())
        return;
    const QRect area(sx, sy, width, height);
    if (CopyMode == cmSrcCopy) {
        // Copying within one picture goes through a separate piece, because source and target rows
        // may overlap.
        if (&src == &image_)
            Blit(dx, dy, src.copy(area), QRect(QPoint(0, 0), area.size()));
        else
            Blit(dx, dy, src, area);
        return;
    }
    // Any mode other than cmSrcCopy is drawn as xor. The piece is a copy, so pixels already
    // changed are not read again when both pictures are the same.
    const QImage piece = src.copy(area);
    QRect dirty;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Plot(dx + x, dy + y, QRgbToColor(piece.pixel(x, y)), pmXor))
                dirty |= QRect(dx + x, dy + y, 1, 1);
    Changed(dirty);
}

void TCanvas::Draw(int x, int y, const QImage& picture)
{
    if (picture.isNull())
        return;
    // Blit reads rows as 32-bit pixels, so other formats are converted first.
    if (picture.format() == QImage::Format_RGB32)
        Blit(x, y, picture, picture.rect());
    else
        Blit(x, y, picture.convertToFormat(QImage::Format_RGB32), picture.rect());
}

void TCanvas::DrawCell(int x, int y, const QImage& picture, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // A large enough picture is cropped to its top left part without a temporary cell. Otherwise
    // the cell below fills what the picture does not cover with black.
    if (picture.width() >= width && picture.height() >= height && picture.format() == QImage::Format_RGB32) {
        Blit(x, y, picture, QRect(0, 0, width, height));
        return;
    }
    QImage cell(width, height, QImage::Format_RGB32);
    cell.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter painter(&cell);
        painter.drawImage(QPoint(0, 0), picture);
    }
    Blit(x, y, cell, cell.rect());
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (image_.isNull())
        return;
    QFont font;
    if (!Font.Name.empty())
        font.setFamily(QString::fromStdString(Font.Name));
    // Qt refuses point sizes of 0 and below.
    font.setPointSize(std::max(Font.Size, 1));
    const QString qtext = DisplayString(text);
    const QFontMetrics metrics(font, &image_);
    const QRect cell(x, y, metrics.horizontalAdvance(qtext), metrics.height());
    // Glyphs can reach beyond their cell, as slanted ones do, so their bounding box is added to
    // the watched area. That box is relative to the baseline, hence the shift by the ascent: with
    // y = 5 and an ascent of 12 the baseline lies at 17.
    const QRect area = (cell | metrics.boundingRect(qtext).translated(x, y + metrics.ascent())) & image_.rect();
    if (area.isEmpty())
        return;
    const QImage before = image_.copy(area);
    QPainter painter(&image_);
    painter.setFont(font);
    // With another brush style the picture stays visible behind the text.
    if (Brush.Style == bsSolid)
        painter.fillRect(cell, ColorToQColor(Brush.Color));
    painter.setPen(ColorToQColor(Font.Color));
    painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
    // Drawing must be finished before the image is compared with the copy taken earlier.
    painter.end();
    Changed(Differences(before, QPoint(0, 0), image_, area));
}

// The canvas is tied to this object's own image and the callback to its address, which is why the
// copy operations below transfer the picture and not the canvas.
TBitmap::TBitmap() : canvas_(image_, [this](const QRect& area) { Changed(area); }) {}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

// Takes over the picture alone; OnChange and the canvas settings start fresh.
TBitmap::TBitmap(const TBitmap& other) : TBitmap()
{
    image_ = other.image_;
}

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    if (this != &other)
        Replace(other.image_);
    return *this;
}

void TBitmap::Changed(const QRect& area)
{
    if (!area.isEmpty() && OnChange)
        OnChange(area);
}

void TBitmap::Replace(const QImage& image)
{
    const bool alike = image_.size() == image.size() && image_.format() == image.format();
    // Pictures of equal size and format are compared pixel by pixel; otherwise the area covering
    // both is reported. It is worked out before the old picture is replaced.
    const QRect area = alike ? Differences(image, QPoint(0, 0), image_, image_.rect()) : image_.rect() | image.rect();
    image_ = image;  // shared either way
    Changed(area);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == image_.width() && height == image_.height())
        return;
    QImage resized;
    // If either side is 0 the picture becomes a null image. Otherwise the old content stays at the
    // top left and new space is black.
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(Qt::black);
        if (!image_.isNull()) {
            QPainter painter(&resized);
            painter.drawImage(QPoint(0, 0), image_);
        }
    }
    // Covers the old and the new extent: going from 100 x 50 to 60 x 80 reports 100 x 80.
    const QRect area = image_.rect() | resized.rect();
    image_ = std::move(resized);
    Changed(area);
}

void TBitmap::LoadFromFile(const std::string& path)
{
    std::error_code error;
    // Checked before reading, so an oversized file is not loaded into memory. If the size cannot
    // be determined, the read below decides.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > MaxBitmapFileSize)
        throw EInvalidGraphic("Bitmap image is not valid");
    std::string bytes;
    if (ReadFileBytes(path, bytes) != TextReadResult::Ok)
        throw EFOpenError("Cannot open file " + path);
    const std::optional<std::uint64_t> extent = BitmapFileExtent(bytes);
    if (extent && *extent > bytes.size())
        bytes.resize(static_cast<std::size_t>(*extent), '\0');  // the missing last-row padding
    // Decoding goes into a local image, so a failed load throws with the bitmap unchanged and no
    // OnChange.
    QImage decoded;
    if (!extent ||
        !decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP"))
        throw EInvalidGraphic("Bitmap image is not valid");
    Assign(decoded);
}

// Brings any image into the 32-bit format the canvas relies on; a null image empties the bitmap.
void TBitmap::Assign(const QImage& image)
{
    Replace(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32));
}
