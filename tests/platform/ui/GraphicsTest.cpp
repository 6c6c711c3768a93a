/*
 * Checks drawing, bitmap files and image lists by comparing single pixels and whole pictures held
 * in memory. Pictures built by Pattern carry their own coordinates in their pixels, so a shifted,
 * flipped or badly clipped result shows up as a wrong colour. BmpBytes turns such a picture into
 * file bytes, which loading tests write whole, cut or altered into a TempDir and read back with
 * LoadFromFile. The change tests hang a recorder on OnChange and compare what it is told with the
 * pixels that really differ.
 */
#include "platform/ui/Graphics.h"
#include "platform/ui/ImageList.h"

#include "TempDir.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The buffer writes straight into bytes, so it must be open before save runs and the string is
// copied out last. The result contains zero bytes; use its size, not a terminator.
std::string BmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// Red holds x, green holds y and blue is fixed at 0x40, so pixel (6, 4) is qRgb(6, 4, 0x40).
// Positions stay distinct up to 256 a side, and no pixel is black, white or a pure primary, the
// colours the tests draw with.
QImage Pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 0x40));
    return image;
}

} // namespace

// Colour integers run blue, green, red from the high byte down, the reverse of qRgb: 0x12, 0x34,
// 0x56 becomes 0x563412.
TEST(Colors, LowByteIsRed)
{
    EXPECT_EQ(ColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(QRgbToColor(qRgb(0x12, 0x34, 0x56)), 0x563412);
}

TEST(Canvas, LineLeavesOutItsEndPointAndClipsToThePicture)
{
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = 0x0000FF;
    // Starts three pixels left of the picture; the visible part must still run from x 0 to 4, with
    // x 5 left out as the end point.
    canvas.MoveTo(-3, 2);
    canvas.LineTo(5, 2);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(canvas.Pixel(x, 2), 0x0000FF) << x;
    EXPECT_EQ(canvas.Pixel(5, 2), clBlack);
    canvas.MoveTo(7, 0);
    canvas.LineTo(7, 4);
    EXPECT_EQ(canvas.Pixel(7, 3), 0x0000FF);
    EXPECT_EQ(canvas.Pixel(7, 4), clBlack);
    // Reading outside the picture yields black instead of failing.
    EXPECT_EQ(canvas.Pixel(-1, 0), clBlack);
    EXPECT_EQ(canvas.Pixel(10, 0), clBlack);
    canvas.SetPixel(10, 10, clWhite);  // outside: ignored
}

// A Bezier segment whose control points lie on its chord is a straight line, so LineTo can supply
// the expected picture. Seven points make two segments (a start, then three per segment); the
// eighth cannot complete a third.
TEST(Canvas, BezierWithControlPointsOnTheLinesDrawsThePolylineAndItsEnd)
{
    TBitmap curve(20, 10), lines(20, 10);
    curve.Canvas().Pen.Color = lines.Canvas().Pen.Color = 0x0000FF;
    // Two segments: (0,8) to (6,2) and on to (18,2), the control points a third of the way.
    curve.Canvas().PolyBezier({{0, 8}, {2, 6}, {4, 4}, {6, 2}, {10, 2}, {14, 2}, {18, 2}, {19, 9}});
    lines.Canvas().MoveTo(0, 8);
    lines.Canvas().LineTo(6, 2);
    lines.Canvas().LineTo(18, 2);
    // LineTo omits its end point while PolyBezier draws it, so the last pixel is added by hand
    // before the pictures are compared.
    lines.Canvas().SetPixel(18, 2, 0x0000FF);
    EXPECT_EQ(curve.Image(), lines.Image()) << "the unfinished tail (19,9) is left out";
}

TEST(Canvas, XorPenAndInvertingCopy)
{
    TBitmap bitmap(4, 1);
    bitmap.Canvas().SetPixel(0, 0, 0x00FF00);
    bitmap.Canvas().Pen = {0x0000FF, pmXor};
    bitmap.Canvas().MoveTo(0, 0);
    bitmap.Canvas().LineTo(2, 0);
    // Pixel 0 was 0x00FF00, and xor with 0x0000FF gives 0x00FFFF; pixel 1 was black and takes the
    // pen colour itself.
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), 0x00FFFF);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 0), 0x0000FF);

    TBitmap source(1, 1);
    source.Canvas().SetPixel(0, 0, 0x0000FF);
    bitmap.Canvas().CopyMode = cmSrcInvert;
    bitmap.Canvas().CopyRect(Rect(0, 0, 1, 1), source.Canvas(), Rect(0, 0, 1, 1));
    // Xor with the same red a second time restores the starting value: 0x00FFFF ^ 0x0000FF =
    // 0x00FF00.
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), 0x00FF00);
}

