// The equalizer's, playlist editor's and visualisation window's sheets of the default skin.
#include "DefaultSkin.h"
#include "SkinStyle.h"

#include <cmath>

using namespace style;

namespace {

// A vertical slider track of the equalizer: frame k of last, filled from the bottom.
void EQTrack(Raster& r, int x, int y, int k, int last)
{
    Body(r, x, y, 13, 65, 58);
    Groove(r, x + 5, y + 1, 3, 63);
    for (int side : {x + 1, x + 9})
        r.HLine(side, y + 32, 3, Engraved);
    int fill = int(std::lround(61.0 * k / last));
    for (int j = 0; j < fill; ++j)
        r.Set(x + 6, y + 62 - j, Ramp(LevelRamp(), j / 60.0));
}

void SmallButton(Raster& r, int x, int y, int w, int h, const std::string& label, int state, bool withLight)
{
    bool on = state >= 2;
    bool pressed = state % 2 == 1;
    ButtonFace(r, x, y, w, h, pressed);
    int shift = pressed ? 1 : 0;
    int textX = x;
    int textW = w;
    if (withLight) {
        Led(r, x + 3 + shift, y + 4 + shift, 3, 4, on, LedGreen);
        textX += 6;
        textW -= 6;
    }
    DrawCentredLabel(r, textX + shift, y + shift, textW, h, label, FontFace::Label,
                     on || !withLight ? Hex(0xF4F8FF) : Hex(0xA2ADBC));
}

// A graph background: the glass with a faint grid; the oscilloscope's has a divider between
// the two channels.
void Graph(Raster& r, int x, int y, bool oscilloscope)
{
    r.Fill(x, y, 156, 37, Glass);
    Rgb grid = Hex(0x0E2422);
    for (int gx = 6; gx < 156; gx += 16)
        r.VLine(x + gx, y + 1, 35, grid);
    for (int gy : {1, 9, 18, 27, 35})
        r.HLine(x + 1, y + gy, 154, grid);
    r.HLine(x + 1, y + 18, 154, Hex(0x18403B));
    if (oscilloscope)
        r.VLine(x + 78, y + 1, 35, Hex(0x18403B));
}

// A frame piece of a resizable window: body, with the outer edge along the given sides
// ("t" top, "b" bottom, "l" left, "r" right).
void FramePiece(Raster& r, int x, int y, int w, int h, const std::string& edges)
{
    r.VGradient(x, y, w, h, Hex(0x363E4B), Hex(0x2A3039));
    if (edges.find('t') != std::string::npos) {
        r.HLine(x, y, w, Edge);
        r.HLine(x, y + 1, w, BodyLight);
    }
    if (edges.find('b') != std::string::npos) {
        r.HLine(x, y + h - 1, w, Edge);
        r.HLine(x, y + h - 2, w, BodyDark);
    }
    if (edges.find('l') != std::string::npos) {
        r.VLine(x, y, h, Edge);
        r.VLine(x + 1, y, h, BodyLight);
    }
    if (edges.find('r') != std::string::npos) {
        r.VLine(x + w - 1, y, h, Edge);
        r.VLine(x + w - 2, y, h, BodyDark);
    }
}

// Title bar pieces: the left end, the filler, the right end and the middle with the caption.
void TitlePieces(Raster& r, int y, int h, int leftX, int fillerX, int rightX, int middleX, int tile,
                 const std::string& caption)
{
    for (int active = 1; active >= 0; --active) {
        int row = y + (active ? 0 : h + 1);
        TitleBar(r, leftX, row, tile, h, "", active);
        r.VLine(leftX, row, h, Edge);
        TitleBar(r, fillerX, row, tile, h, "", active);
        TitleBar(r, rightX, row, tile, h, "", active);
        r.VLine(rightX + tile - 1, row, h, Edge);
        TitleBar(r, middleX, row, 100, h, caption, active);
        Rgb grip = active ? Hex(0x8CC2F0) : Hex(0x79818C);
        for (int gx = fillerX + 1; gx < fillerX + tile; gx += 2)
            for (int gy : {row + h / 2 - 2, row + h / 2 + 1})
                r.Set(gx, gy, grip);
    }
}

void ResizeGrip(Raster& r, int right, int bottom)
{
    for (int i = 0; i < 3; ++i)
        for (int d = 0; d < 3 + 3 * i; ++d) {
            r.Set(right - 3 - 3 * i + d, bottom - 1 - d, Engraved);
            r.Set(right - 2 - 3 * i + d, bottom - 1 - d, EngravedShadow);
        }
}

// The pieces of a resizable window's frame, packed from the top-left corner with a
// one-pixel gap: the title row (left end, middle, filler, right end, two bottom fillers), the
// inactive title row, the two side tiles with the four title buttons, then the bottom ends
// with the text window and the resize grip.
struct FrameLayout {
    int Tile, TitleHeight, Filler1, Filler2, SideHeight, BottomHeight, BottomLeft, BottomRight;
    int TextTop, TextWidth;
    const char* Caption;
};

void ResizableFrame(Raster& r, const FrameLayout& f)
{
    const int middleX = f.Tile + 1, fillerX = middleX + 101, rightX = fillerX + f.Tile + 1;
    TitlePieces(r, 0, f.TitleHeight, 0, fillerX, rightX, middleX, f.Tile, f.Caption);
    const int filler1X = rightX + f.Tile + 1;
    FramePiece(r, filler1X, 0, f.Filler1, f.BottomHeight, "tb");
    FramePiece(r, filler1X + f.Filler1 + 1, 0, f.Filler2, f.BottomHeight, "tb");
    const int sideY = 2 * f.TitleHeight + 2;
    FramePiece(r, 0, sideY, f.Tile, f.SideHeight, "l");
    FramePiece(r, f.Tile + 1, sideY, f.Tile, f.SideHeight, "r");
    for (int i = 0; i < 4; ++i)
        TitleButton(r, 2 * f.Tile + 2 + 10 * i, sideY, i < 2 ? 'm' : 'x', i % 2 == 1);
    const int bottomY = sideY + f.SideHeight + 1, bottomRightX = f.BottomLeft + 1;
    FramePiece(r, 0, bottomY, f.BottomLeft, f.BottomHeight, "tbl");
    FramePiece(r, bottomRightX, bottomY, f.BottomRight, f.BottomHeight, "tbr");
    GlassPanel(r, bottomRightX, bottomY + f.TextTop, f.TextWidth, 13);
    ResizeGrip(r, bottomRightX + f.BottomRight - 2, bottomY + f.BottomHeight - 2);
}

} // namespace

