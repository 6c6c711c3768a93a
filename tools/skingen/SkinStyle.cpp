/*
 * Paints the common parts of the windows straight into a Raster supplied by the caller. The
 * functions keep no drawing state; flags such as pressed, lit or held just select colours and
 * small shifts. Parts are layered from fill to frame to details and text, so reordering the calls
 * inside a function hides some of them. BodyAt is the single source of the body gradient, used
 * both for the body itself and for softening button corners.
 */
#include "SkinStyle.h"

namespace style {

const std::vector<Rgb>& LevelRamp()
{
    static const std::vector<Rgb> ramp{Hex(0x3CD66A), Hex(0x9BE84A), Hex(0xF2D43C), Hex(0xFF8A3C), Hex(0xFF4B4B)};
    return ramp;
}

// Row 0 gives BodyTop and row 129, the last of a 130-row window, gives BodyBottom; Mix clamps rows
// beyond these.
Rgb BodyAt(int y)
{
    return Mix(BodyTop, BodyBottom, y / 129.0);
}

// windowY is separate from y so that a piece stored elsewhere on a sheet still has the colours of
// its place in the window: with windowY = 100 its sixth row uses BodyAt(105). Only the gradient is
// drawn here; WindowFace adds the edges.
void Body(Raster& r, int x, int y, int w, int h, int windowY)
{
    for (int j = 0; j < h; ++j)
        r.HLine(x, y + j, w, BodyAt(windowY + j));
}

void WindowFace(Raster& r)
{
    Body(r, 0, 0, 300, 130, 0);
    r.Outline(0, 0, 300, 130, Edge);
    r.Bevel(1, 1, 298, 128, BodyLight, BodyDark);
}

// Passing the dark colour as the light one reverses the bevel, which makes the panel look sunken.
// The frame needs one free pixel on each side of the box.
void GlassPanel(Raster& r, int x, int y, int w, int h)
{
    r.Fill(x, y, w, h, Glass);
    r.Bevel(x - 1, y - 1, w + 2, h + 2, BodyDark, Shade(BodyLight, -0.1));
}

// The shadow goes first, one pixel down and right, so the label covers it where they overlap.
void EngravedLabel(Raster& r, int x, int y, const std::string& text, FontFace face)
{
    DrawLabel(r, x + 1, y + 1, text, face, EngravedShadow);
    DrawLabel(r, x, y, text, face, Engraved);
}

// Repeats the arithmetic of DrawCentredLabel, so engraved and plain labels in equal boxes line up.
void EngravedCentredLabel(Raster& r, int x, int y, int w, int h, const std::string& text, FontFace face)
{
    int capHeight = face == FontFace::Label ? 5 : 7;
    EngravedLabel(r, x + (w - LabelWidth(text, face)) / 2, y + (h - capHeight) / 2, text, face);
}

void ButtonFace(Raster& r, int x, int y, int w, int h, bool pressed)
{
    Rgb top = pressed ? Hex(0x262C35) : Hex(0x5B6677);
    Rgb bottom = pressed ? Hex(0x313844) : Hex(0x394250);
    r.VGradient(x + 1, y + 1, w - 2, h - 2, top, bottom);
    r.Outline(x, y, w, h, Edge);
    if (pressed)
        r.Bevel(x + 1, y + 1, w - 2, h - 2, Hex(0x161A20), Hex(0x3C4451));
    else
        r.Bevel(x + 1, y + 1, w - 2, h - 2, Hex(0x8492A5), Hex(0x2A3039));
    // The outline has just set the four corners to Edge; moving them 60 percent towards the body
    // colour makes them look rounded, so this has to follow the outline.
    for (auto [cx, cy] : {std::pair{x, y}, {x + w - 1, y}, {x, y + h - 1}, {x + w - 1, y + h - 1}})
        r.Blend(cx, cy, BodyAt(cy), 0.6);
}

// The size is fixed at 9 by 9, and an icon character without a case leaves a blank face.
void TitleButton(Raster& r, int x, int y, char icon, bool pressed)
{
    r.VGradient(x, y, 9, 9, pressed ? Hex(0x1A2027) : Hex(0x667387), pressed ? Hex(0x232A33) : Hex(0x3A4350));
    r.Outline(x, y, 9, 9, Edge);
    Rgb c = pressed ? GlassText : Icon;
    switch (icon) {
    case 'm':
        for (int row : {2, 4, 6})
            r.HLine(x + 2, y + row, 5, c);
        break;
    case '_':
        r.Fill(x + 2, y + 5, 5, 2, c);
        break;
    case 'x':
        // The two diagonals cross at i = 2, on the pixel (x + 4, y + 4) in the middle of the
        // button.
        for (int i = 0; i < 5; ++i) {
            r.Set(x + 2 + i, y + 2 + i, c);
            r.Set(x + 6 - i, y + 2 + i, c);
        }
        break;
    }
}

void TitleBar(Raster& r, int x, int y, int w, int h, const std::string& caption, bool active)
{
    r.VGradient(x, y, w, h, active ? TitleActiveTop : TitleInactiveTop,
                active ? TitleActiveBottom : TitleInactiveBottom);
    r.HLine(x, y, w, active ? Hex(0x7FB6EA) : Hex(0x6A727E));
    r.HLine(x, y + h - 1, w, Edge);
    // Without a caption the bar ends here, with no grip lines either.
    if (caption.empty())
        return;
    int textWidth = LabelWidth(caption, FontFace::Text);
    int tx = x + (w - textWidth) / 2;
    int ty = y + (h - 7) / 2;
    Rgb grip = active ? Hex(0x8CC2F0) : Hex(0x79818C);
    Rgb gripShadow = active ? Hex(0x16314F) : Hex(0x23272D);
    // Two dotted rows, inset 16 pixels at the ends and interrupted around the caption. With x = 0,
    // w = 100 and a text 30 wide, tx is 35 and the dots run from 16 to 28 and from 72 to 82.
    for (int gy : {ty + 1, ty + 4})
        for (int gx = x + 16; gx < x + w - 16; gx += 2)
            if (gx < tx - 6 || gx > tx + textWidth + 5) {
                r.Set(gx, gy, grip);
                r.Set(gx + 1, gy + 1, gripShadow);
            }
    DrawLabel(r, tx + 1, ty + 1, caption, FontFace::Text, gripShadow);
    DrawLabel(r, tx, ty, caption, FontFace::Text, active ? Hex(0xFFFFFF) : Hex(0xA7AFBA));
}

// A lit light also tints the rows just outside its outline, so it reaches two pixels beyond the
// given box.
void Led(Raster& r, int x, int y, int w, int h, bool lit, Rgb colour)
{
    Rgb off = Mix(colour, Hex(0x101214), 0.78);
    r.Fill(x, y, w, h, lit ? colour : off);
    r.Outline(x - 1, y - 1, w + 2, h + 2, Edge);
    if (lit) {
        r.HLine(x, y, w, Shade(colour, 0.55));
        for (int i = x - 2; i < x + w + 2; ++i) {
            r.Blend(i, y - 2, colour, 0.25);
            r.Blend(i, y + h + 1, colour, 0.25);
        }
    }
}

void Toggle(Raster& r, int x, int y, int w, int h, const std::string& label, int state, FontFace face)
{
    bool on = state >= 2;
    bool pressed = state == 1 || state == 3;
    ButtonFace(r, x, y, w, h, pressed);
    int shift = pressed ? 1 : 0;
    // The light keeps four pixels clear above and below, so h has to exceed 8 for it to show.
    int ledHeight = h - 8;
    Led(r, x + 4 + shift, y + 4 + shift, 3, ledHeight, on, LedGreen);
    Rgb text = on ? Hex(0xF4F8FF) : Hex(0xA2ADBC);
    int capHeight = face == FontFace::Label ? 5 : 7;
    // The label is centred in what remains beside the light: nine pixels are kept on the left and
    // two on the right. For w = 50 and a label 21 wide it starts at x + 18, or x + 19 when
    // pressed.
    int areaX = x + 9;
    int areaW = w - 11;
    DrawLabel(r, areaX + (areaW - LabelWidth(label, face)) / 2 + shift, y + (h - capHeight) / 2 + shift, label, face,
              text);
}

// The bevel lies within the box here, whereas GlassPanel puts its frame outside.
void Groove(Raster& r, int x, int y, int w, int h)
{
    r.Fill(x, y, w, h, Hex(0x0B0F12));
    r.Bevel(x, y, w, h, BodyDark, Shade(BodyLight, -0.15));
}

void Knob(Raster& r, int x, int y, int w, int h, bool held)
{
    r.VGradient(x, y, w, h, held ? Hex(0x8AF7E3) : Hex(0xC9D2DE), held ? Hex(0x2FA894) : Hex(0x7C8796));
    r.Outline(x, y, w, h, Edge);
    r.HLine(x + 1, y + 1, w - 2, held ? Hex(0xC8FFF4) : Hex(0xEEF2F7));
    Rgb grip = held ? Hex(0x17574D) : Hex(0x4A5461);
    // Three grip lines cross the direction of travel, two pixels apart around the middle: for w =
    // 14 they are at 5, 7 and 9. A square knob takes the second branch.
    if (w > h)
        for (int i = x + w / 2 - 2; i <= x + w / 2 + 2; i += 2)
            r.VLine(i, y + 2, h - 4, grip);
    else
        for (int j = y + h / 2 - 2; j <= y + h / 2 + 2; j += 2)
            r.HLine(x + 2, j, w - 4, grip);
}

} // namespace style
