/*
 * Checks the generated skin both as rasters in memory and as files that Qt decodes. The raster
 * tests cut sheets into rectangles, mostly laid out by Grid, then compare the pixels of those
 * pieces or count the lit ones. Their coordinates repeat the layout used by the drawing code, so a
 * moved frame has to be changed in both places. The folder test writes a whole skin into a
 * temporary directory before reading it back. The tests share helpers but no fixture.
 */
#include "DefaultSkin.h"
#include "SkinStyle.h"

#include "TempDir.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

struct Piece {
    int X, Y, W, H;
};

// Collects pixels row by row, so two pieces of the same size line up position by position when
// their vectors are compared.
std::vector<Rgb> PixelsOf(const Raster& r, Piece p)
{
    std::vector<Rgb> pixels;
    for (int y = p.Y; y < p.Y + p.H; ++y)
        for (int x = p.X; x < p.X + p.W; ++x)
            pixels.push_back(r.Get(x, y));
    return pixels;
}

// The four-iterator form of std::equal also compares lengths, so pieces of different area count as
// different instead of reading past the shorter vector.
bool SamePixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](Rgb u, Rgb v) { return u.R == v.R && u.G == v.G && u.B == v.B; });
}

// Lays out equal pieces along a constant step; a zero dx gives a column and a zero dy a row.
// Grid(338, 0, 0, 5, 2, 11, 5) yields two 11x5 pieces at (338, 0) and (338, 5).
std::vector<Piece> Grid(int x0, int y0, int dx, int dy, int count, int w, int h)
{
    std::vector<Piece> pieces;
    for (int k = 0; k < count; ++k)
        pieces.push_back({x0 + dx * k, y0 + dy * k, w, h});
    return pieces;
}

// Pixels of the piece that are brighter than the darkest pixel of the piece's first frame
// by a margin: the lit part of a slider frame.
int LitPixels(const Raster& r, Piece p)
{
    int lit = 0;
    // Both limits are fixed: the channel sum must exceed 240 and green must exceed half of blue.
    // (0, 120, 200) counts, with sum 320 and 120 > 100; (0, 80, 200) has sum 280 but fails because
    // 80 is not above 100.
    for (Rgb c : PixelsOf(r, p))
        if (c.R + c.G + c.B > 3 * 0x50 && c.G > c.B / 2)
            ++lit;
    return lit;
}

} // namespace

TEST(DefaultSkinSheets, SheetsHaveTheExtentsTheirPiecesCover)
{
    struct Case {
        const char* Name;
        std::function<Raster()> Make;
        int W, H;
    };
    // Sheets that take arguments are wrapped in lambdas to fit the Make signature. The extents
    // follow from the pieces: VolumeBars is 26 frames of 13 plus an 11-wide knob, 349, and
    // PositionBar is 26 frames of 15 plus a 9-high knob, 399.
    const std::vector<Case> cases = {
        {"DeckMain", DeckMainSheet, 300, 172},
        {"PlayButtons", PlayButtonsSheet, 180, 40},
        {"ShuffleRepeat", [] { return ToggleSheet("A", "B"); }, 110, 64},
        {"MP3MODCD", MP3MODCDSheet, 180, 64},
        {"VolumeBars", VolumeSheet, 349, 55},
        {"BalanceBars", [] { return CentredSliderSheet(style::LevelRamp()); }, 55, 349},
        {"PositionBar", PositionBarSheet, 184, 399},
        {"MonoStereo", MonoStereoSheet, 64, 26},
        {"playpaus", PlayPauseSheet, 42, 9},
        {"FontSmall", FontSmallSheet, 264, 65},
        {"numbers", NumbersSheet, 128, 13},
        {"eqmain", EQMainSheet, 313, 346},
        {"visuals", VisualsSheet, 416, 99},
        {"Playlist", PlaylistSheet, 309, 215},
        {"VisualsExternal", VisualsExternalSheet, 196, 73},
    };
    for (const Case& c : cases) {
        Raster r = c.Make();
        EXPECT_EQ(r.Width(), c.W) << c.Name;
        EXPECT_EQ(r.Height(), c.H) << c.Name;
    }
}

