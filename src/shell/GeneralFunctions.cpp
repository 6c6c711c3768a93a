/*
 * Supplies the drawing, slider and docking arithmetic shared by the skinned windows. Text is
 * decoded to code points, mapped to frames of an image list and drawn on a paint box, while skin
 * bitmaps are cut into pieces that fill images and lists. The slider functions work on a
 * SliderRecord: the knob is dragged or placed, the position is derived or stored, and then frame,
 * hint and track picture follow from it. The docking functions compare window bounds and maintain
 * SnappedTo and SnappedSide, which MoveFormsSnappedToDeck reads to carry docked windows along.
 */
#include "shell/GeneralFunctions.h"

#include "platform/TextFile.h"
#include "skins/SkinUnit.h"

#include <algorithm>
#include <cstdlib>

// The largest gap, in pixels, at which two edges still snap; a gap of exactly this size counts.
int SnapDistance = 10;

namespace {

// ---- UTF-8 text as characters

std::u32string Characters(const std::string& bytes)
{
    // A name that is not UTF-8 shows its Windows-1252 letters.
    const std::string text = DecodeTextBytes(bytes);
    std::u32string out;
    // A character takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one. For C3 A9 the length is 2, the lead contributes 3, and 3 << 6 | 0x29 gives U+00E9.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        // The length test comes before the loop so that text[i + k] stays inside the string.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        out.push_back(valid ? c : U'\uFFFD');
        // An invalid sequence gives one replacement character and skips a single byte, so decoding
        // resumes at the next byte and the loop cannot stall.
        i += valid ? length : 1;
    }
    return out;
}

