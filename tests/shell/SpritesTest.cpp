/*
 * Checks the cutting and drawing helpers by reading single pixels back from the destinations. The
 * sprite tests use a sheet whose colours encode their own coordinates, so a pixel read from an
 * image, bitmap or list frame names the sheet position it came from. The bar and column tests give
 * each row or index its own colour instead, which shows both how many were drawn and in which
 * order.
 */
#include "shell/GeneralFunctions.h"
#include "skins/SkinUnit.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A sheet whose pixel (x, y) has red x and green y.
TBitmap Sheet(int width, int height)
{
    TBitmap sheet(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.Canvas().SetPixel(x, y, x | y << 8);
    return sheet;
}

// Expected colour for a sheet position. The shift binds tighter than the bitwise or, so At(10, 20)
// is 10 | 5120 = 0x140A. Coordinates must stay below 256, or x would spill into the green byte.
TColor At(int x, int y)
{
    return x | y << 8;
}

} // namespace

TEST(Sprites, CutsCopyTheRectangleIntoAPictureOfTheDestinationsSize)
{
    const TBitmap sheet = Sheet(40, 30);
    QWidget parent;
    TImage image(&parent);
    image.SetBounds(0, 0, 6, 5);
    CutToImage(sheet, 10, 20, 4, 3, image);
    EXPECT_EQ(image.Picture().Width(), 6);
    EXPECT_EQ(image.Picture().Height(), 5);
    EXPECT_EQ(image.Picture().Canvas().Pixel(0, 0), At(10, 20));
    EXPECT_EQ(image.Picture().Canvas().Pixel(3, 2), At(13, 22));
    EXPECT_EQ(image.Picture().Canvas().Pixel(4, 0), clBlack);  // outside W by H: a new bitmap's black

    // The cut ends at column 38 and row 28, just inside the 40 by 30 sheet, so nothing is clipped
    // here.
    TBitmap bitmap(3, 3);
    CutToBitmap(sheet, 36, 26, 3, 3, bitmap);
    EXPECT_EQ(bitmap.Canvas().Pixel(2, 2), At(38, 28));

    TImageList list(2, 2);
    CutToImageList(sheet, 0, 0, 2, 2, list);
    CutToImageList(sheet, 5, 6, 2, 2, list);
    // Each cut appends a frame, so the second one is Frame(1), and its pixel (1, 1) is sheet pixel
    // (5 + 1, 6 + 1).
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Frame(1).Canvas().Pixel(1, 1), At(6, 7));
}