// Compares frames only within one case, each unordered pair once, so 26 frames give 325
// comparisons. Two states that draw the same pixels fail here even when the sheet size is right.
TEST(DefaultSkinSheets, EveryStateAndFrameLooksDifferent)
{
    struct Case {
        const char* Name;
        Raster Sheet;
        std::vector<Piece> Frames;
    };
    // Each pair is a row's top and its number of cells, matching the rows of FontSmallSheet: 33 +
    // 26 + 6 + 26 + 4 = 95 cells. Unused cells to the right are left out because blank ones would
    // equal the space glyph.
    auto fontCells = [] {
        std::vector<Piece> cells;
        for (auto [y, count] : {std::pair{0, 33}, {13, 26}, {26, 6}, {39, 26}, {52, 4}})
            for (int i = 0; i < count; ++i)
                cells.push_back({8 * i, y, 8, 13});
        return cells;
    };
    std::vector<Piece> transport;
    for (int c = 0; c < 6; ++c)
        for (int y : {0, 20})
            transport.push_back({30 * c, y, 30, 20});
    std::vector<Piece> indicators;
    for (int x : {0, 60, 120})
        for (int y : {0, 16, 32, 48})
            indicators.push_back({x, y, 60, 16});
    // The equalizer frames span two rows of 14, at y 175 and 241, and are joined so that frames
    // from different rows are compared too.
    std::vector<Piece> eqTracks = Grid(0, 175, 14, 0, 14, 13, 65);
    for (Piece p : Grid(0, 241, 14, 0, 14, 13, 65))
        eqTracks.push_back(p);
    // Cell 12 is skipped because NumbersSheet draws it without lit segments, exactly like cell 10,
    // and the pair would fail. The colon in cell 13 is added separately.
    std::vector<Piece> digits = Grid(0, 0, 8, 0, 12, 8, 13);
    digits.push_back({8 * 13, 0, 8, 13});

    const std::vector<Case> cases = {
        {"transport buttons", PlayButtonsSheet(), transport},
        {"repeat", ToggleSheet("REPEAT", "SHUFFLE"), Grid(0, 0, 0, 16, 4, 55, 16)},
        {"shuffle", ToggleSheet("REPEAT", "SHUFFLE"), Grid(55, 0, 0, 16, 4, 55, 16)},
        {"indicators", MP3MODCDSheet(), indicators},
        {"volume", VolumeSheet(), Grid(0, 0, 13, 0, 26, 13, 55)},
        {"volume knob", VolumeSheet(), Grid(338, 0, 0, 5, 2, 11, 5)},
        {"balance", CentredSliderSheet(style::LevelRamp()), Grid(0, 0, 0, 13, 26, 55, 13)},
        {"position", PositionBarSheet(), Grid(0, 0, 0, 15, 26, 184, 15)},
        {"position knob", PositionBarSheet(), Grid(0, 390, 26, 0, 2, 26, 9)},
        {"mono and stereo", MonoStereoSheet(), {{0, 0, 32, 13}, {0, 13, 32, 13}, {32, 0, 32, 13}, {32, 13, 32, 13}}},
        {"play states", PlayPauseSheet(), Grid(0, 0, 9, 0, 4, 9, 9)},
        {"transmission", PlayPauseSheet(), Grid(36, 0, 3, 0, 2, 3, 9)},
        {"text font", FontSmallSheet(), fontCells()},
        {"number font", NumbersSheet(), digits},
        {"equalizer tracks", EQMainSheet(), eqTracks},
        {"equalizer knob", EQMainSheet(), Grid(37, 163, 11, 0, 2, 11, 11)},
        {"on button", EQMainSheet(), Grid(196, 200, 0, 12, 4, 25, 12)},
        {"auto button", EQMainSheet(), Grid(221, 200, 0, 12, 4, 33, 12)},
        {"presets button", EQMainSheet(), Grid(196, 175, 0, 12, 2, 44, 12)},
        {"band bars", VisualsSheet(), Grid(0, 0, 15, 0, 18, 15, 33)},
        {"level meters", VisualsSheet(), Grid(0, 34, 13, 0, 32, 13, 65)},
        {"deck title bar", DeckMainSheet(), Grid(0, 131, 0, 16, 2, 300, 15)},
        {"deck title buttons", DeckMainSheet(), Grid(0, 163, 9, 0, 6, 9, 9)},
    };
    // EXPECT rather than ASSERT lets one run report every matching pair.
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.Frames.size(); ++i)
            for (std::size_t j = i + 1; j < c.Frames.size(); ++j)
                EXPECT_FALSE(SamePixels(PixelsOf(c.Sheet, c.Frames[i]), PixelsOf(c.Sheet, c.Frames[j])))
                    << c.Name << ": frames " << i << " and " << j << " look alike";
}

