// The deck's sheets of the default skin.
#include "DefaultSkin.h"
#include "SkinStyle.h"

#include <cmath>
#include <string>

using namespace style;

namespace {

// Icons of the transport buttons, centred at (cx, cy).
void TriangleRight(Raster& r, int x, int cy, int w, int half, Rgb c)
{
    // Height shrinks from the base at x towards the right. With w 8 and half 5, the first column
    // has hh 5 and is 11 pixels tall; the last has 5 * 1 / 8, rounded to 1, and is 3 tall. The odd
    // height 2 * hh + 1 keeps each column centred on cy.
    for (int i = 0; i < w; ++i) {
        int hh = int(std::lround(half * double(w - i) / w));
        r.VLine(x + i, cy - hh, 2 * hh + 1, c);
    }
}

void TriangleLeft(Raster& r, int x, int cy, int w, int half, Rgb c)
{
    // Uses i + 1 where TriangleRight uses w - i, which gives the same columns in reverse order, so
    // the two icons mirror each other exactly.
    for (int i = 0; i < w; ++i) {
        int hh = int(std::lround(half * double(i + 1) / w));
        r.VLine(x + i, cy - hh, 2 * hh + 1, c);
    }
}

void TransportIcon(Raster& r, int x, int y, int column, Rgb c)
{
    // The centre of a 30x20 button whose corner is (x, y). Moving the corner by one pixel
    // therefore moves the whole icon, which PlayButtonsSheet uses for shadows and pressed states.
    int cx = x + 15, cy = y + 10;
    switch (column) {
    case 0: // previous
        r.Fill(cx - 7, cy - 4, 2, 9, c);
        TriangleLeft(r, cx - 5, cy, 5, 4, c);
        TriangleLeft(r, cx, cy, 5, 4, c);
        break;
    case 1: // play
        TriangleRight(r, cx - 3, cy, 8, 5, c);
        break;
    case 2: // pause
        r.Fill(cx - 4, cy - 4, 3, 9, c);
        r.Fill(cx + 1, cy - 4, 3, 9, c);
        break;
    case 3: // stop
        r.Fill(cx - 4, cy - 4, 9, 9, c);
        break;
    case 4: // next
        TriangleRight(r, cx - 5, cy, 5, 4, c);
        TriangleRight(r, cx, cy, 5, 4, c);
        r.Fill(cx + 5, cy - 4, 2, 9, c);
        break;
    case 5: // open
        // Rows 1, 3, 5, 7 and 9 pixels wide end at cy - 1, leaving two empty rows above the bar at
        // cy + 2.
        for (int j = 0; j < 5; ++j)
            r.HLine(cx - j, cy - 5 + j, 2 * j + 1, c);
        r.Fill(cx - 4, cy + 2, 9, 2, c);
        break;
    }
}

// Draws one 8x13 digit cell; lit holds the letters of the segments to light, and an empty string
// leaves only the ghost segments.
void SevenSegmentCell(Raster& r, int x, int y, const std::string& lit)
{
    struct Segment {
        char Name;
        int X, Y, W, H;
    };
    static const Segment segments[] = {
        {'a', 1, 1, 6, 2}, {'b', 5, 1, 2, 6}, {'c', 5, 6, 2, 6}, {'d', 1, 10, 6, 2},
        {'e', 1, 6, 2, 6}, {'f', 1, 1, 2, 6}, {'g', 1, 6, 6, 1},
    };
    r.Fill(x, y, 8, 13, Glass);
    for (const Segment& s : segments)
        r.Fill(x + s.X, y + s.Y, s.W, s.H, GlassGhost);
    // Needs its own pass after the ghosts: segments overlap at the corners, as a and b do at x 5
    // to 6, so a ghost drawn later would erase part of a lit neighbour.
    for (const Segment& s : segments)
        if (lit.find(s.Name) != std::string::npos)
            r.Fill(x + s.X, y + s.Y, s.W, s.H, GlassText);
}

} // namespace