TEST(Canvas, CopyFromOutsideTheSourceLeavesTheDestination)
{
    TBitmap source;
    source.Assign(Pattern(4, 4));
    TBitmap dest(6, 6);
    // White marks untouched pixels; a new bitmap is black, which could not be told from a copy
    // that wrote black for missing source pixels.
    dest.Canvas().Brush.Color = clWhite;
    dest.Canvas().FillRect(Rect(0, 0, 6, 6));
    // Destination (x, y) reads source (x - 1, y + 2). The source is 4 by 4, so only x 1 to 4 and y
    // 0 to 1 have something to copy.
    dest.Canvas().CopyRect(Rect(0, 0, 6, 6), source.Canvas(), Rect(-1, 2, 5, 8));
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), clWhite);            // source x -1
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), QRgbToColor(qRgb(0, 2, 0x40)));
    EXPECT_EQ(dest.Canvas().Pixel(4, 1), QRgbToColor(qRgb(3, 3, 0x40)));
    EXPECT_EQ(dest.Canvas().Pixel(1, 2), clWhite);            // source y 4
    EXPECT_EQ(dest.Canvas().Pixel(5, 0), clWhite);            // source x 4
}

TEST(Bitmap, NewAreaIsBlackAndKeptPixelsStay)
{
    TBitmap bitmap(2, 2);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clBlack);
    bitmap.Canvas().SetPixel(1, 1, 0x123456);
    bitmap.SetSize(3, 3);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), 0x123456);
    EXPECT_EQ(bitmap.Canvas().Pixel(2, 2), clBlack);
}

TEST(Bitmap, LoadsAWindowsBitmap)
{
    TempDir dir;
    const std::string path = dir.write("a.bmp", BmpBytes(Pattern(7, 5)));
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    EXPECT_EQ(bitmap.Width(), 7);
    EXPECT_EQ(bitmap.Height(), 5);
    // BMP rows are normally stored bottom-up, so the bottom right corner also proves that the rows
    // came out in the right order.
    EXPECT_EQ(bitmap.Canvas().Pixel(6, 4), QRgbToColor(qRgb(6, 4, 0x40)));
}

TEST(Bitmap, RealSkinBitmapLoads)
{
    // Needs this file installed on the machine; without it LoadFromFile throws and the test fails.
    const std::string path = "/usr/share/audacious/Skins/Debian/main.bmp";
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    EXPECT_EQ(bitmap.Width(), 275);
    EXPECT_EQ(bitmap.Height(), 116);
}

TEST(Bitmap, RefusesBrokenFiles)
{
    TempDir dir;
    const std::string good = BmpBytes(Pattern(8, 8));
    std::string wide = BmpBytes(Pattern(4, 1));
    // The width is a little-endian number starting at byte 18: 0x01 + 0x10 * 256 = 4097, one more
    // than the limit.
    wide[18] = static_cast<char>(0x01);  // width 4097
    wide[19] = static_cast<char>(0x10);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated pixels", good.substr(0, good.size() - 1)},
        {"truncated header", good.substr(0, 20)},
        {"wider than 4096", wide},
        {"not a bitmap", "GIF89a not a bitmap at all, just some text"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("x.bmp", c.bytes);
        TBitmap bitmap;
        EXPECT_THROW(bitmap.LoadFromFile(path), EInvalidGraphic) << c.name;
        EXPECT_FALSE(IsCompleteBitmapFile(c.bytes)) << c.name;
    }
    EXPECT_TRUE(IsCompleteBitmapFile(good));
}

TEST(Bitmap, AFileWithoutTheLastRowsPaddingLoads)
{
    TempDir dir;
    const std::string whole = BmpBytes(Pattern(7, 5));  // 21 bytes a row, padded to 24
    // Drops exactly the three padding bytes. As rows are stored bottom-up, they belong to the top
    // row, y 0; cutting a fourth byte damages pixel (6, 0).
    const std::string path = dir.write("a.bmp", whole.substr(0, whole.size() - 3));
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    EXPECT_EQ(bitmap.Width(), 7);
    EXPECT_EQ(bitmap.Canvas().Pixel(6, 0), QRgbToColor(qRgb(6, 0, 0x40)));  // the file's last row
    EXPECT_EQ(bitmap.Canvas().Pixel(6, 4), QRgbToColor(qRgb(6, 4, 0x40)));
    const std::string shorter = dir.write("b.bmp", whole.substr(0, whole.size() - 4));
    EXPECT_THROW(bitmap.LoadFromFile(shorter), EInvalidGraphic) << "a pixel byte is missing";
}

TEST(Bitmap, MissingFileCannotBeOpened)
{
    TempDir dir;
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(dir.file("none.bmp"));
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.file("none.bmp"));
    }
}

