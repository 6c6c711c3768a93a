#pragma once
// The toolkit every skinned window uses: bitmap-font text and marquees, sprite cutting and
// drawing, skinned sliders, window docking and title-bar dragging.
#include "platform/ui/Forms.h"

#include <cstdint>
#include <string>

// Integer division and remainder truncating toward zero; 0 for a zero divisor (a skin's tile,
// track or scroll length of 0).
int DivOrZero(std::int64_t a, std::int64_t b);
int ModOrZero(std::int64_t a, std::int64_t b);

// ---- Bitmap-font text

struct ScrollingTextRecord {
    std::string Text;       // the whole text
    std::string ShownText;  // the working copy; its first characters are what the window shows
    int Counter = 0;        // step of the current cycle; 0 restarts the text
    int Spare = 0;
};

struct TextWindowRecord {
    int Chars = 0;              // glyphs that fit in the window
    std::uint8_t ScrollMode = 0;  // 0 wrap-around, 1 bounce
};

// Glyph of a character (a Unicode code point) in the own-format font (codes 32..126 in
// order; other codes fall outside the font) and in a Winamp 2.x font.
int TextGlyphIndex(char32_t Ch);
int WinampTextGlyphIndex(char32_t Ch);

// Draws Count character cells of Text (UTF-8) at (X, Y): a shorter text is padded with
// blanks, a longer one cut. The glyph map follows SkinKind; a Winamp at sign takes two cells.
void DrawBitmapText(const std::string& Text, int Count, int X, int Y, const TImageList& ImageList, TPaintBox& PaintBox);
// One step of a marquee in Window's scroll mode, then draws it.
void ScrollBitmapText(ScrollingTextRecord& Marquee, int X, int Y, const TImageList& ImageList, TPaintBox& PaintBox,
                      TextWindowRecord Window);
// Number-font text of at least Count characters, right-aligned, own format and Winamp 2.x.
void DrawTimeText(const std::string& Text, int Count, int Spacing, int X, int Y, const TImageList& ImageList,
                  TPaintBox& PaintBox, bool DrawBlanks);
void DrawWinampTimeText(const std::string& Text, int Count, int Spacing, int X, int Y, const TImageList& ImageList,
                        TPaintBox& PaintBox, bool DrawBlanks);

// ---- Sprites

// Copy the rectangle (X, Y, W, H) of Src to (0, 0) of a new picture of the destination's
// size: Dest's picture, Dest itself, or a new frame appended to the list. Where the rectangle
// reaches past Src's right or bottom edge, the picture ends there: an image shows its
// background through the part the bitmap does not hold.
void CutToImage(const TBitmap& Src, int X, int Y, int W, int H, TImage& Dest);
void CutToBitmap(const TBitmap& Src, int X, int Y, int W, int H, TBitmap& Dest);
void CutToImageList(const TBitmap& Src, int X, int Y, int W, int H, TImageList& Dest);
// Image's picture := frame Index of the list, at the frame's size; empty (it shows nothing) for an
// index outside the list.
void ImageListToImage(TImage& Image, const TImageList& ImageList, int Index);
// Copies the image's picture, at the image's own size, to (X, Y) of Canvas; black where the
// picture is smaller.
void DrawImageAt(const TImage& Image, int X, int Y, TCanvas& Canvas);
// One spectrum bar of horizontal lines BarWidth wide, the bottom one at Y, Step apart.
void DrawVisBar(TCanvas& Canvas, int X, int Y, int Segments, int BackgroundLines, int BarWidth, int Step,
                bool DrawBackground);
// Count + 1 pixels upward from (X, Y) in Colors[0..Count]; Count above 32 counts as 32.
void DrawVisColumn(int Count, int X, int Y, const TColor (&Colors)[33], TCanvas& Canvas);

// ---- Skinned sliders

struct SliderRecord {
    std::int32_t DownX = 0;
    std::int32_t DownY = 0;
    std::int32_t MoveX = 0;
    std::int32_t MoveY = 0;
    std::int32_t ButtonLeft = 0;
    std::int32_t ButtonTop = 0;
    std::int32_t ImageIndex = 0;
    std::int32_t LastImageIndex = 0;
    std::int32_t ButtonOffset = 0;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t Position = 0;
};

// A track not longer than its knob counts as the knob standing at the track's start, and a
// Max of 0 as the knob and frame standing at their start.
void DragVerticalSliderButton(TImage& Knob, const TImage& Track, const SliderRecord& Slider);
void VerticalSliderValue(const TImage& Knob, const TImage& Track, SliderRecord& Slider);
void PlaceVerticalSliderButton(TImage& Knob, const TImage& Track, SliderRecord& Slider, int Value);
void DragHorizontalSliderButton(TImage& Knob, const TImage& Track, const SliderRecord& Slider);
void HorizontalSliderValue(const TImage& Knob, const TImage& Track, SliderRecord& Slider);
void PlaceHorizontalSliderButton(TImage& Knob, const TImage& Track, SliderRecord& Slider, int Value);
int VerticalSliderFrame(const SliderRecord& Slider);
int HorizontalSliderFrame(const SliderRecord& Slider);
int CentredSliderFrame(const SliderRecord& Slider);
void VerticalSliderMouseMove(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider);
void SetVerticalSlider(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider, int Value);
void HorizontalSliderMouseMove(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider);
void SetHorizontalSlider(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider, int Value);
void CentredSliderMouseMove(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider);
void SetCentredSlider(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider, int Value);

// ---- Docking

enum TSnappedSide : std::uint8_t { soSnappedTop, soSnappedBottom, soSnappedLeft, soSnappedRight, soSnappedNoWhere };
enum TSnappedObject : std::uint8_t { soSnappedToDeck, soSnappedToEQ, soSnappedToPL, soSnappedToVisEx, soSnappedToNoneObject };

// The docking distance in pixels.
extern int SnapDistance;

// A skinned window: borderless, moved by its title bar, docking to the other skinned windows.
class TSkinnedForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;

    TSnappedObject SnapObjectID = soSnappedToNoneObject;
    TSnappedObject SnappedTo = soSnappedToNoneObject;  // what this window is docked to
    TSnappedSide SnappedSide = soSnappedNoWhere;       // meaningful while SnappedTo names a window
};

// The docking rule on plain rectangles: pulls Moving flush against an edge of Fixed that it
// is within Distance of (aligning the other edge when that is close too); the last match wins.
TSnappedSide SnapRectToRect(const TRect& Fixed, TRect& Moving, int Distance);
// The docking rule on two windows; only MovingSnappedTo (written) and FixedSnapObjectID are used.
TSnappedSide SnapFormToForm(TForm& Fixed, TForm& Moving, TSnappedObject& FixedSnappedTo, TSnappedObject& MovingSnappedTo,
                            TSnappedObject& FixedSnapObjectID, TSnappedObject& MovingSnapObjectID);
void MoveFormByMouse(TForm& Form, int DownX, int DownY, int X, int Y);
// Recomputes W's docking from scratch: tries A, then B (unless W docked to an A that is docked
// to the deck), then the deck; a window that no longer docks to W loses its docking to it.
void CheckIfFormIsSnappedToOtherForm(TSkinnedForm& W, TSkinnedForm& A, TSkinnedForm& B, TSkinnedForm& Deck);
// Moves, by (dX, dY), every window docked to the deck directly or through one or two others.
void MoveFormsSnappedToDeck(TSkinnedForm& EQ, TSkinnedForm& PL, TSkinnedForm& VisEx, int dX, int dY);