// Draws the deck background first and then the strips below it. The title bars start at 131 and
// 147, each 15 high, and the buttons at 163 end at 172, the sheet's height. The panels come before
// the labels and marks that lie on them.
Raster DeckMainSheet()
{
    Raster r(300, 172, Edge);
    // Background.
    WindowFace(r);
    GlassPanel(r, 57, 17, 192, 52);
    DrawLabel(r, 189, 46, "/", FontFace::Text, GlassDim);
    DrawLabel(r, 155, 60, "KBPS", FontFace::Label, GlassDim);
    DrawLabel(r, 235, 60, "HZ", FontFace::Label, GlassDim);
    r.Fill(56, 106, 190, 23, Shade(BodyAt(117), -0.25));
    r.Bevel(56, 106, 190, 23, BodyDark, Shade(BodyLight, -0.2));
    r.Bevel(264, 28, 15, 57, BodyDark, Shade(BodyLight, -0.2));
    // Eleven ticks, five pixels apart from y 30 to 80, with the longer ones at j 0, 5 and 10.
    for (int j = 0; j <= 10; ++j)
        r.HLine(281, 30 + j * 5, j % 5 == 0 ? 4 : 2, Engraved);
    EngravedLabel(r, 266, 20, "VOL", FontFace::Label);
    EngravedLabel(r, 265, 90, "BAL", FontFace::Label);
    EngravedLabel(r, 19, 90, "PITCH", FontFace::Label);
    DrawLabel(r, 7, 114, "QUORVEL", FontFace::Text, Hex(0x4FA3E6));
    EngravedLabel(r, 5, 123, "AUDIO PLAYER", FontFace::Label);
    // The middle row shifts by 2.5, half the spacing of 5, which staggers the dots.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 9; ++i)
            r.Disc(252.5 + i * 5 + (j % 2) * 2.5, 115.5 + j * 4, 1.1, BodyDark);
    // Title bars.
    TitleBar(r, 0, 131, 300, 15, "QUORVEL AUDIO PLAYER", true);
    TitleBar(r, 0, 147, 300, 15, "QUORVEL AUDIO PLAYER", false);
    // The window-toggle button has no picture and shows blank: a socket around it.
    for (int y : {131, 147})
        r.Bevel(252, y + 2, 11, 11, Hex(0x10151B), Hex(0x8CA0B8));
    const char icons[] = {'m', '_', 'x'};
    // i / 2 picks the icon and the parity of i picks the state, so i = 3 draws '_' at x 27 with
    // the flag set.
    for (int i = 0; i < 6; ++i)
        TitleButton(r, 9 * i, 163, icons[i / 2], i % 2 == 1);
    return r;
}

// One column per button, released in the top row and pressed in the bottom one. A pressed icon
// sits one pixel right and down, where the released icon has its shadow, so the picture seems to
// sink.
Raster PlayButtonsSheet()
{
    Raster r(180, 40, BodyAt(117));
    for (int c = 0; c < 6; ++c)
        for (int pressed = 0; pressed < 2; ++pressed) {
            int x = 30 * c, y = 20 * pressed;
            r.Fill(x, y, 30, 20, BodyAt(108));
            ButtonFace(r, x, y, 30, 20, pressed);
            if (pressed)
                TransportIcon(r, x + 1, y + 1, c, GlassText);
            else {
                // The dark copy goes first so that the icon covers all but its offset edge.
                TransportIcon(r, x + 1, y + 1, c, Hex(0x1F242B));
                TransportIcon(r, x, y, c, Icon);
            }
        }
    return r;
}

// Stacks the four states of two independent toggles, left at x 0 and right at x 55. The captions
// are parameters, so one layout can serve different button pairs.
Raster ToggleSheet(const std::string& left, const std::string& right)
{
    Raster r(110, 64, BodyAt(15));
    for (int state = 0; state < 4; ++state) {
        Toggle(r, 0, 16 * state, 55, 16, left, state, FontFace::Text);
        Toggle(r, 55, 16 * state, 55, 16, right, state, FontFace::Text);
    }
    return r;
}