TEST(ImageList, FramesAreCutToTheListSize)
{
    TImageList list(3, 2);
    TBitmap source;
    source.Assign(Pattern(2, 2));  // narrower than a frame
    EXPECT_EQ(list.Add(source), 0);
    EXPECT_EQ(list.Count(), 1);
    const TBitmap frame = list.Frame(0);
    EXPECT_EQ(frame.Width(), 2) << "no wider than the bitmap";
    EXPECT_EQ(frame.Height(), 2);
    EXPECT_EQ(frame.Canvas().Pixel(1, 1), QRgbToColor(qRgb(1, 1, 0x40)));
    TBitmap target(3, 2);
    target.Canvas().Brush.Color = clWhite;
    target.Canvas().FillRect(Rect(0, 0, 3, 2));
    list.Draw(target.Canvas(), 0, 0, 0);
    // The frame is two pixels wide but its cell is three, so column 2 turns from white to black.
    EXPECT_EQ(target.Canvas().Pixel(2, 0), clBlack) << "drawn in a cell of the frame size";

    list.SetSize(4, 4);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, AnIndexOutsideTheListDrawsNothing)
{
    TImageList list(2, 2);
    TBitmap red(2, 2);
    red.Canvas().Brush.Color = 0x0000FF;
    red.Canvas().FillRect(Rect(0, 0, 2, 2));
    list.Add(red);
    TBitmap target(6, 2);
    // The list holds one frame, so 0 is the sole valid index; 1 tests the first value past the
    // end.
    for (int index : {-1, 1, 100})
        list.Draw(target.Canvas(), 0, 0, index);
    EXPECT_EQ(target.Canvas().Pixel(0, 0), clBlack);
    list.Draw(target.Canvas(), 4, 0, 0);
    EXPECT_EQ(target.Canvas().Pixel(4, 0), 0x0000FF);
    EXPECT_EQ(target.Canvas().Pixel(3, 0), clBlack);
    EXPECT_TRUE(list.Frame(1).Empty());
}

// Each case draws twice on a fresh copy of the pattern. The first run must give one report with
// the exact area, the second none, because the pixels already have those values.
TEST(Canvas, ReportsOnlyTheRectangleItChangedAndNothingWhenDrawnAgain)
{
    const QImage pattern = Pattern(10, 8);
    QImage edited = pattern.copy();
    edited.setPixel(6, 5, qRgb(1, 2, 3));
    TBitmap source;
    source.Assign(edited);
    QImage stamp(4, 4, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
        QRect changed;
    };
    const Case cases[] = {
        {"pixel", [](TCanvas& c) { c.SetPixel(3, 4, 0x0000FF); }, QRect(3, 4, 1, 1)},
        {"line", [](TCanvas& c) { c.Pen.Color = 0x00FF00; c.MoveTo(1, 1); c.LineTo(5, 1); }, QRect(1, 1, 4, 1)},
        {"curve", [](TCanvas& c) { c.Pen.Color = 0x00FF00; c.PolyBezier({{1, 6}, {2, 6}, {3, 6}, {4, 6}}); },
         QRect(1, 6, 4, 1)},
        {"fill", [](TCanvas& c) { c.Brush.Color = 0xFF0000; c.FillRect(Rect(2, 2, 6, 5)); }, QRect(2, 2, 4, 3)},
        {"copy of a picture that differs in one pixel",
         [&](TCanvas& c) { c.CopyRect(Rect(0, 0, 10, 8), source.Canvas(), Rect(0, 0, 10, 8)); }, QRect(6, 5, 1, 1)},
        {"picture reaching past the edge", [&](TCanvas& c) { c.Draw(8, 6, stamp); }, QRect(8, 6, 2, 2)},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        bitmap.Assign(pattern);
        std::vector<QRect> reported;
        // Attached after Assign, so that loading the pattern is not counted as a report.
        bitmap.OnChange = [&](const QRect& area) { reported.push_back(area); };
        c.draw(bitmap.Canvas());
        ASSERT_EQ(reported.size(), 1u) << c.name;
        EXPECT_EQ(reported[0], c.changed) << c.name;
        reported.clear();
        c.draw(bitmap.Canvas());
        EXPECT_TRUE(reported.empty()) << c.name;
    }
}

TEST(Bitmap, TakingAnEqualPictureIsNoChange)
{
    TBitmap bitmap;
    bitmap.Assign(Pattern(10, 8));
    int changes = 0;
    QRect last;
    bitmap.OnChange = [&](const QRect& area) {
        ++changes;
        last = area;
    };
    TBitmap equal;
    equal.Assign(Pattern(10, 8));  // the same pixels, held apart
    // Equality goes by pixels, not by shared storage. The callback stays with the target through
    // both assignments, since the wider picture is still reported to it, as one area covering the
    // new size.
    bitmap = equal;
    EXPECT_EQ(changes, 0);
    TBitmap wider;
    wider.Assign(Pattern(12, 8));
    bitmap = wider;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, QRect(0, 0, 12, 8));
}
