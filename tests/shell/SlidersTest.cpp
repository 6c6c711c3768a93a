/*
 * Checks how sliders turn a position or a mouse drag into a knob place and a track frame. The
 * fixture builds 26 one-pixel frames and a record; a test picks a geometry, calls a Set function
 * or fakes a drag, then reads back the knob's bounds, the record and the frame shown. The record
 * carries its position from call to call, so calls within a test build on each other. The last
 * test covers the division helpers.
 */
#include "shell/GeneralFunctions.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The own-format deck's position bar (horizontal) and volume slider (vertical), with
// track frames 0..25 whose pixel (0, 0) holds the frame number.
struct Slider : testing::Test {
    QWidget parent;
    TImage track{&parent};
    TImage knob{&parent};
    TImageList frames{1, 1};
    SliderRecord record;

    void SetUp() override
    {
        // Frame k is painted as colour k + 1, so that frame 0 can be told from black, which
        // ShownFrame reports as -1.
        for (int k = 0; k <= 25; ++k) {
            TBitmap frame(1, 1);
            frame.Canvas().SetPixel(0, 0, k + 1);
            frames.Add(frame);
        }
        record.LastImageIndex = 25;
        record.Max = 100;
    }
    void Horizontal()
    {
        track.SetBounds(58, 89, 184, 15);
        knob.SetBounds(58, 89, 26, 9);
        record.ButtonOffset = -12;
    }
    void Vertical()
    {
        track.SetBounds(265, 29, 13, 55);
        knob.SetBounds(266, 29, 11, 5);
        record.ButtonOffset = 1;
    }
    int ShownFrame() { return track.Picture().Canvas().Pixel(0, 0) - 1; }
    // Fakes a grab at (2, 2) inside the knob; what counts is the difference between Move and Down,
    // here dx and dy.
    void Drag(int dx, int dy)
    {
        record.DownX = record.DownY = 2;
        record.MoveX = 2 + dx;
        record.MoveY = 2 + dy;
    }
};

} // namespace

TEST_F(Slider, FramesOfTheThreeKinds)
{
    // At 78 the exact frame is 78 * 25 / 100 = 19.5: the horizontal kind truncates to 19, the
    // vertical one goes up to 20. The centred kind shows 0 at exactly 50, matches the horizontal
    // frame at the positions above it, and counts back from 25 below it, so 25 gives 25 - 6 = 19.
    const struct {
        int position, vertical, horizontal, centred;
    } cases[] = {
        {78, 20, 19, 19}, {25, 7, 6, 19}, {75, 19, 18, 18}, {50, 13, 12, 0}, {0, 0, 0, 25}, {100, 25, 25, 25},
    };
    for (const auto& c : cases) {
        record.Position = c.position;
        EXPECT_EQ(VerticalSliderFrame(record), c.vertical) << c.position;
        EXPECT_EQ(HorizontalSliderFrame(record), c.horizontal) << c.position;
        EXPECT_EQ(CentredSliderFrame(record), c.centred) << c.position;
    }
}

TEST_F(Slider, SetPlacesTheKnobAndShowsTheFrame)
{
    Horizontal();
    SetHorizontalSlider(knob, track, frames, record, 78);
    EXPECT_EQ(knob.Left(), (184 - 26) * 78 / 100 + 58);
    EXPECT_EQ(knob.Top(), 89 + 15 - 12);
    EXPECT_EQ(knob.Width(), 26);
    EXPECT_EQ(record.Position, 78);
    EXPECT_EQ(record.ImageIndex, 19);
    EXPECT_EQ(ShownFrame(), 19);
    EXPECT_EQ(knob.Hint(), "78");

    SetCentredSlider(knob, track, frames, record, 50);
    EXPECT_EQ(knob.Left(), 58 + 79);
    EXPECT_EQ(ShownFrame(), 0);

    Vertical();
    SetVerticalSlider(knob, track, frames, record, 78);
    EXPECT_EQ(knob.Left(), 266);
    // Vertical positions count from the bottom, so 78 leaves 22 hundredths of the 50 free pixels
    // above the knob: 11 + 29 = 40.
    EXPECT_EQ(knob.Top(), (55 - 5) * 22 / 100 + 29);
    EXPECT_EQ(ShownFrame(), 20);
}