Raster EQMainSheet()
{
    Raster r(313, 346, Edge);
    // Background.
    WindowFace(r);
    r.Fill(75, 16, 156, 37, Glass);
    r.Bevel(74, 15, 158, 39, BodyDark, Shade(BodyLight, -0.1));
    for (int x : {21, 38})
        GlassPanel(r, x, 57, 13, 65);
    EngravedLabel(r, 26, 124, "L", FontFace::Label);
    EngravedLabel(r, 43, 124, "R", FontFace::Label);
    const char* bands[] = {"31", "62", "125", "250", "500", "1K", "2K", "4K", "8K", "16K"};
    for (int n = 0; n < 10; ++n)
        EngravedCentredLabel(r, 66 + 18 * n - 3, 122, 19, 8, bands[n], FontFace::Label);
    EngravedCentredLabel(r, 262, 122, 19, 8, "PRE", FontFace::Label);
    EngravedLabel(r, 53, 59, "+12", FontFace::Label);
    EngravedLabel(r, 57, 88, "0", FontFace::Label);
    EngravedLabel(r, 53, 116, "-12", FontFace::Label);
    EngravedLabel(r, 243, 88, "0", FontFace::Label);
    EngravedLabel(r, 236, 20, "EQ", FontFace::Text);
    // Title bars, title buttons and knobs.
    TitleBar(r, 0, 131, 300, 15, "EQUALIZER", true);
    TitleBar(r, 0, 147, 300, 15, "EQUALIZER", false);
    for (int i = 0; i < 4; ++i)
        TitleButton(r, 9 * i, 163, i < 2 ? 'm' : 'x', i % 2 == 1);
    Body(r, 36, 163, 24, 11, 64);
    Knob(r, 37, 163, 11, 11, false);
    Knob(r, 48, 163, 11, 11, true);
    // Buttons.
    for (int state = 0; state < 2; ++state)
        SmallButton(r, 196, 175 + 12 * state, 44, 12, "PRESETS", state, false);
    for (int state = 0; state < 4; ++state) {
        SmallButton(r, 196, 200 + 12 * state, 25, 12, "ON", state, true);
        SmallButton(r, 221, 200 + 12 * state, 33, 12, "AUTO", state, true);
    }
    // Slider tracks in two rows of 14.
    for (int k = 0; k < 28; ++k)
        EQTrack(r, 14 * (k % 14), k < 14 ? 175 : 241, k, 27);
    // Colour columns: element i at y = 303 - i.
    for (int i = 0; i <= 32; ++i) {
        double t = i / 32.0;
        r.Set(196, 303 - i, Ramp(LevelRamp(), t));
        r.Set(198, 303 - i, Ramp({Hex(0x1F6FB0), GlassText, Hex(0xE8FFFA), GlassText, Hex(0x1F6FB0)}, t));
        r.Set(200, 303 - i, Ramp({Hex(0x3B1F7A), Hex(0xB04FD8), Hex(0xFFB0F0)}, t));
    }
    // Graph backgrounds and the pre-amplifier line.
    Graph(r, 0, 307, false);
    Graph(r, 157, 307, true);
    for (int i = 0; i < 152; ++i)
        r.Set(i, 345, i % 4 < 2 ? Amber : Mix(Amber, Glass, 0.6));
    return r;
}

