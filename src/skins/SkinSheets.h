#pragma once
// The tables both skin loaders are made of (the sizes and places of the controls, the pieces
// cut from each bitmap, the cursor number of each control) and the routines that apply them.
#include "skins/SkinnedWindows.h"

#include <QSize>

#include <functional>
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
    std::string LeftOf{};
    const SliderRecord* ButtonLeftOf = nullptr;
};

// A piece of a sheet: the rectangle at (X, Y), W by H (as large as the target when not set),
// becomes the picture of the target image or the next frame of the target image list, at the
// target's size: a larger rectangle is clipped, a smaller one leaves the rest blank.
struct TSkinPiece {
    int X = 0;
    int Y = 0;
    std::string Target;
    int W = NotSet;
    int H = NotSet;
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
    std::vector<TSkinPiece> Pieces{};
    std::vector<TSkinShow> Shows{};
};

// The cursor number each control gets.
struct TSkinCursor {
    TSkinWindow Window = swDeck;
    std::string Name;
    int Number = 0;
};
// The same assignment for both kinds.
const std::vector<TSkinCursor>& SkinCursorAssignments();

std::string Numbered(const std::string& prefix, int n, const std::string& suffix = {});
// Pieces in a row or column: count pieces from (x, y), step (dx, dy) apart, into one target.
void AddRun(std::vector<TSkinPiece>& pieces, int x, int y, int dx, int dy, int count, const std::string& target,
            int w = NotSet, int h = NotSet);

// A deck slider's frames, knob offset and value (from 0 to 100).
void SetDeckSliderRecord(SliderRecord& Record, int LastImageIndex, int ImageIndex, int ButtonOffset, int Position);
// What both kinds give the equalizer sliders, the playlist's scroll button and the equalizer
// and playlist toggles (the pictures for a hidden window).
void SetEqualizerAndPlaylistSliders();

// Sizes every control and image list of the rows, then places every control with a place.
void ApplySkinSizes(const std::vector<TSkinGeometry>& Rows);
void ApplySkinPositions(const std::vector<TSkinGeometry>& Rows);
// The target's width and height (an image list's frame size).
QSize SkinTargetSize(TSkinWindow Window, const std::string& Target);
// Loads the sheet's bitmap with fallback to DefaultFolder, cuts it and returns it.
TBitmap LoadSkinSheet(const TSkinSheet& Sheet, const std::string& SkinPath, const std::string& DefaultFolder);
// Shows or hides the controls only own-format skins use (PlayerStatusWindow aside).
void SetSkinSpecificControlsVisible(bool Visible);
// Cuts the sheet's pieces from the bitmap, each list emptied before its first piece, then
// shows the frames.
void CutSkinSheet(const TSkinSheet& Sheet, const TBitmap& Bitmap);
// Registers the folder's cursors and gives every control its number.
void LoadAndAssignSkinCursors(const std::string& SkinPath);
// Reads the skin text file with fallback into the deck's list, applies it and gives the
// playlist's list its look.
void LoadSkinPlaylistText(const std::string& SkinPath, const std::string& DefaultFolder);
// Runs a window's painter when the window has one.
void RunSkinPainter(const std::function<void()>& Painter);
// After its sheet: the equalizer redraws its diagram, the playlist and the visualisation
// window their frames.
void RunSheetPainter(const TSkinSheet& Sheet);
void SetEQDiagramGeometry(int BandStep, int PreAmpLineX, int FirstX);
// The deck and the equalizer get the skin's window size; the playlist re-lays its panels out.
void SetSkinnedWindowSizes(int Width, int Height);
// The play-state sheet, the same in both formats.
TSkinSheet PlayPauseSheet();