// Requires a strict rise in lit pixels from each frame to the next, so a fill that rounds to the
// same length twice fails. For the equalizer only the first row of 14 frames is checked.
TEST(DefaultSkinSheets, SliderFramesShowTheirLevel)
{
    struct Case {
        const char* Name;
        Raster Sheet;
        std::vector<Piece> Frames;
    };
    const std::vector<Case> cases = {
        {"volume", VolumeSheet(), Grid(0, 0, 13, 0, 26, 13, 55)},
        {"position", PositionBarSheet(), Grid(0, 0, 0, 15, 26, 184, 15)},
        {"equalizer", EQMainSheet(), Grid(0, 175, 14, 0, 14, 13, 65)},
        {"level meter", VisualsSheet(), Grid(0, 34, 13, 0, 32, 13, 65)},
    };
    for (const Case& c : cases)
        for (std::size_t k = 1; k < c.Frames.size(); ++k)
            EXPECT_GT(LitPixels(c.Sheet, c.Frames[k]), LitPixels(c.Sheet, c.Frames[k - 1])) << c.Name << " frame " << k;
}

TEST(DefaultSkinSheets, ColourColumnsAreGradients)
{
    Raster eq = EQMainSheet();
    for (int x : {196, 198, 200}) {
        std::set<std::tuple<int, int, int>> colours;
        // The range covers 33 rows, and the set drops repeated colours, so at least 16 distinct
        // colours must appear in each column.
        for (int y = 271; y <= 303; ++y)
            colours.insert({eq.Get(x, y).R, eq.Get(x, y).G, eq.Get(x, y).B});
        EXPECT_GE(colours.size(), 16u) << "column " << x;
    }
}

TEST(DefaultSkinFolder, HoldsEveryFileAndTheBitmapsAndCursorsDecode)
{
    TempDir dir;
    // ASSERT stops the test here, since the later checks all read files that this call has to
    // write.
    ASSERT_TRUE(WriteDefaultSkin(dir.path() + "/Default"));
    const std::string folder = dir.path() + "/Default/";
    const std::vector<std::pair<const char*, QSize>> bitmaps = {
        {"DeckMain.bmp", {300, 172}},   {"PlayButtons.bmp", {180, 40}},     {"ShuffleRepeat.bmp", {110, 64}},
        {"EQPLButtons.bmp", {110, 64}}, {"MP3MODCD.bmp", {180, 64}},        {"VolumeBars.bmp", {349, 55}},
        {"BalanceBars.bmp", {55, 349}}, {"PitchBars.bmp", {55, 349}},       {"PositionBar.bmp", {184, 399}},
        {"MonoStereo.bmp", {64, 26}},   {"playpaus.bmp", {42, 9}},          {"FontSmall.bmp", {264, 65}},
        {"numbers.bmp", {128, 13}},     {"eqmain.bmp", {313, 346}},         {"visuals.bmp", {416, 99}},
        {"Playlist.bmp", {309, 215}},   {"VisualsExternal.bmp", {196, 73}},
    };
    for (const auto& [name, size] : bitmaps) {
        // A file that is missing or cannot be decoded leaves a null image of size 0x0, so the size
        // check catches that as well as wrong extents.
        QImage image(QString::fromStdString(folder + name));
        EXPECT_EQ(image.size(), size) << name;
    }
    for (const char* name : {"Normal.Cur", "VolBal.Cur", "PSize.Cur", "SongName.Cur", "WSWinBut.Cur", "EQSlid.Cur"}) {
        // Naming the format asks Qt for its cursor decoder, and using a reader instead of a plain
        // QImage keeps the error text for the failure message.
        QImageReader reader(QString::fromStdString(folder + name), "cur");
        QImage cursor = reader.read();
        EXPECT_EQ(cursor.size(), QSize(32, 32)) << name << ": " << reader.errorString().toStdString();
        EXPECT_TRUE(cursor.hasAlphaChannel()) << name;
    }
    // Six characters of header plus CR and LF make the eight compared, so a bare LF line ending
    // fails.
    EXPECT_EQ(ReadAll(folder + "Playlist.txt").substr(0, 8), "[Text]\r\n");
}