Raster MP3MODCDSheet()
{
    Raster r(180, 64, BodyAt(72));
    const char* labels[] = {"MP3", "MOD", "CD"};
    for (int column = 0; column < 3; ++column)
        for (int state = 0; state < 4; ++state) {
            int x = 60 * column, y = 16 * state;
            // States 2 and 3 are on and odd states are highlighted, so state 3 is both. The two
            // flags are independent, which gives each column its four distinct looks.
            bool on = state >= 2;
            bool highlighted = state == 1 || state == 3;
            GlassPanel(r, x + 1, y + 1, 58, 14);
            if (highlighted)
                r.Outline(x + 1, y + 1, 58, 14, on ? Shade(Amber, -0.3) : GlassDim);
            Led(r, x + 6, y + 6, 4, 4, on, Amber);
            Rgb text = on ? Amber : Hex(0x3A3426);
            // The glow is nine faint copies of the caption, shifted by up to one pixel each way.
            // It has to precede the full-strength caption, which would otherwise be dimmed by the
            // overlapping copies.
            if (on)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        DrawCentredLabel(r, x + 12 + dx, y + dy, 46, 16, labels[column], FontFace::Text,
                                         Mix(Glass, Amber, 0.18));
            DrawCentredLabel(r, x + 12, y, 46, 16, labels[column], FontFace::Text, text);
        }
    return r;
}

// Volume: 26 vertical frames, filled from the bottom, and the knob held and released.
Raster VolumeSheet()
{
    Raster r(349, 55, BodyAt(29));
    for (int k = 0; k < 26; ++k) {
        int x = 13 * k;
        Body(r, x, 0, 13, 55, 29);
        Groove(r, x + 4, 1, 5, 53);
        // The groove's inside is 51 rows, 2 to 52. Frame 0 fills none, frame 13 gives 26.52 and
        // fills 27, and frame 25 fills all 51.
        int fill = int(std::lround(51.0 * k / 25));
        // Colour depends on the row and not on the frame, so a higher level adds rows on top
        // without recolouring those below.
        for (int j = 0; j < fill; ++j)
            r.HLine(x + 5, 52 - j, 3, Ramp(LevelRamp(), j / 50.0));
    }
    // The knobs start at 26 * 13 = 338, just after the last frame, with the held one above the
    // released one.
    Body(r, 338, 0, 11, 10, 29);
    Knob(r, 338, 0, 11, 5, true);
    Knob(r, 338, 5, 11, 5, false);
    return r;
}

// Balance and pitch: 26 frames whose fill grows from the centre both ways with the distance
// from the centre, and the knob held and released.
Raster CentredSliderSheet(const std::vector<Rgb>& ramp)
{
    Raster r(55, 349, BodyAt(97));
    for (int k = 0; k < 26; ++k) {
        int y = 13 * k;
        Body(r, 0, y, 55, 13, 97);
        Groove(r, 1, y + 4, 53, 5);
        r.VLine(27, y + 1, 2, Engraved);
        r.VLine(27, y + 10, 2, Engraved);
        // With these numbers reach equals k. The loop includes i = 0, so frame 0 still shows the
        // centre column, and frame 25 spans columns 2 to 52, the inside of the groove.
        int reach = int(std::lround(25.0 * k / 25));
        for (int i = 0; i <= reach; ++i) {
            Rgb c = Ramp(ramp, i / 25.0);
            r.VLine(27 + i, y + 5, 3, c);
            r.VLine(27 - i, y + 5, 3, c);
        }
    }
    // The knobs sit below the last frame, at 26 * 13 = 338, held on the left and released on the
    // right.
    Body(r, 0, 338, 10, 11, 97);
    Knob(r, 0, 338, 5, 11, true);
    Knob(r, 5, 338, 5, 11, false);
    return r;
}