Raster VisualsSheet()
{
    Raster r(416, 99, Glass);
    // Bars: frame k lights k of 17 segments, one pixel each with a gap.
    for (int k = 0; k < 18; ++k)
        for (int s = 0; s < 17; ++s) {
            Rgb lit = Ramp(LevelRamp(), s / 16.0);
            r.HLine(15 * k + 1, 32 - 2 * s, 12, s < k ? lit : Mix(Glass, lit, 0.12));
        }
    // Level meters: frame k lights k of 31 segments.
    for (int k = 0; k < 32; ++k)
        for (int s = 0; s < 31; ++s) {
            Rgb lit = Ramp(LevelRamp(), s / 30.0);
            r.HLine(13 * k + 2, 34 + 63 - 2 * s, 9, s < k ? lit : Mix(Glass, lit, 0.12));
        }
    return r;
}

Raster PlaylistSheet()
{
    Raster r(309, 215, Edge);
    ResizableFrame(r, {25, 20, 25, 75, 29, 38, 125, 150, 11, 120, "PLAYLIST"});
    Knob(r, 52, 53, 8, 18, false);
    Knob(r, 61, 53, 8, 18, true);
    // Menu groups: each button normal and lit, the toggle below, the strip at the left.
    const std::vector<std::vector<std::string>> groups = {{"URL", "DIR", "FILE", "ADD"},
                                                          {"ALL", "CROP", "SEL", "MISC", "REM"},
                                                          {"INV", "NONE", "ALL", "SEL"},
                                                          {"SORT", "INFO", "OPTS", "MISC"},
                                                          {"NEW", "SAVE", "LOAD", "LIST"}};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        int x0 = 62 * int(g);
        const auto& labels = groups[g];
        int buttons = int(labels.size()) - 1;
        for (int b = 0; b < buttons; ++b)
            for (int state = 0; state < 2; ++state) {
                int x = x0 + (state ? 33 : 4), y = 111 + 21 * b;
                r.Fill(x, y, 28, 20, Hex(0x2A3039));
                ButtonFace(r, x, y, 28, 20, state == 1);
                DrawCentredLabel(r, x + state, y + state, 28, 20, labels[std::size_t(b)], FontFace::Text,
                                 state ? GlassText : Icon);
            }
        int toggleY = 111 + 21 * buttons;
        r.Fill(x0 + 4, toggleY, 28, 20, Hex(0x2F3640));
        ButtonFace(r, x0 + 4, toggleY, 28, 20, false);
        DrawCentredLabel(r, x0 + 4, toggleY, 28, 20, labels.back(), FontFace::Text, Icon);
        r.VGradient(x0, 111, 3, 20 * buttons, Hex(0x4F9FE0), Hex(0x1C3C62));
    }
    return r;
}

Raster VisualsExternalSheet()
{
    Raster r(196, 73, Edge);
    ResizableFrame(r, {15, 15, 15, 30, 15, 25, 30, 165, 6, 150, "VISUALS"});
    return r;
}
