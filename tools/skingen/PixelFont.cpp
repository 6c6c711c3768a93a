/*
 * Turns text into pixels of a Raster from glyphs stored as strings of hexadecimal rows. The
 * strings are parsed once, on first use, into tables that GlyphRows looks up; DrawGlyph paints the
 * set bits, and InkedColumns trims the blank columns so that labels are spaced proportionally.
 * LabelWidth and DrawLabel step through a text by the same rule, and centring relies on their
 * agreement, so a change of spacing must be made in both.
 */
#include "PixelFont.h"

#include <array>
#include <cctype>
#include <sstream>

namespace {

// Codes 32 to 126; seven rows, or nine for glyphs with a descender.
const char* const TextGlyphs[95] = {
    "00 00 00 00 00 00 00", "04 04 04 04 04 00 04", "0A 0A 0A 00 00 00 00", "0A 0A 1F 0A 1F 0A 0A",
    "04 0F 14 0E 05 1E 04", "18 19 02 04 08 13 03", "0C 12 14 08 15 12 0D", "0C 04 08 00 00 00 00",
    "02 04 08 08 08 04 02", "08 04 02 02 02 04 08", "00 04 15 0E 15 04 00", "00 04 04 1F 04 04 00",
    "00 00 00 00 0C 04 08", "00 00 00 1F 00 00 00", "00 00 00 00 00 0C 0C", "00 01 02 04 08 10 00",
    "0E 11 13 15 19 11 0E", "04 0C 04 04 04 04 0E", "0E 11 01 02 04 08 1F", "1F 02 04 02 01 11 0E",
    "02 06 0A 12 1F 02 02", "1F 10 1E 01 01 11 0E", "06 08 10 1E 11 11 0E", "1F 01 02 04 08 08 08",
    "0E 11 11 0E 11 11 0E", "0E 11 11 0F 01 02 0C", "00 0C 0C 00 0C 0C 00", "00 0C 0C 00 0C 04 08",
    "02 04 08 10 08 04 02", "00 00 1F 00 1F 00 00", "08 04 02 01 02 04 08", "0E 11 01 02 04 00 04",
    "0E 11 01 0D 15 15 0E", "0E 11 11 11 1F 11 11", "1E 11 11 1E 11 11 1E", "0E 11 10 10 10 11 0E",
    "1C 12 11 11 11 12 1C", "1F 10 10 1E 10 10 1F", "1F 10 10 1E 10 10 10", "0E 11 10 17 11 11 0F",
    "11 11 11 1F 11 11 11", "0E 04 04 04 04 04 0E", "07 02 02 02 02 12 0C", "11 12 14 18 14 12 11",
    "10 10 10 10 10 10 1F", "11 1B 15 15 11 11 11", "11 11 19 15 13 11 11", "0E 11 11 11 11 11 0E",
    "1E 11 11 1E 10 10 10", "0E 11 11 11 15 12 0D", "1E 11 11 1E 14 12 11", "0F 10 10 0E 01 01 1E",
    "1F 04 04 04 04 04 04", "11 11 11 11 11 11 0E", "11 11 11 11 11 0A 04", "11 11 11 15 15 15 0A",
    "11 11 0A 04 0A 11 11", "11 11 11 0A 04 04 04", "1F 01 02 04 08 10 1F", "0E 08 08 08 08 08 0E",
    "00 10 08 04 02 01 00", "0E 02 02 02 02 02 0E", "04 0A 11 00 00 00 00", "00 00 00 00 00 00 00 1F",
    "08 04 02 00 00 00 00", "00 00 0E 01 0F 11 0F", "10 10 16 19 11 11 1E", "00 00 0E 10 10 11 0E",
    "01 01 0D 13 11 11 0F", "00 00 0E 11 1F 10 0E", "06 09 08 1C 08 08 08", "00 00 0F 11 11 0F 01 11 0E",
    "10 10 16 19 11 11 11", "04 00 0C 04 04 04 0E", "02 00 06 02 02 02 02 12 0C", "10 10 12 14 18 14 12",
    "0C 04 04 04 04 04 0E", "00 00 1A 15 15 11 11", "00 00 16 19 11 11 11", "00 00 0E 11 11 11 0E",
    "00 00 1E 11 11 1E 10 10 10", "00 00 0F 11 11 0F 01 01 01", "00 00 16 19 10 10 10", "00 00 0E 10 0E 01 1E",
    "08 08 1C 08 08 09 06", "00 00 11 11 11 13 0D", "00 00 11 11 11 0A 04", "00 00 11 11 15 15 0A",
    "00 00 11 0A 04 0A 11", "00 00 11 11 11 0F 01 11 0E", "00 00 1F 02 04 08 1F", "02 04 04 08 04 04 02",
    "04 04 04 04 04 04 04", "08 04 04 02 04 04 08", "00 00 08 15 02 00 00",
};

// One entry of the small font, found by its character once LabelTable has spread the entries out.
struct LabelGlyph {
    // Used directly as an index into a table of 128 slots, so it has to be a plain ASCII
    // character.
    char Ch;
    // Five hexadecimal digits from top to bottom, each holding three pixels with 4 as the
    // leftmost.
    const char* Rows;
};

// Letters appear only as capitals because GlyphRows converts before the lookup. 'A' is 2 5 7 5 5,
// in bits 010, 101, 111, 101, 101: a peak, two sides, the bar and two legs.
const LabelGlyph LabelGlyphs[] = {
    {'A', "2 5 7 5 5"}, {'B', "6 5 6 5 6"}, {'C', "3 4 4 4 3"}, {'D', "6 5 5 5 6"}, {'E', "7 4 6 4 7"},
    {'F', "7 4 6 4 4"}, {'G', "3 4 5 5 3"}, {'H', "5 5 7 5 5"}, {'I', "7 2 2 2 7"}, {'J', "1 1 1 5 2"},
    {'K', "5 5 6 5 5"}, {'L', "4 4 4 4 7"}, {'M', "5 7 7 5 5"}, {'N', "6 5 5 5 5"}, {'O', "2 5 5 5 2"},
    {'P', "6 5 6 4 4"}, {'Q', "2 5 5 6 3"}, {'R', "6 5 6 5 5"}, {'S', "3 4 2 1 6"}, {'T', "7 2 2 2 2"},
    {'U', "5 5 5 5 7"}, {'V', "5 5 5 5 2"}, {'W', "5 5 7 7 5"}, {'X', "5 5 2 5 5"}, {'Y', "5 5 2 2 2"},
    {'Z', "7 1 2 4 7"}, {'0', "7 5 5 5 7"}, {'1', "2 6 2 2 7"}, {'2', "6 1 2 4 7"}, {'3', "6 1 2 1 6"},
    {'4', "5 5 7 1 1"}, {'5', "7 4 6 1 6"}, {'6', "3 4 7 5 7"}, {'7', "7 1 1 2 2"}, {'8', "7 5 7 5 7"},
    {'9', "7 5 7 1 6"}, {'-', "0 0 7 0 0"}, {'+', "0 2 7 2 0"}, {'.', "0 0 0 0 2"}, {'/', "1 1 2 4 4"},
    {':', "0 2 0 2 0"},
};

// Gives one number per word, so the length of the string sets the height of the glyph: seven words
// for most capitals, nine for a 'g'. std::stoi throws on a word that doesn't start as a
// hexadecimal number.
std::vector<int> ParseRows(const char* text)
{
    std::vector<int> rows;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        rows.push_back(std::stoi(word, nullptr, 16));
    return rows;
}

// Slot 0 is the blank, code 32. The table lives until the program ends, so references to its rows
// stay valid.
const std::array<std::vector<int>, 95>& TextTable()
{
    static const std::array<std::vector<int>, 95> table = [] {
        std::array<std::vector<int>, 95> t;
        for (int i = 0; i < 95; ++i)
            t[std::size_t(i)] = ParseRows(TextGlyphs[i]);
        return t;
    }();
    return table;
}

// Indexed by character code itself. Slots without a glyph keep an empty row list, which is how
// GlyphRows reports a character this face lacks.
const std::array<std::vector<int>, 128>& LabelTable()
{
    static const std::array<std::vector<int>, 128> table = [] {
        std::array<std::vector<int>, 128> t;
        for (const LabelGlyph& g : LabelGlyphs)
            t[std::size_t(g.Ch)] = ParseRows(g.Rows);
        // The blank gets five rows without ink, which sets it apart from a character that is not
        // in the face, although both take up the same width in a label.
        t[' '] = {0, 0, 0, 0, 0};
        return t;
    }();
    return table;
}

// The first and last inked column of a glyph, or {1, 0} for an empty one.
std::pair<int, int> InkedColumns(FontFace face, char ch)
{
    int columns = GlyphColumns(face);
    // Both start outside the cell, so the first inked pixel replaces them and an untouched last of
    // -1 means no ink at all.
    int first = columns, last = -1;
    for (int row : GlyphRows(face, ch))
        for (int i = 0; i < columns; ++i)
            if (row & (1 << (columns - 1 - i))) {
                // For '!' in the text face each inked row is 04, so first and last both become 2
                // and the glyph counts as one column wide.
                first = std::min(first, i);
                last = std::max(last, i);
            }
    return last < 0 ? std::pair{1, 0} : std::pair{first, last};
}

// The width used when InkedColumns finds nothing. This covers characters missing from the face
// too, so they leave a gap in the label instead of vanishing.
int BlankWidth(FontFace face)
{
    return face == FontFace::Label ? 2 : 3;
}

}  // namespace

