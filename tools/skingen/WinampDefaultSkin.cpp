#include "WinampDefaultSkin.h"
#include "DefaultSkin.h"
#include "SkinStyle.h"

#include <cmath>
#include <functional>

using namespace style;

namespace {

constexpr Rgb Black = Hex(0x000000);

// The body of a 116-pixel window at row y.
Rgb WinampBodyAt(int y)
{
    return BodyAt(y * 129 / 115);
}

void WinampBody(Raster& r, int x, int y, int w, int h, int windowY)
{
    for (int j = 0; j < h; ++j)
        r.HLine(x, y + j, w, WinampBodyAt(windowY + j));
}

// A black display, as the paint boxes drawn on it start, with its recessed frame.
void Display(Raster& r, int x, int y, int w, int h)
{
    r.Fill(x, y, w, h, Black);
    r.Bevel(x - 1, y - 1, w + 2, h + 2, BodyDark, Shade(BodyLight, -0.1));
}

// The glyphs the label font lacks, four columns (bit 0x8 leftmost) by five rows.
struct ExtraGlyph {
    char Ch;
    int Rows[5];
};
constexpr ExtraGlyph ExtraGlyphs[] = {
    {'"', {0xA, 0xA, 0, 0, 0}},        {'@', {0x6, 0x9, 0xB, 0x8, 0x6}}, {'(', {0x4, 0x8, 0x8, 0x8, 0x4}},
    {')', {0x8, 0x4, 0x4, 0x4, 0x8}},  {'\'', {0x4, 0x4, 0, 0, 0}},      {'!', {0x4, 0x4, 0x4, 0, 0x4}},
    {'\\', {0x8, 0x8, 0x4, 0x2, 0x2}}, {'[', {0xC, 0x8, 0x8, 0x8, 0xC}}, {']', {0xC, 0x4, 0x4, 0x4, 0xC}},
    {'^', {0x4, 0xA, 0, 0, 0}},        {'&', {0x4, 0xA, 0x4, 0xA, 0x6}}, {'%', {0xA, 0x2, 0x4, 0x8, 0xA}},
    {',', {0, 0, 0, 0x4, 0x8}},        {'=', {0, 0xE, 0, 0xE, 0}},       {'$', {0x6, 0xC, 0x4, 0x6, 0xC}},
    {'#', {0xA, 0xE, 0xA, 0xE, 0xA}},  {'*', {0, 0xA, 0x4, 0xA, 0}},     {'?', {0xC, 0x2, 0x4, 0, 0x4}},
};

void SmallGlyph(Raster& r, int x, int y, char ch, Rgb c)
{
    for (const ExtraGlyph& g : ExtraGlyphs)
        if (g.Ch == ch) {
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 4; ++i)
                    if (g.Rows[j] & (8 >> i))
                        r.Set(x + i, y + j, c);
            return;
        }
    DrawGlyph(r, x + 1, y, FontFace::Label, ch, c);
}

// Seven-segment digits in 9 by 13 cells; the middle segment covers x 2..6 of row 6, where the
// loader takes the minus sign from.
void Digit(Raster& r, int x, int y, int digit)
{
    static const char* const lit[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                      "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    struct Segment {
        char Name;
        int X, Y, W, H;
    };
    static const Segment segments[] = {{'a', 2, 1, 5, 1}, {'b', 6, 2, 2, 4}, {'c', 6, 7, 2, 4}, {'d', 2, 11, 5, 1},
                                       {'e', 1, 7, 2, 4}, {'f', 1, 2, 2, 4}, {'g', 2, 6, 5, 1}};
    r.Fill(x, y, 9, 13, Black);
    for (const Segment& s : segments) {
        const bool on = digit >= 0 && std::string(lit[digit]).find(s.Name) != std::string::npos;
        r.Fill(x + s.X, y + s.Y, s.W, s.H, on ? GlassText : Hex(0x0B1A18));
    }
}