// Stacks 26 position frames filled from the left, with the two knobs in a strip underneath at y
// 390.
Raster PositionBarSheet()
{
    Raster r(184, 399, BodyAt(89));
    for (int k = 0; k < 26; ++k) {
        int y = 15 * k;
        Body(r, 0, y, 184, 15, 89);
        Groove(r, 1, y + 4, 182, 7);
        // Each frame adds about 7.2 columns: frame 1 fills 7, frame 2 fills 14 and frame 25 all
        // 180, ending at column 181 inside the groove.
        int fill = int(std::lround(180.0 * k / 25));
        for (int i = 0; i < fill; ++i)
            r.VLine(2 + i, y + 5, 5, Mix(Hex(0x1F6FB0), GlassText, i / 180.0));
        // Drawn after the fill to brighten its top row, and as long as the fill, so it does not
        // run into the empty part.
        r.HLine(2, y + 5, fill, Hex(0x9FF8E8));
    }
    Body(r, 0, 390, 52, 9, 92);
    // Released comes first here, the reverse of the knob order in VolumeSheet and
    // CentredSliderSheet.
    Knob(r, 0, 390, 26, 9, false);
    Knob(r, 26, 390, 26, 9, true);
    return r;
}

Raster MonoStereoSheet()
{
    Raster r(64, 26, Glass);
    const char* labels[] = {"STEREO", "MONO"};
    for (int column = 0; column < 2; ++column)
        for (int unlit = 0; unlit < 2; ++unlit)
            DrawCentredLabel(r, 32 * column, 13 * unlit, 32, 13, labels[column], FontFace::Label,
                             unlit ? Hex(0x163833) : GlassText);
    return r;
}

// Four 9x9 cells come first, play, pause, stop and a dim play, followed by two 3-wide strips at x
// 36 and 39, which makes the width 36 + 6 = 42. The sums such as 18 + 2 are a cell's left edge
// plus an offset within it.
Raster PlayPauseSheet()
{
    Raster r(42, 9, Glass);
    TriangleRight(r, 2, 4, 6, 4, LedGreen);
    r.Fill(9 + 2, 1, 2, 7, Amber);
    r.Fill(9 + 5, 1, 2, 7, Amber);
    r.Fill(18 + 2, 2, 5, 5, Red);
    TriangleRight(r, 27 + 2, 4, 6, 4, GlassDim);
    r.VGradient(37, 1, 1, 7, Hex(0xB8FFB0), LedGreen);
    r.VLine(40, 1, 7, LedGreenOff);
    return r;
}

Raster FontSmallSheet()
{
    Raster r(264, 65, Glass);
    struct Row {
        int Y, First, Count;
    };
    // Each row gives its top, first character code and count, and together they run without a gap
    // from 32 to 126. Code 107 is the eleventh in the row starting at 97, so its glyph is drawn at
    // x 81, y 41.
    for (Row row : {Row{0, 32, 33}, Row{13, 65, 26}, Row{26, 91, 6}, Row{39, 97, 26}, Row{52, 123, 4}})
        for (int i = 0; i < row.Count; ++i)
            DrawGlyph(r, 8 * i + 1, row.Y + 2, FontFace::Text, char(row.First + i), GlassText);
    return r;
}

// Fills sixteen 8-pixel cells: digits in 0 to 9, a minus in 11 and a colon in 13. The others show
// only ghost segments.
Raster NumbersSheet()
{
    Raster r(128, 13, Glass);
    static const char* const digits[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                           "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    for (int k = 0; k < 16; ++k) {
        // Digit 1 lights "bc", cell 11 lights only the middle bar g, and the remaining cells get
        // an empty string.
        std::string lit = k < 10 ? digits[k] : k == 11 ? "g" : "";
        SevenSegmentCell(r, 8 * k, 0, lit);
    }
    // The colon: two dots, no segments behind.
    r.Fill(8 * 13, 0, 8, 13, Glass);
    // The dots take rows 3 to 4 and 8 to 9 of the cell, after the fill above has removed the
    // ghosts left by the loop.
    r.Fill(8 * 13 + 3, 3, 2, 2, GlassText);
    r.Fill(8 * 13 + 3, 8, 2, 2, GlassText);
    return r;
}