// Has to match the bit layout of the rows: the leftmost pixel is bit columns - 1, 0x10 for five
// columns and 0x4 for three.
int GlyphColumns(FontFace face)
{
    return face == FontFace::Label ? 3 : 5;
}

const std::vector<int>& GlyphRows(FontFace face, char ch)
{
    // A lasting empty list, so that the returned reference is valid for unknown characters as
    // well.
    static const std::vector<int> none;
    // Where char is signed, bytes above 127 are negative; the cast keeps them from becoming
    // negative indexes and gives std::toupper an argument in its permitted range.
    unsigned char code = static_cast<unsigned char>(ch);
    if (face == FontFace::Text)
        return code >= 32 && code <= 126 ? TextTable()[code - 32] : none;
    if (code >= 128)
        return none;
    return LabelTable()[std::size_t(std::toupper(code))];
}

// Here x is the left edge of the cell, not of the ink. Only set bits are painted, so the
// background shows through, and parts beyond the picture are dropped by Set.
void DrawGlyph(Raster& r, int x, int y, FontFace face, char ch, Rgb c)
{
    const std::vector<int>& rows = GlyphRows(face, ch);
    int columns = GlyphColumns(face);
    for (std::size_t j = 0; j < rows.size(); ++j)
        for (int i = 0; i < columns; ++i)
            if (rows[j] & (1 << (columns - 1 - i)))
                r.Set(x + i, y + int(j), c);
}

