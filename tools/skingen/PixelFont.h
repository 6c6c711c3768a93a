#pragma once
// The two pixel fonts drawn into the skins: a 5 by 9 font for the character codes 32 to 126
// (capitals 7 rows high, descenders in rows 7 and 8) and a 3 by 5 font of capitals and digits
// for small labels.
#include "Raster.h"

#include <string>

enum class FontFace { Text, Label };

// The rows of a glyph, bit 0x10 (Text) or 0x4 (Label) the leftmost pixel; empty for a
// character the face does not hold.
const std::vector<int>& GlyphRows(FontFace face, char ch);
int GlyphColumns(FontFace face);

// Draws one glyph in its fixed cell at (x, y).
void DrawGlyph(Raster& r, int x, int y, FontFace face, char ch, Rgb c);
// Draws the text with each glyph as wide as its inked columns and one blank column between
// glyphs; returns the width drawn. A blank is two columns wide in the label face, three in
// the text face.
int DrawLabel(Raster& r, int x, int y, const std::string& text, FontFace face, Rgb c);
int LabelWidth(const std::string& text, FontFace face);
// Draws the text centred in the box (x, y, w, h).
void DrawCentredLabel(Raster& r, int x, int y, int w, int h, const std::string& text, FontFace face, Rgb c);
