#pragma once
// The look shared by every sheet of the default skin: colours and the drawn parts (window
// body, display glass, buttons, lights, slider grooves).
#include "PixelFont.h"
#include "Raster.h"

#include <string>
#include <vector>

namespace style {

inline constexpr Rgb BodyTop = Hex(0x3E4756);
inline constexpr Rgb BodyBottom = Hex(0x242A33);
inline constexpr Rgb BodyLight = Hex(0x6C788A);
inline constexpr Rgb BodyDark = Hex(0x14171C);
inline constexpr Rgb Edge = Hex(0x0A0C0F);
inline constexpr Rgb Glass = Hex(0x000000);
inline constexpr Rgb GlassGhost = Hex(0x0C1D1B);
inline constexpr Rgb GlassText = Hex(0x5CF2D6);
inline constexpr Rgb GlassDim = Hex(0x2B7166);
inline constexpr Rgb Engraved = Hex(0x9BA8B9);
inline constexpr Rgb EngravedShadow = Hex(0x181C22);
inline constexpr Rgb Icon = Hex(0xE4EBF3);
inline constexpr Rgb TitleActiveTop = Hex(0x3F86CC);
inline constexpr Rgb TitleActiveBottom = Hex(0x1C3C62);
inline constexpr Rgb TitleInactiveTop = Hex(0x4C535E);
inline constexpr Rgb TitleInactiveBottom = Hex(0x2C3139);
inline constexpr Rgb LedGreen = Hex(0x6CF070);
inline constexpr Rgb LedGreenOff = Hex(0x23402A);
inline constexpr Rgb Amber = Hex(0xFFB347);
inline constexpr Rgb Red = Hex(0xFF5A4F);

// Level colours from low to high: green, yellow, red.
const std::vector<Rgb>& LevelRamp();

// The body colour of a 130-pixel window at row y.
Rgb BodyAt(int y);

// The window body: the vertical gradient of the window rows windowY.. and a bevelled edge.
void Body(Raster& r, int x, int y, int w, int h, int windowY);
// The face of a 300 by 130 window at the sheet's top-left corner.
void WindowFace(Raster& r);
// A recessed display glass with its frame one pixel outside the given box.
void GlassPanel(Raster& r, int x, int y, int w, int h);
// A label cut into the body.
void EngravedLabel(Raster& r, int x, int y, const std::string& text, FontFace face);
void EngravedCentredLabel(Raster& r, int x, int y, int w, int h, const std::string& text, FontFace face);
// A button face, raised or pressed in; the corners rounded into the background.
void ButtonFace(Raster& r, int x, int y, int w, int h, bool pressed);
// A small title-bar button with its icon ('m' menu, '_' minimise, 'x' close).
void TitleButton(Raster& r, int x, int y, char icon, bool pressed);
// A title bar of a window, active or not, with the caption centred between grip lines.
void TitleBar(Raster& r, int x, int y, int w, int h, const std::string& caption, bool active);
// A light, lit or dark.
void Led(Raster& r, int x, int y, int w, int h, bool lit, Rgb colour);
// A two-state toggle with its light: 0 off, 1 off pressed, 2 on, 3 on pressed.
void Toggle(Raster& r, int x, int y, int w, int h, const std::string& label, int state, FontFace face);
// A groove with a glowing fill; horizontal when w > h.
void Groove(Raster& r, int x, int y, int w, int h);
// A slider knob, raised or held.
void Knob(Raster& r, int x, int y, int w, int h, bool held);

} // namespace style