// In the label face "A B" measures 3 + 1 + 2 + 1 + 3 = 10. An empty text measures 0.
int LabelWidth(const std::string& text, FontFace face)
{
    int width = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        auto [first, last] = InkedColumns(face, text[k]);
        width += last < first ? BlankWidth(face) : last - first + 1;
        // No gap follows the last glyph; a trailing blank column would push centred text to the
        // left.
        if (k + 1 < text.size())
            width += 1;
    }
    return width;
}

int DrawLabel(Raster& r, int x, int y, const std::string& text, FontFace face, Rgb c)
{
    int start = x;
    for (std::size_t k = 0; k < text.size(); ++k) {
        auto [first, last] = InkedColumns(face, text[k]);
        if (last < first) {
            x += BlankWidth(face);
        } else {
            // Moves the cell left by its blank columns so that the ink starts exactly at x; for
            // '!' the cell begins at x - 2.
            DrawGlyph(r, x - first, y, face, text[k], c);
            x += last - first + 1;
        }
        if (k + 1 < text.size())
            x += 1;
    }
    return x - start;
}

// Only the capital height counts, so descenders do not lift a label above its neighbours. An odd
// spare pixel goes to the right or bottom: a width of 7 in a box of 20 starts at offset 6. Text
// wider than the box sticks out on both sides.
void DrawCentredLabel(Raster& r, int x, int y, int w, int h, const std::string& text, FontFace face, Rgb c)
{
    int capHeight = face == FontFace::Label ? 5 : 7;
    DrawLabel(r, x + (w - LabelWidth(text, face)) / 2, y + (h - capHeight) / 2, text, face, c);
}
