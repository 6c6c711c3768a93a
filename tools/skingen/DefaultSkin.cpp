/*
 * Builds a complete skin folder. WriteDefaultSkin renders the sheets in memory, pairs each with
 * its file name and hands the list to WriteSkinFolder, which creates the folder and writes
 * bitmaps, then cursors, then text files. Cursor shapes are kept here as text drawings and become
 * file bytes only at write time, coloured with the shared style colours, so a folder gets the same
 * cursors whatever sheets the caller passes. The shapes and name lists are filled during static
 * initialisation, so neither function may be called from a static initialiser in another source
 * file.
 */
#include "DefaultSkin.h"
#include "SkinFiles.h"
#include "SkinStyle.h"

#include "platform/TextFile.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace {

// Rows may differ in length and stop well short of the 32 by 32 cell, because CursorFileBytes
// takes whatever is missing as transparent. Leading and inner blanks do count: they place the tail
// of the arrow and keep the gap beside it open. The hot spot (0, 0) is the outline pixel at the
// tip.
const CursorArt Arrow{{
                          "#",
                          "##",
                          "#.#",
                          "#..#",
                          "#...#",
                          "#....#",
                          "#.....#",
                          "#......#",
                          "#.......#",
                          "#........#",
                          "#.....#####",
                          "#..#..#",
                          "#.# #..#",
                          "##  #..#",
                          "#    #..#",
                          "     #..#",
                          "      ##",
                      },
                      0,
                      0};

// The drawing is 13 columns by 17 rows, so the hot spot (6, 8) is its exact centre, where the two
// bars cross. Adding a row or column at the top or left moves the centre, and the hot spot has to
// move with it.
const CursorArt Move{{
                         "      #",
                         "     #.#",
                         "    #...#",
                         "   #.....#",
                         "    ##.##",
                         "  #  #.#  #",
                         " ##  #.#  ##",
                         "#.####.####.#",
                         "#...........#",
                         "#.####.####.#",
                         " ##  #.#  ##",
                         "  #  #.#  #",
                         "    ##.##",
                         "   #.....#",
                         "    #...#",
                         "     #.#",
                         "      #",
                     },
                     6,
                     8};

// 15 columns by 7 rows with the hot spot in the middle of the shaft, at column 7 of row 3.
const CursorArt SizeHorizontal{{
                                   "   #       #",
                                   "  ##       ##",
                                   " #.#########.#",
                                   "#.............#",
                                   " #.#########.#",
                                   "  ##       ##",
                                   "   #       #",
                               },
                               7,
                               3};

// The same double arrow turned upright: 7 columns by 15 rows, hence the hot spot (3, 7).
const CursorArt SizeVertical{{
                                 "   #",
                                 "  #.#",
                                 " #...#",
                                 "#.....#",
                                 "###.###",
                                 "  #.#",
                                 "  #.#",
                                 "  #.#",
                                 "  #.#",
                                 "  #.#",
                                 "###.###",
                                 "#.....#",
                                 " #...#",
                                 "  #.#",
                                 "   #",
                             },
                             3,
                             7};

// The hot spot (7, 7) falls inside the shaft: row 7 has its outline at columns 6 and 10 and fill
// between them.
const CursorArt SizeDiagonal{{
                                 "#######",
                                 "#....#",
                                 "#...#",
                                 "#....#",
                                 "#.#...#",
                                 "##  #...#",
                                 "#    #...#",
                                 "      #...#",
                                 "       #...#  #",
                                 "        #...###",
                                 "         #....#",
                                 "          #...#",
                                 "         #....#",
                                 "        #######",
                             },
                             7,
                             7};

// The serifs at both ends are seven columns wide, while the rows between them carry only the
// narrow stem; their three leading blanks hold it in place.
const CursorArt TextBeam{{
                             "###.###",
                             "#..#..#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "   #.#",
                             "#..#..#",
                             "###.###",
                         },
                         3,
                         7};

// Each cursor file of the own format and its shape.
const std::vector<std::pair<const char*, const CursorArt*>> Cursors = {
    {"Normal.Cur", &Arrow},
    {"MainMenu.Cur", &Arrow},
    {"Min.Cur", &Arrow},
    {"Close.Cur", &Arrow},
    {"WinBut.Cur", &Arrow},
    {"TitleBar.Cur", &Move},
    {"PosBar.Cur", &SizeHorizontal},
    {"VolBal.Cur", &SizeVertical},
    {"SongName.Cur", &TextBeam},
    {"EQNormal.Cur", &Arrow},
    {"EQClose.Cur", &Arrow},
    {"EQTitle.Cur", &Move},
    {"EQSlid.Cur", &SizeVertical},
    {"PNormal.Cur", &Arrow},
    {"PClose.Cur", &Arrow},
    {"PWinBut.Cur", &Arrow},
    {"PTBar.Cur", &Move},
    {"PVScroll.Cur", &SizeVertical},
    {"PSize.Cur", &SizeDiagonal},
    {"PWSNorm.Cur", &Arrow},
    {"PWSSize.Cur", &SizeDiagonal},
    {"WSClose.Cur", &Arrow},
    {"WSMin.Cur", &Arrow},
    {"WSNormal.Cur", &Arrow},
    {"WSPosBar.Cur", &SizeHorizontal},
    {"WSWinBut.Cur", &Arrow},
};

