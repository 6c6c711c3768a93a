/*
 * Drives images, paint boxes, canvases and numbered cursors through Qt widgets and compares what
 * they report and paint with fixed expectations. The mouse tests send events to a shown window,
 * and the bound handlers append to a text log, so the order of the handlers is checked as well as
 * their arguments. The repaint tests attach a paint log to a window that has settled, change a
 * canvas or a picture, let the event loop run for some milliseconds and then ask which control
 * painted which area. Colours have blue in the high byte and red in the low one, so 0x0000FF is
 * red.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include "MessageRecorder.h"
#include "PaintLog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A shown window holding one 40 x 20 image at (10, 10) whose events are written to a log.
struct ImageWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The window is the parent and deletes the image with itself, so this raw pointer is good for
    // as long as the window exists.
    TImage* image = new TImage(window.get());
    std::vector<std::string> log;

    explicit ImageWindow(bool withDblClick)
    {
        window->setGeometry(100, 100, 200, 100);
        image->SetBounds(10, 10, 40, 20);
        auto button = [](TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; };
        // The handlers capture this, so an ImageWindow has to stay where it was constructed.
        // Moving it would leave them writing to the old object's log.
        image->OnMouseDown = [this, button](QObject*, TMouseButton b, TShiftState s, int x, int y) {
            log.push_back(std::string("down ") + button(b) + (s.Contains(ssDouble) ? " double " : " ") + At(x, y));
        };
        image->OnMouseMove = [this](QObject*, TShiftState s, int x, int y) {
            // Only moves with the left button held are logged, so a pointer that merely passes
            // over the image adds nothing to the expected sequences.
            if (s.Contains(ssLeft))
                log.push_back("move " + At(x, y));
        };
        image->OnMouseUp = [this, button](QObject*, TMouseButton b, TShiftState, int x, int y) {
            log.push_back(std::string("up ") + button(b) + " " + At(x, y));
        };
        image->OnClick = [this](QObject*) { log.push_back("click"); };
        // Bound on request only, because the events of a double click differ with and without this
        // handler.
        if (withDblClick)
            image->OnDblClick = [this](QObject*) { log.push_back("dblclick"); };
        window->show();
        // An ASSERT returns from its function and cannot be used in a constructor, so a window
        // that fails to appear is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    QWindow* handle() const { return window->windowHandle(); }
};

} // namespace

TEST(ImageEvents, ClickComesBeforeMouseUp)
{
    ImageWindow w(false);
    // Positions sent are those of the window, positions logged are those of the image at (10, 10):
    // (15, 12) arrives as 5,2.
    QTest::mousePress(w.handle(), Qt::LeftButton, {}, QPoint(15, 12));
    QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, QPoint(16, 13));
    // The release one pixel further on also brings a move to 6,3 before the click.
    EXPECT_EQ(w.log, (std::vector<std::string>{"down left 5,2", "move 6,3", "click", "up left 6,3"}));
}

TEST(ImageEvents, TheMouseStaysCapturedDuringADragAndNoClickFollowsOutside)
{
    ImageWindow w(false);
    QTest::mousePress(w.handle(), Qt::LeftButton, {}, QPoint(15, 12));
    QTest::mouseMove(w.handle(), QPoint(150, 80));
    QTest::mouseMove(w.handle(), QPoint(2, 3));
    QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, QPoint(2, 3));
    // (150, 80) less the image's corner gives 140,70, and (2, 3) gives -8,-7. Both lie outside the
    // 40 x 20 image, yet the moves and the release still reach it, and releasing there makes no
    // click.
    EXPECT_EQ(w.log, (std::vector<std::string>{"down left 5,2", "move 140,70", "move -8,-7", "up left -8,-7"}));
}

TEST(ImageEvents, RightButtonGivesNoClick)
{
    ImageWindow w(false);
    // Pressed and released at the same point inside the image, so only the choice of button can
    // keep the click away.
    QTest::mousePress(w.handle(), Qt::RightButton, {}, QPoint(15, 12));
    QTest::mouseRelease(w.handle(), Qt::RightButton, {}, QPoint(15, 12));
    EXPECT_EQ(w.log, (std::vector<std::string>{"down right 5,2", "up right 5,2"}));
}

TEST(ImageEvents, DoubleClickOnlyWhereAHandlerIsBound)
{
    // A double click arrives as press, release, second press, release. With a handler bound the
    // second press gives dblclick and a down marked double, with no second click; without one it
    // counts as another ordinary click.
    const struct {
        bool bound;
        std::vector<std::string> log;
    } cases[] = {
        {true, {"down left 5,2", "click", "up left 5,2", "dblclick", "down left double 5,2", "up left 5,2"}},
        {false, {"down left 5,2", "click", "up left 5,2", "down left 5,2", "click", "up left 5,2"}},
    };
    for (const auto& c : cases) {
        ImageWindow w(c.bound);
        QTest::mouseDClick(w.handle(), Qt::LeftButton, {}, QPoint(15, 12));
        EXPECT_EQ(w.log, c.log) << "bound " << c.bound;
    }
}

TEST(ImageEvents, AnExceptionInAHandlerIsShownAndTheProgramCarriesOn)
{
    ImageWindow w(false);
    // Replaces the logging click handler, so the log holds no "click" in this test.
    w.image->OnClick = [](QObject*) { throw std::runtime_error("Cannot open file x"); };
    Messages().Expect(ApplicationTitle(), "Cannot open file x");
    QTest::mouseClick(w.handle(), Qt::LeftButton, {}, QPoint(15, 12));
    // The click runs before the mouse up handler, so this entry shows that the exception did not
    // cut off the rest of the release.
    EXPECT_EQ(w.log.back(), "up left 5,2");
}

TEST(Image, PaintsItsPictureUnscaledAtTheTopLeft)
{
    QWidget parent;
    TImage image(&parent);
    image.SetBounds(0, 0, 4, 4);
    // Narrower and taller than the 4 x 4 control. Pixel (1, 3) lies within the picture, while (2,
    // 0) is just right of it and would be coloured if the picture were stretched or centred.
    TBitmap picture(2, 6);
    picture.Canvas().Brush.Color = 0x0000FF;
    picture.Canvas().FillRect(Rect(0, 0, 2, 6));
    image.SetPicture(picture);
    const QImage shot = image.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(4, 4));
    EXPECT_EQ(QRgbToColor(shot.pixel(1, 3)), 0x0000FF);
    EXPECT_NE(QRgbToColor(shot.pixel(2, 0)), 0x0000FF);
}

TEST(PaintBox, KeepsWhatIsDrawnOutsidePaintEvents)
{
    QWidget parent;
    TPaintBox box(&parent);
    box.SetBounds(0, 0, 8, 3);
    // Drawn while the box has not been shown and no paint event is running, so the canvas has to
    // keep the pixel until the grab.
    box.Canvas().SetPixel(7, 2, 0x00FF00);
    EXPECT_EQ(QRgbToColor(box.grab().toImage().pixel(7, 2)), 0x00FF00);
    // Widening from 8 to 10 has to enlarge the canvas image and carry the old pixels over.
    box.SetWidth(10);
    EXPECT_EQ(box.Canvas().Pixel(7, 2), 0x00FF00);
    EXPECT_EQ(box.Canvas().Image().width(), 10);
}

TEST(PaintBox, OnPaintDrawsBeforeTheBoxIsShown)
{
    QWidget parent;
    TPaintBox box(&parent);
    box.SetBounds(0, 0, 5, 5);
    int paints = 0;
    box.OnPaint = [&](QObject*) {
        ++paints;
        box.Canvas().SetPixel(2, 2, 0x0000FF);
    };
    // The parent is still hidden, so it is the grab that has to run OnPaint.
    EXPECT_EQ(QRgbToColor(box.grab().toImage().pixel(2, 2)), 0x0000FF);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Lets the paints caused by showing the window finish, as they would otherwise be counted
    // after the reset.
    QTest::qWait(20);
    paints = 0;
    box.update();
    QTest::qWait(50);
    EXPECT_EQ(paints, 1);  // drawing inside the paint asks for no second paint
}

// A shown window: a background image over all of it, a paint box and a button image on top.
struct LayeredWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // Qt stacks later siblings above earlier ones, so the order of these three members is also the
    // order from bottom to top.
    TImage* background = new TImage(window.get());
    TPaintBox* box = new TPaintBox(window.get());
    TImage* button = new TImage(window.get());

    LayeredWindow()
    {
        window->setGeometry(100, 100, 100, 60);
        background->SetBounds(0, 0, 100, 60);
        background->Canvas().Brush.Color = 0x808080;
        background->Canvas().FillRect(Rect(0, 0, 100, 60));
        box->SetBounds(10, 10, 30, 20);
        button->SetBounds(50, 10, 20, 20);
        button->SetPicture(Filled(20, 20, 0x00FF00));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The first paints are done when the constructor returns, so a paint log attached
        // afterwards sees only what the test causes.
        QTest::qWait(20);
    }
    static TBitmap Filled(int width, int height, TColor color)
    {
        TBitmap picture(width, height);
        picture.Canvas().Brush.Color = color;
        picture.Canvas().FillRect(Rect(0, 0, width, height));
        return picture;
    }
};

TEST(Repaint, OnlyTheChangedRectangleOfAControlIsPaintedAndNothingBeneathIt)
{
    LayeredWindow w;
    TPaintLog log(*w.window);
    w.box->Canvas().SetPixel(3, 4, 0x0000FF);
    QTest::qWait(30);
    EXPECT_EQ(log.Of(w.box), 1);
    // The area is in the box's own coordinates: one pixel at (3, 4), not at its place (13, 14) in
    // the window.
    EXPECT_EQ(log.AreaOf(w.box), QRegion(3, 4, 1, 1));
    EXPECT_EQ(log.Total(), 1);  // neither the background image nor the window

    log.Clear();
    // Both calls write what is already there, a new bitmap with equal pixels included, so nothing
    // may be scheduled for painting.
    w.box->Canvas().SetPixel(3, 4, 0x0000FF);
    w.button->SetPicture(LayeredWindow::Filled(20, 20, 0x00FF00));
    QTest::qWait(30);
    EXPECT_EQ(log.Total(), 0);  // the same pixels again

    TBitmap pressed = LayeredWindow::Filled(20, 20, 0x00FF00);
    pressed.Canvas().Brush.Color = 0xFF0000;
    // The right and bottom edges are exclusive: 5 to 8 and 6 to 9 change a square of 3 x 3 pixels,
    // which is all that may be painted although the whole picture is replaced.
    pressed.Canvas().FillRect(Rect(5, 6, 8, 9));
    w.button->SetPicture(pressed);
    QTest::qWait(30);
    EXPECT_EQ(log.Of(w.button), 1);
    EXPECT_EQ(log.AreaOf(w.button), QRegion(5, 6, 3, 3));
    EXPECT_EQ(log.Total(), 1);
}

TEST(Repaint, AnImageSmallerThanItsControlLetsTheBackgroundShowBesideIt)
{
    LayeredWindow w;
    // The button starts at x 50 and is 20 wide, the new picture only 10. So x 55 shows the
    // picture, and x 65 is inside the control but beside the picture and shows the grey image
    // beneath.
    w.button->SetPicture(LayeredWindow::Filled(10, 20, 0x00FF00));
    QTest::qWait(30);
    const QImage shot = w.window->grab().toImage();
    EXPECT_EQ(QRgbToColor(shot.pixel(55, 15)), 0x00FF00);
    EXPECT_EQ(QRgbToColor(shot.pixel(65, 15)), 0x808080);
}

TEST(PaintBox, WhatOnPaintDrawsOutsideThePaintedAreaIsPaintedNext)
{
    LayeredWindow w;
    TColor color = 0x0000FF;
    // The handler reads color by reference, so the test can change what the next paint draws
    // without binding a new handler.
    w.box->OnPaint = [&](QObject*) { w.box->Canvas().SetPixel(25, 15, color); };
    QTest::qWait(30);
    TPaintLog log(*w.window);
    // Needs a new colour, since drawing the same pixel again would be no change and would ask for
    // no paint.
    color = 0xFF0000;
    w.box->update(0, 0, 2, 2);
    QTest::qWait(50);
    EXPECT_TRUE(log.AreaOf(w.box).contains(QPoint(25, 15)));
    // One paint for the 2 x 2 corner and at most one more for the pixel at (25, 15). That second
    // paint draws the same colour again, which ends the chain.
    EXPECT_LE(log.Of(w.box), 2);
}

TEST(Cursors, ControlsFollowTheirNumberedCursor)
{
    QWidget parent;
    TImage a(&parent), b(&parent);
    // The numbers are given out before any cursor stands behind them. The definition of 8 that
    // follows has to reach a control that already uses it, while 9 stays undefined and leaves its
    // control without a cursor of its own.
    a.SetCursor(8);
    b.SetCursor(9);
    SetScreenCursor(8, QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(a.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(b.testAttribute(Qt::WA_SetCursor));
    RemoveScreenCursor(8);
    EXPECT_FALSE(a.testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(HasScreenCursor(8));
}

TEST(Canvas, TextOnAClearBrushLeavesTheBackground)
{
    TBitmap bitmap(160, 40);
    bitmap.Canvas().Brush.Color = 0x00FF00;
    bitmap.Canvas().FillRect(Rect(0, 0, 160, 40));
    bitmap.Canvas().Brush.Style = bsClear;
    bitmap.Canvas().Font = {"", 12, 0xFF0000};
    QRegion reported;
    // Gathers the reported areas, so that each text pixel found below can be checked to lie in one
    // of them.
    bitmap.OnChange = [&](const QRect& area) { reported += area; };
    bitmap.Canvas().TextOut(21, 8, "External Visuals");
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            const TColor c = bitmap.Canvas().Pixel(x, y);
            // Only the pure font colour counts, so any blended pixels at the edges of the letters
            // are passed over.
            if (c == 0xFF0000) {
                ++blue;
                EXPECT_GE(x, 21);
                EXPECT_GE(y, 8);
                EXPECT_TRUE(reported.contains(QPoint(x, y)));
            }
        }
    // Without this check a canvas that drew no text at all would pass the loop above.
    EXPECT_GT(blue, 50);
    EXPECT_EQ(bitmap.Canvas().Pixel(5, 5), 0x00FF00);
    EXPECT_EQ(bitmap.Canvas().Pixel(159, 39), 0x00FF00);
    // On a solid brush the same text again changes nothing.
    bitmap.Canvas().Brush.Style = bsSolid;
    // The first drawing on the solid brush may still change pixels around the letters. The region
    // is therefore emptied after it, and only the second, identical drawing is measured.
    bitmap.Canvas().TextOut(21, 8, "External Visuals");
    reported = QRegion();
    bitmap.Canvas().TextOut(21, 8, "External Visuals");
    EXPECT_TRUE(reported.isEmpty());
}