// Icons of the transport buttons in a w by h face.
void TransportIcon(Raster& r, int x, int y, int w, int h, int column, Rgb c)
{
    const int cx = x + w / 2, cy = y + h / 2;
    auto right = [&](int x0, int len, int half) {
        for (int i = 0; i < len; ++i) {
            const int hh = int(std::lround(half * double(len - i) / len));
            r.VLine(x0 + i, cy - hh, 2 * hh + 1, c);
        }
    };
    auto left = [&](int x0, int len, int half) {
        for (int i = 0; i < len; ++i) {
            const int hh = int(std::lround(half * double(i + 1) / len));
            r.VLine(x0 + i, cy - hh, 2 * hh + 1, c);
        }
    };
    switch (column) {
    case 0:
        r.Fill(cx - 6, cy - 3, 2, 7, c);
        left(cx - 4, 4, 3);
        left(cx, 4, 3);
        break;
    case 1:
        right(cx - 2, 6, 4);
        break;
    case 2:
        r.Fill(cx - 3, cy - 3, 2, 7, c);
        r.Fill(cx + 1, cy - 3, 2, 7, c);
        break;
    case 3:
        r.Fill(cx - 3, cy - 3, 7, 7, c);
        break;
    case 4:
        right(cx - 4, 4, 3);
        right(cx, 4, 3);
        r.Fill(cx + 4, cy - 3, 2, 7, c);
        break;
    case 5:
        for (int j = 0; j < 4; ++j)
            r.HLine(cx - j, cy - 4 + j, 2 * j + 1, c);
        r.Fill(cx - 3, cy + 1, 7, 2, c);
        break;
    }
}

void TransportButton(Raster& r, int x, int y, int w, int h, int column, bool pressed)
{
    r.Fill(x, y, w, h, WinampBodyAt(88));
    ButtonFace(r, x, y, w, h, pressed);
    if (pressed) {
        TransportIcon(r, x + 1, y + 1, w, h, column, GlassText);
    } else {
        TransportIcon(r, x + 1, y + 1, w, h, column, Hex(0x1F242B));
        TransportIcon(r, x, y, w, h, column, Icon);
    }
}

// A labelled push button (menus, presets).
void LabelButton(Raster& r, int x, int y, int w, int h, const std::string& label, bool pressed)
{
    ButtonFace(r, x, y, w, h, pressed);
    DrawCentredLabel(r, x + (pressed ? 1 : 0), y + (pressed ? 1 : 0), w, h, label, FontFace::Label,
                     pressed ? GlassText : Hex(0xD5DCE6));
}

Raster Main()
{
    Raster r(275, 116);
    WinampBody(r, 0, 0, 275, 116, 0);
    r.Outline(0, 0, 275, 116, Edge);
    r.Bevel(1, 1, 273, 114, BodyLight, BodyDark);
    Display(r, 10, 17, 97, 43);   // time, play state, status and visualisation
    // The colon of the time: the number font has none, it sits in the gap between the minutes
    // and the seconds (the time's digits stand at x 48, 60, 78 and 90, y 26).
    for (const int y : {29, 34})
        r.Fill(72, y, 2, 2, GlassText);
    Display(r, 111, 25, 157, 10); // song marquee
    Display(r, 111, 43, 15, 6);   // kbps
    Display(r, 156, 43, 10, 6);   // khz
    EngravedLabel(r, 130, 44, "KBPS", FontFace::Label);
    EngravedLabel(r, 170, 44, "KHZ", FontFace::Label);
    Display(r, 16, 72, 248, 10); // position bar
    for (const auto& [x, label] : {std::pair{107, "VOLUME"}, {177, "BAL"}})
        EngravedLabel(r, x + 1, 51, label, FontFace::Label);
    r.Fill(14, 86, 120, 22, Shade(WinampBodyAt(96), -0.25));
    r.Bevel(14, 86, 120, 22, BodyDark, Shade(BodyLight, -0.2));
    DrawLabel(r, 242, 92, "Q", FontFace::Text, Hex(0x4FA3E6));
    EngravedLabel(r, 249, 94, "AUDIO", FontFace::Label);
    EngravedLabel(r, 242, 101, "PLAYER", FontFace::Label);
    return r;
}

Raster CButtons()
{
    Raster r(136, 36, WinampBodyAt(88));
    for (int c = 0; c < 5; ++c)
        for (int pressed = 0; pressed < 2; ++pressed)
            TransportButton(r, 23 * c, 18 * pressed, 23, 18, c, pressed);
    for (int pressed = 0; pressed < 2; ++pressed)
        TransportButton(r, 115, 16 * pressed, 20, 16, 5, pressed);
    return r;
}

Raster TitleBarSheet()
{
    Raster r(344, 87, Edge);
    TitleBar(r, 27, 0, 274, 14, "QUORVEL AUDIO PLAYER", true);
    TitleBar(r, 27, 15, 274, 14, "QUORVEL AUDIO PLAYER", false);
    const char icons[] = {'m', '_', 'x'};
    for (int b = 0; b < 3; ++b)
        for (int pressed = 0; pressed < 2; ++pressed)
            TitleButton(r, 9 * b, 9 * pressed, icons[b], pressed);
    for (int pressed = 0; pressed < 2; ++pressed) {
        TitleButton(r, 9 * pressed, 18, ' ', pressed);
        r.Outline(9 * pressed + 2, 20, 5, 5, pressed ? GlassText : Icon);
    }
    return r;
}