// The inverse of Characters for decoded text: U+00E9 is written as C3 A9. ScrollBitmapText uses it
// to store its shown text between calls.
std::string Utf8(const std::u32string& chars)
{
    std::string out;
    for (const char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void DrawNumberText(const std::string& Text, int Count, int Spacing, int X, int Y, const TImageList& ImageList,
                    TPaintBox& PaintBox, bool DrawBlanks, bool Winamp)
{
    std::u32string s = Characters(Text);
    // Short text is padded on the left, which keeps the digits aligned to the right; text longer
    // than Count is drawn in full.
    if (static_cast<int>(s.size()) < Count)
        s.insert(0, static_cast<std::size_t>(Count) - s.size(), U' ');
    TCanvas& canvas = PaintBox.Canvas();
    int x = 0;
    for (const char32_t c : s) {
        // Digits map straight to frames 0 to 9; the signs and the colon are given their own frames
        // below.
        int frame = static_cast<int>(c) - '0';
        bool drawn = c != U'?';
        if (c == U':') {
            frame = 13;
            // In this style the colon is not drawn. Taking Spacing off first cancels the gap after
            // the preceding digit: with a width of 9 and a spacing of 3 the colon advances by 6.
            if (Winamp) {
                drawn = false;
                x -= Spacing;
            }
        } else if (c == U'-') {
            frame = 11;
        } else if (c == U'+') {
            frame = 10;
        } else if (c == U' ') {
            frame = 10;
            drawn = DrawBlanks;
        }
        if (drawn) {
            ImageList.Draw(canvas, X + x, Y, frame);
            x += Spacing;
        }
        // Characters that are not drawn still advance by a frame's width, but without Spacing.
        x += ImageList.Width();
    }
}

void MoveKnob(TImage& Knob, int left, int top)
{
    Knob.SetBounds(left, top, Knob.Width(), Knob.Height());
}

// The frame, the hint and the track's picture for the slider's new position.
void ShowSliderState(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider, int Frame)
{
    // Slider.Position must already hold the new value, since the hint is made from it.
    Slider.ImageIndex = Frame;
    Knob.SetHint(std::to_string(Slider.Position));
    ImageListToImage(Track, TrackImages, Slider.ImageIndex);
}

TRect BoundsOf(const TForm& form)
{
    return Rect(form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.Height());
}

void MoveBy(TForm& form, int dX, int dY)
{
    form.SetBounds(form.Left() + dX, form.Top() + dY, form.Width(), form.Height());
}

bool DockedTo(const TSkinnedForm& form, const TSkinnedForm& to)
{
    // Both fields are needed: SnappedTo names the partner, but a side of soSnappedNoWhere means
    // the docking does not hold.
    return form.SnappedTo == to.SnapObjectID && form.SnappedSide != soSnappedNoWhere;
}

// Tries Fixed for W; on no match, Fixed loses a docking to W that no longer holds.
TSnappedSide TrySnap(TSkinnedForm& Fixed, TSkinnedForm& W)
{
    const TSnappedSide side =
        SnapFormToForm(Fixed, W, Fixed.SnappedTo, W.SnappedTo, Fixed.SnapObjectID, W.SnapObjectID);
    if (side != soSnappedNoWhere) {
        // SnapFormToForm has already moved W and set its SnappedTo; the side is left for the
        // caller to store.
        W.SnappedSide = side;
    } else if (Fixed.SnappedTo == W.SnapObjectID) {
        Fixed.SnappedTo = soSnappedToNoneObject;
        Fixed.SnappedSide = soSnappedNoWhere;
    }
    return side;
}

} // namespace

int DivOrZero(std::int64_t a, std::int64_t b)
{
    // Callers multiply in 64 bits before dividing, so the product does not overflow an int. A zero
    // divisor, such as a knob as long as its track, gives 0.
    return b == 0 ? 0 : static_cast<int>(a / b);
}

int ModOrZero(std::int64_t a, std::int64_t b)
{
    return b == 0 ? 0 : static_cast<int>(a % b);
}

// ---- Bitmap-font text

int TextGlyphIndex(char32_t Ch)
{
    // Frames follow the character codes from the space on: a space is 0 and "A" is 33.
    return static_cast<int>(Ch) - 32;
}

// Both cases of a letter share frames 0 to 25 and the digits take 31 to 40, so "7" gives 38. A
// space or a character without a glyph falls to frame 30.
int WinampTextGlyphIndex(char32_t Ch)
{
    if (Ch >= U'A' && Ch <= U'Z')
        return static_cast<int>(Ch - U'A');
    if (Ch >= U'a' && Ch <= U'z')
        return static_cast<int>(Ch - U'a');
    if (Ch >= U'0' && Ch <= U'9')
        return 31 + static_cast<int>(Ch - U'0');
    switch (Ch) {
    case U'"': return 26;
    case U'@': return 27;
    case U'.': return 42;
    case U':': return 43;
    case U'(': return 44;
    case U')': return 45;
    case U'-': return 46;
    case U'\'': return 47;
    case U'!': return 48;
    case U'+': return 50;
    case U'\\': return 51;
    case U'/': return 52;
    case U'[': return 53;
    case U']': return 54;
    case U'^': return 55;
    case U'&': return 56;
    case U'%': return 57;
    case U',': return 58;
    case U'=': return 59;
    case U'$': return 60;
    case U'#': return 61;
    case U'*': return 66;
    default: return 30;
    }
}

void DrawBitmapText(const std::string& Text, int Count, int X, int Y, const TImageList& ImageList, TPaintBox& PaintBox)
{
    if (Count < 1)
        return;
    const std::u32string chars = Characters(Text);
    TCanvas& canvas = PaintBox.Canvas();
    const int w = ImageList.Width();
    int x = 0;
    for (int i = 0; i < Count; ++i) {
        // Count cells are filled whatever the text's length: longer text is cut, and shorter text
        // is followed by blanks.
        const char32_t c = i < static_cast<int>(chars.size()) ? chars[static_cast<std::size_t>(i)] : U' ';
        int g = SkinKind == 1 ? WinampTextGlyphIndex(c) : TextGlyphIndex(c);
        // This character takes two frames, 27 and 28, and so two cells. The rest of the line moves
        // one cell to the right.
        if (SkinKind == 1 && c == U'@') {
            ImageList.Draw(canvas, X + x, Y, g);
            x += w;
            ++g;
        }
        ImageList.Draw(canvas, X + x, Y, g);
        x += w;
    }
}

void ScrollBitmapText(ScrollingTextRecord& Marquee, int X, int Y, const TImageList& ImageList, TPaintBox& PaintBox,
                      TextWindowRecord Window)
{
    // Modes above 1 draw nothing and leave the marquee record as it is.
    if (Window.ScrollMode > 1)
        return;
    const std::u32string text = Characters(Marquee.Text);
    std::u32string shown = Characters(Marquee.ShownText);
    const int L = static_cast<int>(text.size());
    const int C = std::max(Window.Chars, 0);
    int K = Marquee.Counter;
    const std::u32string blanksAndText = std::u32string(static_cast<std::size_t>(C), U' ') + text;
    // Mode 0 runs the text in from the right and out at the left. "AB" in three cells starts as
    // three blanks and "AB" and loses a character per call: two blanks and "AB", one blank and
    // "AB", "AB", "B", nothing. On the sixth call K is 6, more than L + C = 5, and the run starts
    // again.
    if (Window.ScrollMode == 0) {
        if (K == 0) {
            shown = blanksAndText;
            K = 1;
        }
        if (L + C < K) {
            shown = blanksAndText;
            K = 0;
        }
        if (!shown.empty())
            shown.erase(0, 1);
    } else {
        // Mode 1 moves the text back and forth. "ABCD" in two cells shows "BC" and "CD" while K is
        // at most L - C = 2, then "BC" and "AB" as characters are put back in front; K then
        // returns to 0.
        if (K == 0) {
            shown = text;
            K = 1;
        }
        const int length = static_cast<int>(shown.size());
        if (L == C) {
            shown = text;
        } else if (L > C) {
            if (L - C >= K) {
                if (!shown.empty())
                    shown.erase(0, 1);
            } else {
                // The character just left of the visible part, when there is one.
                if (L - length >= 1)
                    shown.insert(shown.begin(), text[static_cast<std::size_t>(L - length - 1)]);
                if (static_cast<int>(shown.size()) >= L)
                    K = 0;
            }
        } else if (C - L >= K) {
            // Text at the left edge has no leading blanks to remove, so K jumps past the leftward
            // phase. Two characters in four cells give K = 3, and the next call inserts the first
            // blank.
            if (length > L)
                shown.erase(0, 1);
            else
                K = C - L + 1;
        } else {
            shown.insert(shown.begin(), U' ');
            if (static_cast<int>(shown.size()) >= C)
                K = 0;
        }
    }
    Marquee.ShownText = Utf8(shown);
    DrawBitmapText(Marquee.ShownText, C, X, Y, ImageList, PaintBox);
    // A turn that set K to 0 is stored as 1, so the setup for a zero counter does not run again by
    // itself. Setting Counter to 0 loads Marquee.Text afresh.
    Marquee.Counter = K + 1;
}

void DrawTimeText(const std::string& Text, int Count, int Spacing, int X, int Y, const TImageList& ImageList,
                  TPaintBox& PaintBox, bool DrawBlanks)
{
    DrawNumberText(Text, Count, Spacing, X, Y, ImageList, PaintBox, DrawBlanks, false);
}

void DrawWinampTimeText(const std::string& Text, int Count, int Spacing, int X, int Y, const TImageList& ImageList,
                        TPaintBox& PaintBox, bool DrawBlanks)
{
    DrawNumberText(Text, Count, Spacing, X, Y, ImageList, PaintBox, DrawBlanks, true);
}

// ---- Sprites

namespace {

// The rectangle (X, Y, W, H) of Src at (0, 0) of a picture of the given size; where the
// rectangle reaches past Src's right or bottom edge the picture ends at that edge, so that the
// part the bitmap does not hold shows nothing.
TBitmap CutPiece(const TBitmap& Src, int X, int Y, int W, int H, int Width, int Height)
{
    // A piece 20 wide cut at X = 90 from a bitmap 100 wide becomes 10 wide; one that starts past
    // the edge becomes 0 wide.
    if (X + W > Src.Width())
        Width = std::clamp(Src.Width() - X, 0, Width);
    if (Y + H > Src.Height())
        Height = std::clamp(Src.Height() - Y, 0, Height);
    TBitmap piece(Width, Height);
    piece.Canvas().CopyRect(Rect(0, 0, W, H), Src.Canvas(), Rect(X, Y, X + W, Y + H));
    return piece;
}

} // namespace

// The three cutting functions take the picture's size from the destination, so that must be sized
// beforehand; W and H say how much is copied.
void CutToImage(const TBitmap& Src, int X, int Y, int W, int H, TImage& Dest)
{
    Dest.SetPicture(CutPiece(Src, X, Y, W, H, Dest.Width(), Dest.Height()));
}

void CutToBitmap(const TBitmap& Src, int X, int Y, int W, int H, TBitmap& Dest)
{
    Dest = CutPiece(Src, X, Y, W, H, Dest.Width(), Dest.Height());
}

void CutToImageList(const TBitmap& Src, int X, int Y, int W, int H, TImageList& Dest)
{
    Dest.Add(CutPiece(Src, X, Y, W, H, Dest.Width(), Dest.Height()));
}

void ImageListToImage(TImage& Image, const TImageList& ImageList, int Index)
{
    Image.SetPicture(ImageList.Frame(Index));  // past the list: an empty picture, which shows nothing
}

void DrawImageAt(const TImage& Image, int X, int Y, TCanvas& Canvas)
{
    Canvas.DrawCell(X, Y, Image.Picture().Image(), Image.Width(), Image.Height());
}

void DrawVisBar(TCanvas& Canvas, int X, int Y, int Segments, int BackgroundLines, int BarWidth, int Step,
                bool DrawBackground)
{
    auto line = [&](int y, TColor color) {
        Canvas.Pen.Color = color;
        Canvas.Pen.Mode = pmCopy;
        Canvas.MoveTo(X, y);
        Canvas.LineTo(X + BarWidth, y);
    };
    if (DrawBackground) {
        for (int i = 0; i < BackgroundLines; ++i)
            line(Y - i * Step, VisBackgroundColor);
        // Every second background line is drawn again in the dots' colour; 16 lines give 8 of
        // them.
        for (int i = 0; i < BackgroundLines / 2; ++i)
            line(Y - 2 * i * Step, VisDotsColor);
    }
    // Limited to the number of colours, which keeps the index inside the table.
    const int segments = std::min(Segments, static_cast<int>(std::size(VisAnalyzerColors)));
    for (int i = 0; i < segments; ++i)
        line(Y - i * Step, VisAnalyzerColors[i]);
}

void DrawVisColumn(int Count, int X, int Y, const TColor (&Colors)[33], TCanvas& Canvas)
{
    if (Count < 0)
        return;
    // The loop includes Count itself, so 32 uses the 33 colours in full and a Count of 0 still
    // draws one pixel.
    Count = std::min(Count, 32);
    for (int i = 0; i <= Count; ++i)
        Canvas.SetPixel(X, Y - i, Colors[i]);
}

// ---- Skinned sliders

void DragVerticalSliderButton(TImage& Knob, const TImage& Track, const SliderRecord& Slider)
{
    // The knob moves by the pointer's distance from the point where it was pressed, then is held
    // within the track. With its top at 40, DownY 5 and MoveY 12 it goes to 47; a track from 30
    // with a height of 60 and a knob of 10 allow at most 80.
    const int t = Knob.Top() + Slider.MoveY - Slider.DownY;
    const int top = t < Track.Top() ? Track.Top() : std::min(t, Track.Top() + Track.Height() - Knob.Height());
    MoveKnob(Knob, Track.Left() + Slider.ButtonOffset, top);
}

void VerticalSliderValue(const TImage& Knob, const TImage& Track, SliderRecord& Slider)
{
    // The top of the track is Max. With Max 100, a track of 60 and a knob of 10, the travel is 50,
    // and a knob 20 below the top gives 100 - 20 * 100 / 50 = 60.
    Slider.Position = Slider.Max - DivOrZero(std::int64_t{Knob.Top() - Track.Top()} * Slider.Max,
                                             Track.Height() - Knob.Height());
}

void PlaceVerticalSliderButton(TImage& Knob, const TImage& Track, SliderRecord& Slider, int Value)
{
    // The inverse of VerticalSliderValue: 60 of 100 over a travel of 50 puts the knob 50 * 40 /
    // 100 = 20 below the top.
    MoveKnob(Knob, Track.Left() + Slider.ButtonOffset,
             DivOrZero(std::int64_t{Track.Height() - Knob.Height()} * (Slider.Max - Value), Slider.Max) + Track.Top());
    // The value itself is stored, not one read back from the knob, so rounding to whole pixels
    // does not alter it.
    Slider.Position = Value;
}

void DragHorizontalSliderButton(TImage& Knob, const TImage& Track, const SliderRecord& Slider)
{
    const int l = Knob.Left() + Slider.MoveX - Slider.DownX;
    const int left = l < Track.Left() ? Track.Left() : std::min(l, Track.Left() + Track.Width() - Knob.Width());
    // ButtonOffset counts from the track's bottom edge here, and from its left edge for vertical
    // sliders.
    MoveKnob(Knob, left, Track.Top() + Track.Height() + Slider.ButtonOffset);
}

void HorizontalSliderValue(const TImage& Knob, const TImage& Track, SliderRecord& Slider)
{
    Slider.Position = DivOrZero(std::int64_t{Knob.Left() - Track.Left()} * Slider.Max, Track.Width() - Knob.Width());
}

void PlaceHorizontalSliderButton(TImage& Knob, const TImage& Track, SliderRecord& Slider, int Value)
{
    MoveKnob(Knob, DivOrZero(std::int64_t{Track.Width() - Knob.Width()} * Value, Slider.Max) + Track.Left(),
             Track.Top() + Track.Height() + Slider.ButtonOffset);
    Slider.Position = Value;
}

int VerticalSliderFrame(const SliderRecord& Slider)
{
    // The division cuts the part taken away, so a frame between two steps rounds up: at 50 of 100
    // with a last frame of 27 this gives 27 - 13 = 14, where HorizontalSliderFrame gives 13.
    return Slider.LastImageIndex -
           DivOrZero(std::int64_t{Slider.Max - Slider.Position} * Slider.LastImageIndex, Slider.Max);
}

int HorizontalSliderFrame(const SliderRecord& Slider)
{
    return DivOrZero(std::int64_t{Slider.Position} * Slider.LastImageIndex, Slider.Max);
}

int CentredSliderFrame(const SliderRecord& Slider)
{
    // The frame grows with the distance from the centre on both sides. For 0 to 100 and a last
    // frame of 27, position 75 gives 20, position 25 gives 27 - 6 = 21, and the centre itself
    // gives 0.
    const int centre = (Slider.Max + Slider.Min) / 2;
    if (Slider.Position > centre)
        return HorizontalSliderFrame(Slider);
    if (Slider.Position < centre)
        return Slider.LastImageIndex - HorizontalSliderFrame(Slider);
    return 0;
}

void VerticalSliderMouseMove(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider)
{
    // The order matters: the value is read from the moved knob, and the frame from the new value.
    DragVerticalSliderButton(Knob, Track, Slider);
    VerticalSliderValue(Knob, Track, Slider);
    ShowSliderState(Knob, Track, TrackImages, Slider, VerticalSliderFrame(Slider));
}

void SetVerticalSlider(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider, int Value)
{
    PlaceVerticalSliderButton(Knob, Track, Slider, Value);
    ShowSliderState(Knob, Track, TrackImages, Slider, VerticalSliderFrame(Slider));
}

void HorizontalSliderMouseMove(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider)
{
    DragHorizontalSliderButton(Knob, Track, Slider);
    HorizontalSliderValue(Knob, Track, Slider);
    ShowSliderState(Knob, Track, TrackImages, Slider, HorizontalSliderFrame(Slider));
}

void SetHorizontalSlider(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider, int Value)
{
    PlaceHorizontalSliderButton(Knob, Track, Slider, Value);
    ShowSliderState(Knob, Track, TrackImages, Slider, HorizontalSliderFrame(Slider));
}

// Differs from HorizontalSliderMouseMove in the choice of the frame alone.
void CentredSliderMouseMove(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider)
{
    DragHorizontalSliderButton(Knob, Track, Slider);
    HorizontalSliderValue(Knob, Track, Slider);
    ShowSliderState(Knob, Track, TrackImages, Slider, CentredSliderFrame(Slider));
}

void SetCentredSlider(TImage& Knob, TImage& Track, const TImageList& TrackImages, SliderRecord& Slider, int Value)
{
    PlaceHorizontalSliderButton(Knob, Track, Slider, Value);
    ShowSliderState(Knob, Track, TrackImages, Slider, CentredSliderFrame(Slider));
}

// ---- Docking

TSnappedSide SnapRectToRect(const TRect& Fixed, TRect& Moving, int Distance)
{
    // Taken before anything moves, because setLeft and setTop change one edge first and need the
    // old size for the other.
    const int width = Moving.Width(), height = Moving.Height();
    auto setLeft = [&](int left) { Moving.Left = left; Moving.Right = left + width; };
    auto setTop = [&](int top) { Moving.Top = top; Moving.Bottom = top + height; };
    auto alignLeft = [&] { if (std::abs(Moving.Left - Fixed.Left) <= Distance) setLeft(Fixed.Left); };
    auto alignTop = [&] { if (std::abs(Moving.Top - Fixed.Top) <= Distance) setTop(Fixed.Top); };
    TSnappedSide side = soSnappedNoWhere;
    // The rectangles must overlap or touch horizontally before a top or bottom edge can snap. Take
    // Fixed from (100, 100) to (300, 200), a Distance of 10 and Moving at left 107, top 206: the
    // top goes to 200, and the left edge, 7 away, is aligned to 100.
    if (Moving.Left <= Fixed.Right && Moving.Right >= Fixed.Left) {
        if (std::abs(Fixed.Top - Moving.Bottom) <= Distance) {
            setTop(Fixed.Top - height);
            side = soSnappedTop;
            alignLeft();
        }
        if (std::abs(Moving.Top - Fixed.Bottom) <= Distance) {
            setTop(Fixed.Bottom);
            side = soSnappedBottom;
            alignLeft();
        }
    }
    // Tested with the rectangle as moved above. At a corner both blocks can match, and the left or
    // right side then replaces the top or bottom one.
    if (Moving.Top <= Fixed.Bottom && Moving.Bottom >= Fixed.Top) {
        if (std::abs(Fixed.Left - Moving.Right) <= Distance) {
            setLeft(Fixed.Left - width);
            side = soSnappedLeft;
            alignTop();
        }
        if (std::abs(Moving.Left - Fixed.Right) <= Distance) {
            setLeft(Fixed.Right);
            side = soSnappedRight;
            alignTop();
        }
    }
    return side;
}

TSnappedSide SnapFormToForm(TForm& Fixed, TForm& Moving, TSnappedObject& FixedSnappedTo, TSnappedObject& MovingSnappedTo,
                            TSnappedObject& FixedSnapObjectID, TSnappedObject& MovingSnapObjectID)
{
    // With either window hidden nothing is changed, so clearing an old docking is up to the
    // caller.
    if (!Fixed.Visible() || !Moving.Visible())
        return soSnappedNoWhere;
    TRect moving = BoundsOf(Moving);
    const TSnappedSide side = SnapRectToRect(BoundsOf(Fixed), moving, SnapDistance);
    if (side != soSnappedNoWhere) {
        Moving.SetBounds(moving.Left, moving.Top, moving.Width(), moving.Height());
        MovingSnappedTo = FixedSnapObjectID;
    }
    return side;
}

void MoveFormByMouse(TForm& Form, int DownX, int DownY, int X, int Y)
{
    MoveBy(Form, X - DownX, Y - DownY);
}

void CheckIfFormIsSnappedToOtherForm(TSkinnedForm& W, TSkinnedForm& A, TSkinnedForm& B, TSkinnedForm& Deck)
{
    if (!W.Visible()) {
        W.SnappedTo = soSnappedToNoneObject;
        W.SnappedSide = soSnappedNoWhere;
        return;
    }
    // W starts free and docks again below. Its SnappedSide keeps the old value when nothing
    // matches, so SnappedTo is what tells that W is free.
    W.SnappedTo = soSnappedToNoneObject;
    bool skip = false;
    // When W docks to A and A hangs on the deck, B is not tried, so it cannot pull W away from
    // that chain.
    if (TrySnap(A, W) != soSnappedNoWhere && W.SnappedTo == A.SnapObjectID && A.SnappedTo == soSnappedToDeck)
        skip = true;
    if (!skip)
        TrySnap(B, W);
    // The deck is tried last, so its match replaces one with A or B. Calling SnapFormToForm
    // directly leaves the deck's own docking fields as they are.
    const TSnappedSide side = SnapFormToForm(Deck, W, Deck.SnappedTo, W.SnappedTo, Deck.SnapObjectID, W.SnapObjectID);
    if (side != soSnappedNoWhere)
        W.SnappedSide = side;
}

void MoveFormsSnappedToDeck(TSkinnedForm& EQ, TSkinnedForm& PL, TSkinnedForm& VisEx, int dX, int dY)
{
    TSkinnedForm* const windows[] = {&EQ, &PL, &VisEx};
    for (TSkinnedForm* w : windows) {
        // Only windows docked directly to the deck start a move. Those hanging on them name
        // another window in SnappedTo, so they are skipped here and are not moved twice.
        if (w->SnappedTo != soSnappedToDeck || w->SnappedSide == soSnappedNoWhere)
            continue;
        MoveBy(*w, dX, dY);
        // The other two, in window order: docked to w, or docked to the third while the third
        // is docked to w (the second link tested by SnappedTo alone).
        TSkinnedForm* others[2];
        int n = 0;
        for (TSkinnedForm* o : windows)
            if (o != w)
                others[n++] = o;
        for (int i = 0; i < 2; ++i) {
            TSkinnedForm& x = *others[i];
            TSkinnedForm& third = *others[1 - i];
            // With PL docked to EQ and VisEx to PL, EQ carries both: PL by the first test, VisEx
            // by the second, since PL's SnappedTo names EQ.
            if (DockedTo(x, *w) || (DockedTo(x, third) && third.SnappedTo == w->SnapObjectID))
                MoveBy(x, dX, dY);
        }
    }
}