// Each entry becomes one line of the file. The colours are literals of their own: Normal and mbFG
// repeat the value of style::GlassText and NormalBG that of style::Glass, so a change of those
// style colours has to be repeated here to keep the playlist text in step with the drawn sheets.
const std::vector<std::string> PlaylistText = {
    "[Text]",           "Normal=#5CF2D6", "Current=#FFFFFF", "NormalBG=#000000", "SelectedBG=#1F4A78",
    "Font=Arial", "mbBG=#000000",   "mbFG=#5CF2D6",
};

} // namespace

// Names are appended to the folder with a slash and used exactly as given, including their case.
// The cursors are written even when both lists are empty, and files already in the folder under
// other names are not removed.
bool WriteSkinFolder(const std::string& folder, const std::vector<std::pair<std::string, Raster>>& sheets,
                     const std::vector<std::pair<std::string, std::vector<std::string>>>& texts)
{
    // Passing an error code selects the overload that reports a file system failure through it
    // instead of throwing, so the caller gets false.
    std::error_code error;
    // The returned bool is also false when the folder already exists, so success is judged by the
    // error code alone.
    std::filesystem::create_directories(folder, error);
    if (error)
        return false;
    // In the loops below the write stands to the left of && so that it runs even after an earlier
    // failure; with ok on the left, short-circuiting would skip all later files. If the second of
    // 17 sheets fails, the other 15 after it are still written and the result is false.
    bool ok = true;
    for (const auto& [name, sheet] : sheets)
        ok = WriteFileAtomically(folder + "/" + name, BitmapFileBytes(sheet)) && ok;
    // Several names point at the same shape, and the bytes are produced afresh for each of them.
    // Edge colours the '#' pixels and GlassText the '.' pixels.
    for (const auto& [name, art] : Cursors)
        ok = WriteFileAtomically(folder + "/" + name, CursorFileBytes(*art, style::Edge, style::GlassText)) && ok;
    for (const auto& [name, lines] : texts)
        ok = WriteTextLines(folder + "/" + name, lines) && ok;
    return ok;
}

// All drawing is finished before WriteSkinFolder is entered, so an exception thrown while a sheet
// is drawn leaves the disk untouched.
bool WriteDefaultSkin(const std::string& folder)
{
    // Passed through Ramp, a list of three stops has its middle colour at t = 0.5, and t = 0.25
    // gives an even mix of the first two.
    const std::vector<Rgb> balanceRamp{Hex(0x3CD66A), Hex(0xF2D43C), Hex(0xFF4B4B)};
    const std::vector<Rgb> pitchRamp{Hex(0x3D8FD6), Hex(0x8F6BE8), Hex(0xE85CD0)};
    // Two drawing functions serve two files each: ToggleSheet differs only by its captions and
    // CentredSliderSheet only by its ramp, so a change to either shows in both of its files.
    const std::vector<std::pair<std::string, Raster>> sheets = {
        {"DeckMain.bmp", DeckMainSheet()},
        {"PlayButtons.bmp", PlayButtonsSheet()},
        {"ShuffleRepeat.bmp", ToggleSheet("REPEAT", "SHUFFLE")},
        {"EQPLButtons.bmp", ToggleSheet("EQ", "PLAYLIST")},
        {"MP3MODCD.bmp", MP3MODCDSheet()},
        {"VolumeBars.bmp", VolumeSheet()},
        {"BalanceBars.bmp", CentredSliderSheet(balanceRamp)},
        {"PitchBars.bmp", CentredSliderSheet(pitchRamp)},
        {"PositionBar.bmp", PositionBarSheet()},
        {"MonoStereo.bmp", MonoStereoSheet()},
        {"playpaus.bmp", PlayPauseSheet()},
        {"FontSmall.bmp", FontSmallSheet()},
        {"numbers.bmp", NumbersSheet()},
        {"eqmain.bmp", EQMainSheet()},
        {"visuals.bmp", VisualsSheet()},
        {"Playlist.bmp", PlaylistSheet()},
        {"VisualsExternal.bmp", VisualsExternalSheet()},
    };
    return WriteSkinFolder(folder, sheets, {{"Playlist.txt", PlaylistText}});
}