Raster ShufRep()
{
    Raster r(92, 85, WinampBodyAt(90));
    for (int state = 0; state < 4; ++state) {
        Toggle(r, 0, 15 * state, 28, 15, "REP", state, FontFace::Label);
        Toggle(r, 28, 15 * state, 47, 15, "SHUFFLE", state, FontFace::Label);
    }
    // Off and on in rows 61 and 73; each pressed picture 46 pixels right of its own.
    for (int on = 0; on < 2; ++on)
        for (int pressed = 0; pressed < 2; ++pressed) {
            const int state = 2 * on + pressed, y = 61 + 12 * on, x = 46 * pressed;
            Toggle(r, x, y, 23, 12, "EQ", state, FontFace::Label);
            Toggle(r, x + 23, y, 23, 12, "PL", state, FontFace::Label);
        }
    return r;
}

// A horizontal slider sheet: 28 track frames 15 pixels apart at trackX, filled by fill(k),
// and the held and released knobs side by side below them.
Raster SliderSheet(int width, int trackX, int trackWidth, const std::function<void(Raster&, int, int, int)>& fill)
{
    Raster r(width, 435, WinampBodyAt(57));
    for (int k = 0; k < 28; ++k) {
        WinampBody(r, trackX, 15 * k, trackWidth, 13, 57);
        Groove(r, trackX + 1, 15 * k + 4, trackWidth - 2, 5);
        fill(r, k, trackX + 2, 15 * k + 5);
    }
    Knob(r, 0, 422, 14, 11, true);
    Knob(r, 15, 422, 14, 11, false);
    return r;
}

Raster Volume()
{
    return SliderSheet(68, 0, 68, [](Raster& r, int k, int x, int y) {
        const int length = int(std::lround(64.0 * k / 27));
        for (int i = 0; i < length; ++i)
            r.VLine(x + i, y, 3, Ramp(LevelRamp(), i / 63.0));
    });
}

Raster Balance()
{
    // Frame 0 is the centre; the further from it, the warmer the fill.
    return SliderSheet(47, 9, 38, [](Raster& r, int k, int x, int y) {
        r.Fill(x, y, 34, 3, Mix(Hex(0x3CD66A), Hex(0xFF4B4B), k / 27.0));
    });
}

Raster PosBar()
{
    Raster r(307, 10, Black);
    Groove(r, 0, 3, 248, 4);
    Knob(r, 248, 0, 29, 10, false);
    Knob(r, 278, 0, 29, 10, true);
    return r;
}

Raster MonoSter()
{
    Raster r(56, 24, WinampBodyAt(41));
    for (int lit = 1; lit >= 0; --lit) {
        const int y = 12 * (1 - lit);
        DrawCentredLabel(r, 0, y, 29, 12, "STEREO", FontFace::Label, lit ? LedGreen : LedGreenOff);
        DrawCentredLabel(r, 29, y, 27, 12, "MONO", FontFace::Label, lit ? LedGreen : LedGreenOff);
    }
    return r;
}

Raster PlayPaus()
{
    Raster r(42, 9, Black);
    // Playing, paused, stopped, and a blank.
    for (int i = 0; i < 4; ++i)
        r.Fill(2 + i, 1 + i, 1, 7 - 2 * i, LedGreen);
    r.Fill(10, 1, 2, 7, Amber);
    r.Fill(14, 1, 2, 7, Amber);
    r.Fill(19, 2, 5, 5, Red);
    r.Fill(37, 1, 1, 7, LedGreen);
    r.Fill(40, 1, 1, 7, Red);
    return r;
}

// The characters of the glyphs, three rows of 31, as the player's Winamp glyph map reads them.
const char* const TextRows[3] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\"@  ",
    "0123456789 .:()-'! +\\/[]^&%,=$#",
    "    *                          ",
};

Raster TextSheet()
{
    Raster r(155, 18, Black);
    for (int row = 0; row < 3; ++row)
        for (int n = 0; n < 31 && TextRows[row][n]; ++n)
            SmallGlyph(r, 5 * n, 6 * row, TextRows[row][n], GlassText);
    return r;
}