TEST_F(Slider, DragsStopAtTheTrackEnds)
{
    // The 500-pixel drags overshoot and must be held at an end. The other two cover half the free
    // length, 79 of 158 and 25 of 50 pixels, and reach 50, where the two roundings give frames 12
    // and 13.
    const struct {
        bool vertical;
        int dx, dy;
        int position, frame;
    } cases[] = {
        {false, -500, 0, 0, 0},   {false, 500, 0, 100, 25}, {false, 79, 0, 50, 12},
        {true, 0, -500, 100, 25}, {true, 0, 500, 0, 0},     {true, 0, 25, 50, 13},
    };
    for (const auto& c : cases) {
        if (c.vertical) {
            Vertical();
            knob.SetBounds(266, 29, 11, 5);  // at the top
        } else {
            Horizontal();
            knob.SetBounds(58, 92, 26, 9);  // at the left
        }
        Drag(c.dx, c.dy);
        if (c.vertical)
            VerticalSliderMouseMove(knob, track, frames, record);
        else
            HorizontalSliderMouseMove(knob, track, frames, record);
        EXPECT_EQ(record.Position, c.position) << c.vertical << " " << c.dx << "," << c.dy;
        EXPECT_EQ(ShownFrame(), c.frame) << c.vertical << " " << c.dx << "," << c.dy;
        if (c.vertical) {
            EXPECT_GE(knob.Top(), track.Top());
            EXPECT_LE(knob.Top() + knob.Height(), track.Top() + track.Height());
        } else {
            EXPECT_GE(knob.Left(), track.Left());
            EXPECT_LE(knob.Left() + knob.Width(), track.Left() + track.Width());
        }
    }
}

TEST_F(Slider, ACentredDragShowsTheCentredFrame)
{
    Horizontal();
    knob.SetBounds(58, 92, 26, 9);
    Drag(39, 0);  // a quarter of the free length
    CentredSliderMouseMove(knob, track, frames, record);
    // 39 * 100 / 158 truncates to 24, and below the centre the frame is 25 - 24 * 25 / 100 = 19.
    EXPECT_EQ(record.Position, 24);
    EXPECT_EQ(ShownFrame(), 19);
}

TEST_F(Slider, ZeroDivisorsDoNotFault)
{
    track.SetBounds(0, 0, 20, 20);
    knob.SetBounds(0, 0, 20, 20);  // no free length
    Drag(5, 5);
    HorizontalSliderMouseMove(knob, track, frames, record);
    EXPECT_EQ(record.Position, 0);
    VerticalSliderMouseMove(knob, track, frames, record);
    // The zero quotient is measured from the top here, so it means the full 100 rather than 0. The
    // vertical frame below ends at 25 for a zero Max.
    EXPECT_EQ(record.Position, 100);

    record.Max = 0;
    SetVerticalSlider(knob, track, frames, record, 0);
    SetHorizontalSlider(knob, track, frames, record, 0);
    SetCentredSlider(knob, track, frames, record, 0);
    EXPECT_EQ(knob.Left(), 0);
    EXPECT_EQ(HorizontalSliderFrame(record), 0);
    EXPECT_EQ(VerticalSliderFrame(record), 25);
}

TEST(Divisions, TruncateTowardZeroAndGiveZeroForAZeroDivisor)
{
    // The remainder takes the sign of the dividend: 7 / -2 is -3 with 1 left over, since -2 * -3 +
    // 1 = 7.
    const struct {
        int a, b, div, mod;
    } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {5, 0, 0, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DivOrZero(c.a, c.b), c.div) << c.a << "/" << c.b;
        EXPECT_EQ(ModOrZero(c.a, c.b), c.mod) << c.a << "%" << c.b;
    }
}