// The part of a rectangle that the sheet does not hold is left out of the picture, for every
// kind of destination, so that nothing is shown there.
TEST(Sprites, APartOfTheRectangleOutsideTheSheetIsLeftOut)
{
    const TBitmap sheet = Sheet(40, 30);
    // The expected size is the destination's 6 by 5, limited by what remains of the sheet from (X,
    // Y). At (38, 10) two columns remain, giving 2 by 5. At (40, 0) no column remains, and the
    // height drops to 0 too although rows are left.
    const struct {
        int X, Y;
        int Width, Height;  // of the picture
    } cases[] = {{10, 20, 6, 5}, {38, 10, 2, 5}, {10, 28, 6, 2}, {38, 28, 2, 2}, {40, 0, 0, 0}, {50, 40, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        QWidget parent;
        TImage image(&parent);
        image.SetBounds(0, 0, 6, 5);
        CutToImage(sheet, c.X, c.Y, 4, 3, image);
        TBitmap bitmap(6, 5);
        CutToBitmap(sheet, c.X, c.Y, 4, 3, bitmap);
        TImageList list(6, 5);
        CutToImageList(sheet, c.X, c.Y, 4, 3, list);
        ASSERT_EQ(list.Count(), 1);
        for (const TBitmap& picture : {image.Picture(), bitmap, list.Frame(0)}) {
            EXPECT_EQ(picture.Width(), c.Width);
            EXPECT_EQ(picture.Height(), c.Height);
            EXPECT_EQ(picture.Empty(), c.Width == 0);
            if (!picture.Empty()) {
                // The smallest non-empty picture is 2 by 2, so (1, 1) exists in each of them.
                EXPECT_EQ(picture.Canvas().Pixel(1, 1), At(c.X + 1, c.Y + 1));
            }
        }
        // Drawn on a canvas, which keeps no background, the missing part is black as before.
        TBitmap target(6, 5);
        // Filled white first, so a drawer that skipped the missing part would leave white at (5,
        // 4) instead of black.
        target.Canvas().Brush.Color = clWhite;
        target.Canvas().FillRect(Rect(0, 0, 6, 5));
        list.Draw(target.Canvas(), 0, 0, 0);
        EXPECT_EQ(target.Canvas().Pixel(5, 4), clBlack);
        EXPECT_EQ(target.Canvas().Pixel(1, 1), c.Width ? At(c.X + 1, c.Y + 1) : clBlack);
        DrawImageAt(image, 0, 0, target.Canvas());
        EXPECT_EQ(target.Canvas().Pixel(1, 1), c.Width ? At(c.X + 1, c.Y + 1) : clBlack);
    }
}

TEST(Sprites, ImageListToImageShowsTheFrameAtTheFramesSize)
{
    const TBitmap sheet = Sheet(40, 30);
    TImageList list(3, 2);
    for (int i = 0; i < 3; ++i)
        CutToImageList(sheet, 10 * i, 0, 3, 2, list);
    QWidget parent;
    TImage image(&parent);
    image.SetBounds(0, 0, 30, 30);
    // Frame 2 was cut at x = 20. The picture takes the frame's 3 by 2 size, not the control's 30
    // by 30.
    ImageListToImage(image, list, 2);
    EXPECT_EQ(image.Picture().Width(), 3);
    EXPECT_EQ(image.Picture().Height(), 2);
    EXPECT_EQ(image.Picture().Canvas().Pixel(0, 1), At(20, 1));
    ImageListToImage(image, list, 3);  // past the last frame: an empty picture
    EXPECT_TRUE(image.Picture().Empty());
}

TEST(Sprites, DrawImageAtCopiesTheImagesOwnSize)
{
    QWidget parent;
    TImage image(&parent);
    // The control is smaller than its 5 by 5 picture, and the control's size limits the copy.
    // Drawn at (4, 3) it covers x 4 to 5 and y 3 to 4, so (6, 4) and (5, 5) are the first pixels
    // outside.
    image.SetBounds(0, 0, 2, 2);
    image.SetPicture(Sheet(5, 5));
    TBitmap target(10, 10);
    target.Canvas().Brush.Color = clWhite;
    target.Canvas().FillRect(Rect(0, 0, 10, 10));
    DrawImageAt(image, 4, 3, target.Canvas());
    EXPECT_EQ(target.Canvas().Pixel(5, 4), At(1, 1));
    EXPECT_EQ(target.Canvas().Pixel(6, 4), clWhite);
    EXPECT_EQ(target.Canvas().Pixel(5, 5), clWhite);
}

TEST(Sprites, VisBarLines)
{
    VisBackgroundColor = 0x000001;
    VisDotsColor = 0x000002;
    for (int i = 0; i < 16; ++i)
        VisAnalyzerColors[i] = 0x000100 * (i + 1);
    const struct {
        int segments, background;
        bool drawBackground;
        // Background rows are counted from the bottom, underneath the segments: 2 segments with a
        // background of 5 still fill five rows, not seven. The dots fall on rows 0 and 2, where no
        // segment hides them.
        std::vector<TColor> rows;  // y = 20, 18, ..., 8
    } cases[] = {
        {0, 5, true, {2, 1, 2, 1, 1, 0, 0}},
        {2, 5, true, {0x100, 0x200, 2, 1, 1, 0, 0}},
        {3, 5, false, {0x100, 0x200, 0x300, 0, 0, 0, 0}},
        {40, 0, false, {0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700}},  // more than 16 stops at 16
    };
    for (const auto& c : cases) {
        TBitmap target(10, 40);
        DrawVisBar(target.Canvas(), 3, 20, c.segments, c.background, 4, 2, c.drawBackground);
        std::vector<TColor> rows;
        for (int y = 20; y >= 8; y -= 2) {
            rows.push_back(target.Canvas().Pixel(3, y));
            EXPECT_EQ(target.Canvas().Pixel(6, y), target.Canvas().Pixel(3, y));
            // The bar is 4 wide from x = 3, so it ends at 6.
            EXPECT_EQ(target.Canvas().Pixel(7, y), clBlack) << "end point drawn";
            EXPECT_EQ(target.Canvas().Pixel(3, y - 1), clBlack);
        }
        EXPECT_EQ(rows, c.rows) << c.segments << " " << c.background;
    }
}

TEST(Sprites, VisColumnPixels)
{
    TColor colors[33];
    for (int i = 0; i < 33; ++i)
        colors[i] = i + 1;
    const struct {
        // Both ends are drawn, so a count of 5 sets 6 pixels, y = 45 up to 40. Counts above 32
        // stop at the last of the 33 colours, and -1 draws nothing.
        int count, pixels;
    } cases[] = {{0, 1}, {5, 6}, {32, 33}, {40, 33}, {-1, 0}};
    for (const auto& c : cases) {
        TBitmap target(3, 50);
        DrawVisColumn(c.count, 1, 45, colors, target.Canvas());
        int set = 0;
        for (int y = 0; y < 50; ++y)
            if (target.Canvas().Pixel(1, y) != clBlack) {
                ++set;
                EXPECT_EQ(target.Canvas().Pixel(1, y), colors[45 - y]);
            }
        EXPECT_EQ(set, c.pixels) << c.count;
    }
}