// The ten digits and a blank cell; nums_ex adds the minus sign.
Raster Numbers(bool extended)
{
    Raster r(extended ? 108 : 99, 13, Black);
    for (int d = 0; d < 10; ++d)
        Digit(r, 9 * d, 0, d);
    Digit(r, 90, 0, -1);
    if (extended) {
        Digit(r, 99, 0, -1);
        r.Fill(101, 6, 5, 1, GlassText);
    }
    return r;
}

Raster EQMain()
{
    Raster r(275, 315, Edge);
    WinampBody(r, 0, 0, 275, 116, 0);
    r.Outline(0, 0, 275, 116, Edge);
    r.Bevel(1, 1, 273, 114, BodyLight, BodyDark);
    Display(r, 86, 17, 113, 19);
    const char* bands[] = {"60", "170", "310", "600", "1K", "3K", "6K", "12K", "14K", "16K"};
    for (int n = 0; n < 10; ++n)
        DrawCentredLabel(r, 78 + 18 * n - 2, 102, 18, 7, bands[n], FontFace::Label, Engraved);
    EngravedLabel(r, 15, 104, "PREAMP", FontFace::Label);
    EngravedLabel(r, 44, 38, "+12DB", FontFace::Label);
    EngravedLabel(r, 48, 67, "0DB", FontFace::Label);
    EngravedLabel(r, 44, 96, "-12DB", FontFace::Label);
    TitleButton(r, 0, 116, 'x', false);
    TitleButton(r, 0, 125, 'x', true);
    for (int state = 0; state < 4; ++state) {
        const int on[] = {10, 128, 69, 187}, autoX[] = {35, 153, 94, 212};
        Toggle(r, on[state], 119, 25, 12, "ON", state, FontFace::Label);
        Toggle(r, autoX[state], 119, 33, 12, "AUTO", state, FontFace::Label);
    }
    TitleBar(r, 0, 134, 275, 14, "EQUALIZER", true);
    TitleBar(r, 0, 149, 275, 14, "EQUALIZER", false);
    Knob(r, 0, 164, 11, 11, false);
    Knob(r, 0, 176, 11, 11, true);
    // 28 track frames, the knob at the bottom (-12 dB) in frame 0 and at the top in frame 27:
    // the bar fills and warms as it rises.
    for (int k = 0; k < 28; ++k) {
        const int x = 13 + 15 * (k % 14), y = k < 14 ? 164 : 229;
        WinampBody(r, x, y, 14, 63, 38);
        Groove(r, x + 5, y + 1, 4, 61);
        const Rgb c = Ramp(LevelRamp(), k / 27.0);
        const int top = 59 - k * 57 / 27;
        r.VLine(x + 6, y + top, 61 - top, c);
        r.VLine(x + 7, y + top, 61 - top, Shade(c, -0.3));
    }
    LabelButton(r, 224, 164, 44, 12, "PRESETS", false);
    LabelButton(r, 224, 176, 44, 12, "PRESETS", true);
    r.Fill(0, 294, 113, 19, Black);
    for (int x = 0; x < 113; x += 2)
        r.Set(x, 294 + 9, GlassDim);
    r.HLine(0, 314, 113, GlassDim);
    return r;
}

// A window's title pieces at (0, y): left corner, title, filler and right corner with its close
// button, in rows 0 (active) and 21 (inactive).
void TitlePieces(Raster& r, const std::string& caption)
{
    for (int inactive = 0; inactive < 2; ++inactive) {
        const int y = 21 * inactive;
        const bool active = inactive == 0;
        TitleBar(r, 0, y, 25, 20, "", active);
        TitleBar(r, 26, y, 100, 20, caption, active);
        TitleBar(r, 127, y, 25, 20, "", active);
        TitleBar(r, 153, y, 25, 20, "", active);
        TitleButton(r, 167, y + 3, 'x', false);
        TitleButton(r, 6, y + 3, 'm', false);
    }
}

