#pragma once
// The loader of the player's own skin format: the sizes and places it gives the controls of
// the four skinned windows, the pieces it cuts from each bitmap, and the load sequence.
#include "platform/ui/Forms.h"
#include "skins/SkinnedWindows.h"

#include <string>
#include <vector>

// A size or place the format leaves as it is.
constexpr int NotSet = -1;

// A control's or image list's size and a control's place. Left counts from LeftOf's left edge
// when that is named; ButtonLeftOf takes Left from a slider record.
struct TSkinGeometry {
    TSkinWindow Window = swDeck;
    std::string Name;
    int Width = NotSet;
    int Height = NotSet;
    int Left = NotSet;
    int Top = NotSet;
    std::string LeftOf;
    const SliderRecord* ButtonLeftOf = nullptr;
};

// The rows in the order the size and position routines handle them.
const std::vector<TSkinGeometry>& FrontEndSkinGeometry();

// A piece of a sheet: the rectangle at (X, Y), as large as the target, becomes the picture of
// the target image or the next frame of the target image list.
struct TSkinPiece {
    int X = 0;
    int Y = 0;
    std::string Target;
};

// After the cutting, the image shows that frame of the list.
struct TSkinShow {
    std::string Image;
    std::string List;
    int Frame = 0;
};

struct TSkinSheet {
    TSkinWindow Window = swDeck;
    const std::string* FileName = nullptr;
    std::vector<TSkinPiece> Pieces;
    std::vector<TSkinShow> Shows;
};

// The seventeen sheets, in the order they are loaded.
const std::vector<TSkinSheet>& FrontEndSkinSheets();

// The colour columns of the equalizer sheet: element i of each table is the pixel (X, 303 - i).
constexpr int SpectrumColorsX = 196, OscilloscopeColorsX = 198, SpareColorsX = 200, ColorColumnsBottom = 303;

// The cursor number each control gets.
struct TSkinCursor {
    TSkinWindow Window = swDeck;
    std::string Name;
    int Number = 0;
};
const std::vector<TSkinCursor>& SkinCursorAssignments();

// The window that carries the own-format loader; never shown, no components.
class TFrontEndSkinForm : public TForm {
    Q_OBJECT
public:
    TFrontEndSkinForm();

    // Loads the own-format skin folder SkinPath (no trailing "/") into the four skinned
    // windows. A file that loads from neither the folder nor DefaultSkinFolder throws
    // EFOpenError or EInvalidGraphic; the steps before it have taken effect.
    void LoadSkin(const std::string& SkinPath);

    void ShowSkinSpecificControls();
    void SetSkinFileNames();
    void SetControlsSizes();
    void SetControlsPositions();
    // Loads the sheet with fallback, cuts its pieces and shows the frames; returns the bitmap.
    TBitmap LoadSheet(const TSkinSheet& Sheet, const std::string& SkinPath);
    void LoadPlaylistTextFile(const std::string& SkinPath);
    void LoadCursors(const std::string& SkinPath);
};

extern TFrontEndSkinForm* FrontEndSkinForm;
