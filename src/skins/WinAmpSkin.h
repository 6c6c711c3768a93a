#pragma once
// The loader of Winamp 2.x skins: the fixed layout it gives the controls of the four skinned
// windows (deck and equalizer 275 by 116), the pieces it cuts from each bitmap, its two text
// files and the load sequence.
#include "platform/ui/Forms.h"
#include "skins/SkinSheets.h"

#include <optional>
#include <string>
#include <vector>

// The rows in the order the size and position routines handle them.
const std::vector<TSkinGeometry>& WinAmpSkinGeometry();
// The sheets in the order they are loaded; the slider tracks have as many frames as their
// records' LastImageIndex says, and the knobs lie below them.
std::vector<TSkinSheet> WinAmpSkinSheets();

// The strip that draws the minus sign of the time digits: x 20..24 of row 6 (the middle of
// the digit 2) copied to x 92..96, into the cell after the nine.
constexpr int MinusStripX = 20, MinusStripY = 6, MinusStripWidth = 5, MinusCellX = 90, MinusStripToX = 92;

// One number of a "viscolor.txt" line: Part is the text up to its separator; the text before
// the separator, cut at its first blank, as a decimal ("$" or "0x": hexadecimal) integer; a
// number above 255 loses its last digit once. None when it is not a number.
std::optional<int> ParseColorComponent(const std::string& Part, char Separator);
// Red, green and blue of a line, separated by commas, else tabs, else blanks, as red +
// 256 green + 65536 blue; blanks and tabs before a number are skipped. A line of one or two
// numbers leaves the missing components 0; none when it holds no number or one that is not.
std::optional<TColor> ParseRGBLine(const std::string& Line);
std::optional<TColor> VisColorFromLine(const std::string& Line);
// Lines 0 to 22 into the visualisation colours: background, dots, the 16 analyser colours
// (line 2 on top) and the 9 oscilloscope colours mirrored around line 18. A line that is
// missing or malformed leaves its colours as they were.
void ApplyVisColorLines(const std::vector<std::string>& Lines);

// The window that carries the Winamp 2.x loader; never shown, no components.
class TWinAmpSkinForm : public TForm {
    Q_OBJECT
public:
    TWinAmpSkinForm();

    // Loads the Winamp 2.x skin folder SkinPath (no trailing "/") into the four skinned
    // windows. A file that loads from neither the folder nor DefaultWinampSkinFolder throws
    // EFOpenError or EInvalidGraphic; the steps before it have taken effect.
    void LoadSkin(const std::string& SkinPath);

    void HideSkinSpecificControls();
    void SetSkinFileNames();
    void SetControlsSizes();
    void SetControlsPositions();
    // Loads the sheet with fallback, cuts its pieces and shows the frames; returns the bitmap.
    TBitmap LoadSheet(const TSkinSheet& Sheet, const std::string& SkinPath);
    // "nums_ex.bmp", else "numbers.bmp" of the folder, else the default skin's "numbers.bmp".
    void LoadNumbersBitmap(const TSkinSheet& Sheet, const std::string& SkinPath);
    void LoadVisColorFile(const std::string& SkinPath);
    void LoadPlaylistTextFile(const std::string& SkinPath);
    void LoadCursors(const std::string& SkinPath);
};

extern TWinAmpSkinForm* WinAmpSkinForm;