Raster PlEdit()
{
    Raster r(280, 186, WinampBodyAt(100));
    TitlePieces(r, "PLAYLIST");
    // Bottom filler and the right-hand piece of the bottom bar's middle.
    WinampBody(r, 179, 0, 25, 38, 78);
    WinampBody(r, 205, 0, 75, 38, 78);
    r.Bevel(205, 4, 75, 30, BodyDark, Shade(BodyLight, -0.2));
    // The side pieces; the right one holds the scroll groove.
    WinampBody(r, 0, 42, 25, 29, 40);
    r.VLine(24, 42, 29, BodyDark);
    WinampBody(r, 26, 42, 25, 29, 40);
    Groove(r, 34, 42, 8, 29);
    TitleButton(r, 52, 42, 'x', true);
    Knob(r, 52, 53, 8, 18, false);
    Knob(r, 61, 53, 8, 18, true);
    // The bottom bar: the four menu toggles on the left, the info display and fifth toggle on
    // the right.
    WinampBody(r, 0, 72, 125, 38, 78);
    WinampBody(r, 126, 72, 150, 38, 78);
    const char* toggles[] = {"ADD", "REM", "SEL", "MISC"};
    for (int m = 0; m < 4; ++m)
        LabelButton(r, 14 + 29 * m, 80, 22, 18, toggles[m], false);
    LabelButton(r, 232, 80, 22, 18, "LIST", false);
    Display(r, 159, 83, 72, 6);
    // Menu buttons: column x0, rows 19 apart, each normal then pressed; the strip beside them.
    const int x0[] = {0, 54, 104, 154, 204};
    const std::vector<std::vector<const char*>> labels = {{"URL", "DIR", "FILE"},
                                                          {"ALL", "CROP", "REM", "MISC"},
                                                          {"INV", "NONE", "ALL"},
                                                          {"SORT", "INFO", "OPT"},
                                                          {"NEW", "SAVE", "LOAD"}};
    for (int m = 0; m < 5; ++m) {
        for (std::size_t b = 0; b < labels[std::size_t(m)].size(); ++b)
            for (int pressed = 0; pressed < 2; ++pressed)
                LabelButton(r, x0[m] + 23 * pressed, 111 + 19 * int(b), 22, 18, labels[std::size_t(m)][b], pressed);
        const int strip[] = {48, 100, 150, 200, 250};
        r.VGradient(strip[m], 111, 3, 72, GlassText, GlassDim);
    }
    return r;
}

Raster Mb()
{
    Raster r(234, 119, WinampBodyAt(100));
    TitlePieces(r, "VISUALS");
    TitleButton(r, 148, 42, 'x', true);
    WinampBody(r, 0, 42, 125, 38, 78);
    WinampBody(r, 0, 81, 125, 38, 78);
    r.Bevel(0, 81, 125, 38, BodyLight, BodyDark);
    WinampBody(r, 127, 42, 11, 29, 40);
    WinampBody(r, 139, 42, 8, 29, 40);
    WinampBody(r, 127, 81, 75, 38, 78);
    r.HLine(127, 81, 25, BodyLight);
    return r;
}

} // namespace

std::vector<std::pair<std::string, Raster>> WinampDefaultSheets()
{
    return {
        {"main.bmp", Main()},       {"cbuttons.bmp", CButtons()},    {"titlebar.bmp", TitleBarSheet()},
        {"shufrep.bmp", ShufRep()}, {"volume.bmp", Volume()},        {"balance.bmp", Balance()},
        {"posbar.bmp", PosBar()},   {"monoster.bmp", MonoSter()},    {"playpaus.bmp", PlayPaus()},
        {"text.bmp", TextSheet()},  {"numbers.bmp", Numbers(false)}, {"nums_ex.bmp", Numbers(true)},
        {"eqmain.bmp", EQMain()},   {"pledit.bmp", PlEdit()},        {"mb.bmp", Mb()},
    };
}

std::vector<std::string> WinampVisColorLines()
{
    std::vector<std::string> lines = {"0,0,0, // background", "24,52,48, // dots"};
    // The analyser from the top (red) down to the bottom (green).
    for (int k = 0; k < 16; ++k) {
        const Rgb c = Ramp(LevelRamp(), 1.0 - k / 15.0);
        lines.push_back(std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B));
    }
    for (int k = 0; k < 5; ++k) {
        const Rgb c = Mix(GlassText, GlassDim, k / 4.0);
        lines.push_back(std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) +
                        ", // oscilloscope");
    }
    lines.push_back("255,255,255, // peaks");
    return lines;
}

std::vector<std::string> WinampPlaylistTextLines()
{
    return {"[Text]",           "Normal=#5CF2D6",     "Current=#FFFFFF",
            "NormalBG=#000000", "SelectedBG=#1F4A78", "Font=Arial"};
}

bool WriteWinampDefaultSkin(const std::string& folder)
{
    return WriteSkinFolder(folder, WinampDefaultSheets(),
                           {{"viscolor.txt", WinampVisColorLines()}, {"pledit.txt", WinampPlaylistTextLines()}});
}
