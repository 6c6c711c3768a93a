#pragma once
// The loader of the player's own skin format: the sizes and places it gives the controls of
// the four skinned windows, the pieces it cuts from each bitmap, and the load sequence.
#include "platform/ui/Forms.h"
#include "skins/SkinSheets.h"

#include <string>
#include <vector>

// The rows in the order the size and position routines handle them.
const std::vector<TSkinGeometry>& FrontEndSkinGeometry();

// The seventeen sheets, in the order they are loaded.
const std::vector<TSkinSheet>& FrontEndSkinSheets();

// The colour columns of the equalizer sheet: element i of each table is the pixel (X, 303 - i).
constexpr int SpectrumColorsX = 196, OscilloscopeColorsX = 198, SpareColorsX = 200, ColorColumnsBottom = 303;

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
