/*
 * Runs the skinned window in which a visual plug-in draws. The form description ties component
 * names to alignments and handler names, and Bind ties the same names to members and methods.
 * Showing the window starts the plug-in and hands it the paint box's canvas, hiding stops it, and
 * a resize only leaves the new size and a flag for the renderer. The frame is painted from skin
 * pictures repeated by two global tile counts, which CalculateVisExMultipliers must refresh before
 * anything is drawn. Dragging the title bar or the grip moves or resizes the window and then
 * checks whether it snaps to the others.
 */
#include "plugins/SoniqueVisPluginRendering.h"

#include "equalizer/EqualizerSkinned.h"
#include "playlist/PlayListEditor.h"
#include "plugins/SoniqueVisPlugin_API.h"
#include "preferences/PreferencesDialog.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"
#include "skins/SkinnedWindows.h"

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

#include <algorithm>
#include <map>

TSoniqueVisPluginRenderingForm* SoniqueVisPluginRenderingForm = nullptr;
// Whole tiles that fit in each half of the title bar and down a side border. The drawing loops run
// up to and including these counts, so each draws one tile more.
int VisExHorizontalTiles = 0, VisExVerticalTiles = 0;

namespace {

// The resize grip's press point and whether a resize runs.
int GripDownX = 0, GripDownY = 0;
// Set by a press in the grip corner and cleared on release. The move handler needs it because the
// left button may also be held after a press elsewhere on the same picture.
bool GripResizing = false;
// Side of the square at the picture's bottom right that acts as the grip: in a picture 40 wide it
// takes X from 28 on.
constexpr int GripCorner = 13;
constexpr int ResizeCursor = 22, NormalCursor = 17;

TFormDescription VisExFormDescription()
{
    std::vector<TComponentDescription> components = VisExSkinComponents();
    // Looked up by component name further down. A name that matches no component has no effect and
    // raises no error here, so a renamed component silently loses its alignment.
    const std::map<std::string, TAlign> aligns = {
        {"Panel1", alClient},          {"VisExTopPanel", alTop},           {"VisExBottomPanel", alBottom},
        {"VisExLeftPanel", alLeft},    {"VisExRightPanel", alRight},       {"PaintBox1", alClient},
        {"VisExTitleBarLeftImage", alLeft}, {"VisExTitleBarRightImage", alRight}, {"VisExTopCanvas", alClient},
        {"VisExVerticalLeftImage", alTop},  {"VisExLeftCanvas", alClient},  {"VisExVerticalRightImage", alTop},
        {"VisExRightCanvas", alClient}, {"VisExBottomLeftImage", alLeft},   {"VisExBottomCanvas", alClient},
    };
    // Shared by the title canvas and the pictures at its two ends, so the window can be dragged by
    // any of the three.
    const std::vector<TEventBinding> titleBar = {{"OnMouseDown", "VisExTopCanvasMouseDown"},
                                                 {"OnMouseMove", "VisExTopCanvasMouseMove"},
                                                 {"OnMouseUp", "VisExTopCanvasMouseUp"}};
    // Builds the handler names from the component's name: VisExCloseWindowButton gets
    // VisExCloseWindowButtonMouseDown, and so on. Such a method must therefore be registered in
    // Bind under exactly that name.
    auto button = [](const std::string& name) {
        return std::vector<TEventBinding>{
            {"OnMouseDown", name + "MouseDown"}, {"OnMouseUp", name + "MouseUp"}, {"OnClick", name + "Click"}};
    };
    const std::map<std::string, std::vector<TEventBinding>> events = {
        {"VisExTopCanvas", [&] {
             // Works on a copy, since the end pictures use the same bindings without the paint
             // handler.
             auto e = titleBar;
             e.push_back({"OnPaint", "VisExFramePaint"});
             return e;
         }()},
        {"VisExTitleBarLeftImage", titleBar},
        {"VisExTitleBarRightImage", titleBar},
        {"VisExLeftCanvas", {{"OnPaint", "VisExFramePaint"}}},
        {"VisExRightCanvas", {{"OnPaint", "VisExFramePaint"}}},
        {"VisExBottomCanvas", {{"OnPaint", "VisExFramePaint"}}},
        {"VisExTextWindow", {{"OnPaint", "VisExTextWindowPaint"}}},
        {"VisExMainMenuButton", button("VisExMainMenuButton")},
        {"VisExCloseWindowButton", button("VisExCloseWindowButton")},
        {"PaintBox1", {{"OnMouseDown", "PaintBox1MouseDown"}}},
        {"VisExBottomRightImage",
         {{"OnMouseDown", "VisExBottomRightImageMouseDown"},
          {"OnMouseMove", "VisExBottomRightImageMouseMove"},
          {"OnMouseUp", "VisExBottomRightImageMouseUp"}}},
    };
    // Adds to what the skin's component list brings along; a component found in neither map keeps
    // its own settings.
    for (TComponentDescription& c : components) {
        if (auto a = aligns.find(c.Name); a != aligns.end())
            c.Align = a->second;
        if (auto e = events.find(c.Name); e != events.end())
            c.Events = e->second;
    }
    TFormDescription d = SkinnedWindowDescription("SoniqueVisPluginRenderingForm", "Visual Effects", 300, 130,
                                                  std::move(components));
    d.Events = {{"OnCreate", "FormCreate"},         {"OnShow", "FormShow"},
                {"OnHide", "FormHide"},             {"OnDestroy", "FormDestroy"},
                {"OnActivate", "FormActivate"},     {"OnDeactivate", "FormDeactivate"}};
    return d;
}

}  // namespace

void MaskFloatingPointExceptions()
{
    // Makes a division by zero or an invalid operation in floating point yield infinity or NaN
    // instead of a signal that would end the program. The setting belongs to the calling thread.
    fedisableexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
    // The x87 unit has a control word of its own, which is replaced here as a whole, not just in
    // its exception bits.
    fpu_control_t word = 0x133F;
    _FPU_SETCW(word);
#endif
}

TSoniqueVisPluginRenderingForm::TSoniqueVisPluginRenderingForm() : TSkinnedForm(VisExFormDescription()) {}

void TSoniqueVisPluginRenderingForm::Bind(TFormBinder& b)
{
    // The strings have to match the component names of the form description; each fills the member
    // through which the rest of the class reaches that component.
    b.Component("Panel1", Panel1);
    b.Component("VisExTopPanel", VisExTopPanel);
    b.Component("VisExLeftPanel", VisExLeftPanel);
    b.Component("VisExRightPanel", VisExRightPanel);
    b.Component("VisExBottomPanel", VisExBottomPanel);
    b.Component("VisExTitleBarLeftImage", VisExTitleBarLeftImage);
    b.Component("VisExTitleBarRightImage", VisExTitleBarRightImage);
    b.Component("VisExMainMenuButton", VisExMainMenuButton);
    b.Component("VisExCloseWindowButton", VisExCloseWindowButton);
    b.Component("VisExVerticalLeftImage", VisExVerticalLeftImage);
    b.Component("VisExVerticalRightImage", VisExVerticalRightImage);
    b.Component("VisExBottomLeftImage", VisExBottomLeftImage);
    b.Component("VisExBottomRightImage", VisExBottomRightImage);
    // This and the next three are tile sources: their pictures are drawn onto the canvases, and
    // HideAllVisExDebuggingControls hides the components themselves.
    b.Component("VisExTitleBarMainImage", VisExTitleBarMainImage);
    b.Component("VisExTitleBarHorizontalImage", VisExTitleBarHorizontalImage);
    b.Component("VisExBottomExtraImage1", VisExBottomExtraImage1);
    b.Component("VisExBottomExtraImage2", VisExBottomExtraImage2);
    b.Component("VisExTopCanvas", VisExTopCanvas);
    b.Component("VisExLeftCanvas", VisExLeftCanvas);
    b.Component("VisExRightCanvas", VisExRightCanvas);
    b.Component("VisExBottomCanvas", VisExBottomCanvas);
    b.Component("VisExTextWindow", VisExTextWindow);
    b.Component("PaintBox1", PaintBox1);
    b.Component("VisExTitleBarMainImageList", VisExTitleBarMainImageList);
    b.Component("VisExTitleBarRestImageList", VisExTitleBarRestImageList);
    b.Component("VisExTitleBarButtonsImageList", VisExTitleBarButtonsImageList);

    using F = TSoniqueVisPluginRenderingForm;
    // Every handler name used in VisExFormDescription is registered here. A new event needs an
    // entry in both places.
    b.Handler("FormCreate", &F::FormCreate);
    b.Handler("FormShow", &F::FormShow);
    b.Handler("FormHide", &F::FormHide);
    b.Handler("FormDestroy", &F::FormDestroy);
    b.Handler("FormActivate", &F::FormActivate);
    b.Handler("FormDeactivate", &F::FormDeactivate);
    b.Handler("VisExFramePaint", &F::VisExFramePaint);
    b.Handler("VisExTextWindowPaint", &F::VisExTextWindowPaint);
    b.Handler("VisExTopCanvasMouseDown", &F::VisExTopCanvasMouseDown);
    b.Handler("VisExTopCanvasMouseMove", &F::VisExTopCanvasMouseMove);
    b.Handler("VisExTopCanvasMouseUp", &F::VisExTopCanvasMouseUp);
    b.Handler("VisExMainMenuButtonMouseDown", &F::VisExMainMenuButtonMouseDown);
    b.Handler("VisExMainMenuButtonMouseUp", &F::VisExMainMenuButtonMouseUp);
    b.Handler("VisExMainMenuButtonClick", &F::VisExMainMenuButtonClick);
    b.Handler("VisExCloseWindowButtonMouseDown", &F::VisExCloseWindowButtonMouseDown);
    b.Handler("VisExCloseWindowButtonMouseUp", &F::VisExCloseWindowButtonMouseUp);
    b.Handler("VisExCloseWindowButtonClick", &F::VisExCloseWindowButtonClick);
    b.Handler("PaintBox1MouseDown", &F::PaintBox1MouseDown);
    b.Handler("VisExBottomRightImageMouseDown", &F::VisExBottomRightImageMouseDown);
    b.Handler("VisExBottomRightImageMouseMove", &F::VisExBottomRightImageMouseMove);
    b.Handler("VisExBottomRightImageMouseUp", &F::VisExBottomRightImageMouseUp);
}

void TSoniqueVisPluginRenderingForm::VisExSaveControlsPositions(TDeckSettingsBlock& Settings)
{
    Settings.SavedVisLeft = Left();
    Settings.SavedVisTop = Top();
    // The position is the form's but the size is Panel1's; loading gives that size to both.
    Settings.SavedVisWidth = Panel1->Width();
    Settings.SavedVisHeight = Panel1->Height();
    Settings.SavedVisPluginFile = CurrentVisPluginPath;
}

void TSoniqueVisPluginRenderingForm::VisExLoadControlsPositions(const TDeckSettingsBlock& Settings)
{
    // Moves the window first with its present size, then sizes the panel, then the window around
    // it. Loading only stores the plug-in's path; starting it is left to FormShow.
    SetBounds(Settings.SavedVisLeft, Settings.SavedVisTop, Width(), Height());
    Panel1->SetBounds(Panel1->Left(), Panel1->Top(), Settings.SavedVisWidth, Settings.SavedVisHeight);
    SetBounds(Left(), Top(), Settings.SavedVisWidth, Settings.SavedVisHeight);
    CurrentVisPluginPath = Settings.SavedVisPluginFile;
}

void TSoniqueVisPluginRenderingForm::CalculateVisExMultipliers()
{
    // Halved because the tiles stand on both sides of the main picture: canvas 300, main picture
    // 100 and tile 25 give 200 / 25 = 8, so 4 for each side.
    VisExHorizontalTiles =
        DivOrZero(DivOrZero(VisExTopCanvas->Width() - VisExTitleBarMainImage->Width(), VisExTitleBarHorizontalImage->Width()), 2);
    VisExVerticalTiles = DivOrZero(VisExLeftCanvas->Height(), VisExVerticalLeftImage->Height());
}

void TSoniqueVisPluginRenderingForm::ConstructVisExView()
{
    DrawVisExTitleBar();
    DrawVisExBorder(*VisExVerticalLeftImage, *VisExLeftCanvas);
    DrawVisExBorder(*VisExVerticalRightImage, *VisExRightCanvas);
    DrawVisExBottomBar();
    PlaceVisExControls();
}

void TSoniqueVisPluginRenderingForm::DrawVisExTitleBar()
{
    TCanvas& top = VisExTopCanvas->Canvas();
    const int tile = VisExTitleBarHorizontalImage->Width();
    int x = 0;
    // Captures x by reference and leaves it just after the last tile, where the next picture goes
    // on.
    auto tiles = [&] {
        for (int n = 0; n <= VisExHorizontalTiles; ++n, x += tile)
            DrawImageAt(*VisExTitleBarHorizontalImage, x, 0, top);
    };
    tiles();
    // Each side draws one tile more than the count, so the main picture steps back half a tile to
    // stay near the middle. With a count of 4 and tiles of 25, x reaches 125 and goes back 12 to
    // 113, where an exact centre would be 100 for a canvas of 300. Drawn after the left tiles, the
    // picture covers the overlap.
    x -= tile / 2;
    DrawImageAt(*VisExTitleBarMainImage, x, 0, top);
    x += VisExTitleBarMainImage->Width();
    tiles();
}

void TSoniqueVisPluginRenderingForm::DrawVisExBorder(const TImage& Tile, TPaintBox& Canvas)
{
    // The extra tile fills the remainder: a canvas 130 high with tiles of 40 has count 3 and gets
    // tiles at 0, 40, 80 and 120, the last one cut off by the canvas edge.
    for (int n = 0, y = 0; n <= VisExVerticalTiles; ++n, y += Tile.Height())
        DrawImageAt(Tile, 0, y, Canvas.Canvas());
}

void TSoniqueVisPluginRenderingForm::DrawVisExBottomBar()
{
    TCanvas& bottom = VisExBottomCanvas->Canvas();
    const int w = VisExBottomCanvas->Width(), e = VisExBottomExtraImage1->Width();
    // Also keeps a zero width from reaching the division below.
    if (e <= 0 || w < e)
        return;
    // Follows the width cases of PlaylistBottomTiles, drawing at once instead of returning a list.
    // With e 100, a bar of 250 gets two small tiles and one of 350 the large tile alone.
    if (w < 3 * e) {
        DrawImageAt(*VisExBottomExtraImage1, 0, 0, bottom);
        DrawImageAt(*VisExBottomExtraImage1, e, 0, bottom);
    } else if (w < 4 * e) {
        DrawImageAt(*VisExBottomExtraImage2, 0, 0, bottom);
    } else {
        // A bar of 500 with a large tile of 150 gives n 3: small tiles at 0, 100 and 200, the
        // large one at 300. The lower bound of 0 serves a large tile wider than the bar.
        const int n = std::max((w - VisExBottomExtraImage2->Width()) / e, 0);
        for (int k = 0; k < n; ++k)
            DrawImageAt(*VisExBottomExtraImage1, k * e, 0, bottom);
        DrawImageAt(*VisExBottomExtraImage2, n * e, 0, bottom);
    }
}

void TSoniqueVisPluginRenderingForm::PlaceVisExControls()
{
    // The text and the close button sit at fixed distances from pictures that move when the window
    // changes width, so they are placed again after each drawing of the frame. The distances
    // depend on the kind of skin.
    const bool winamp = SkinKind == 1;
    VisExTextWindow->SetLeft(VisExBottomRightImage->Left() + (winamp ? 5 : 0));
    VisExCloseWindowButton->SetLeft(VisExTitleBarRightImage->Left() + (winamp ? 14 : 3));
}

void TSoniqueVisPluginRenderingForm::CheckIfVisFormIsSnappedToOtherForm()
{
    // The other three windows must exist by now, as their pointers are dereferenced here.
    CheckIfFormIsSnappedToOtherForm(*this, *PlayListEditorForm, *EqualizerFormSkinned, *DeckForm);
}

void TSoniqueVisPluginRenderingForm::HideAllVisExDebuggingControls()
{
    // Hiding does not stop DrawImageAt from using them as picture sources for the canvases.
    for (TImage* source : {VisExTitleBarMainImage, VisExTitleBarHorizontalImage, VisExBottomExtraImage1, VisExBottomExtraImage2})
        source->SetVisible(false);
}

void TSoniqueVisPluginRenderingForm::FormCreate(QObject*)
{
    // Done on creation, before FormShow can start a plug-in whose calculations might raise such an
    // exception.
    MaskFloatingPointExceptions();
    SnapObjectID = soSnappedToVisEx;
}

void TSoniqueVisPluginRenderingForm::FormShow(QObject*)
{
    // Must come first: the lines below read the plug-in's record and name. Without a current
    // plug-in the canvas, title and hints stay as they were.
    StartVisPlugin();
    if (CurrentVisPluginInfo) {
        VisTargetCanvas = &PaintBox1->Canvas();
        setWindowTitle(QString::fromStdString(CurrentVisPluginName));
        VisPluginName = CurrentVisPluginName;
        VisExTextWindow->SetHint(VisPluginName);
        PaintBox1->SetHint(VisPluginName);
        // VisExTextWindowPaint draws VisPluginName, so the new name shows only after a repaint.
        VisExTextWindow->update();
    }
    // Runs with or without a plug-in, since the window has become visible either way.
    CheckIfSkinnedFormsAreSnapped();
}

void TSoniqueVisPluginRenderingForm::FormHide(QObject*)
{
    StopVisPlugin();
    // Snapping is worked out again without this window, but not while the whole program is
    // closing.
    if (!ApplicationClosing)
        CheckIfSkinnedFormsAreSnapped();
}

void TSoniqueVisPluginRenderingForm::FormDestroy(QObject*)
{
    // Cleared so that the global does not go on pointing at the canvas of a paint box that is
    // being destroyed.
    VisTargetCanvas = nullptr;
    // The deck holds the settings; if it is already gone, position and size are not saved.
    if (DeckForm)
        VisExSaveControlsPositions(*DeckForm);
}

void TSoniqueVisPluginRenderingForm::ShowTitleFrames(bool Active)
{
    // The lists hold frames in pairs, active first. An inactive window takes frames 1, 3 and 5 of
    // the rest list and 1 of the main list; an active one takes 0, 2, 4 and 0.
    const int inactive = Active ? 0 : 1;
    ImageListToImage(*VisExTitleBarLeftImage, *VisExTitleBarRestImageList, 0 + inactive);
    ImageListToImage(*VisExTitleBarHorizontalImage, *VisExTitleBarRestImageList, 2 + inactive);
    ImageListToImage(*VisExTitleBarRightImage, *VisExTitleBarRestImageList, 4 + inactive);
    ImageListToImage(*VisExTitleBarMainImage, *VisExTitleBarMainImageList, inactive);
    // The tile counts depend on the widths of the pictures just exchanged, so they are worked out
    // before the frame is drawn.
    CalculateVisExMultipliers();
    ConstructVisExView();
}

void TSoniqueVisPluginRenderingForm::FormActivate(QObject*) { ShowTitleFrames(true); }

void TSoniqueVisPluginRenderingForm::FormDeactivate(QObject*) { ShowTitleFrames(false); }

void TSoniqueVisPluginRenderingForm::FormResize(QObject*)
{
    // Records the paint box's size for the renderer and raises the flag last, when both numbers
    // are in place. No bitmap is rebuilt here.
    VisBitmapWidth = PaintBox1->Width();
    VisBitmapHeight = PaintBox1->Height();
    VisResizePending = true;
}

void TSoniqueVisPluginRenderingForm::resizeEvent(QResizeEvent* event)
{
    TSkinnedForm::resizeEvent(event);  // lays out the panels first
    // Called directly because FormResize is neither among the form's described events nor
    // registered in Bind. It needs the finished layout, as it reads the size of PaintBox1.
    RunHandler([this] { FormResize(this); });
}

// Each canvas draws only its own part: drawing on the others would make them paint again.
void TSoniqueVisPluginRenderingForm::VisExFramePaint(QObject* Sender)
{
    // A paint may follow a layout change that nothing else has accounted for, so the counts are
    // taken from the present sizes each time.
    CalculateVisExMultipliers();
    if (Sender == VisExTopCanvas)
        DrawVisExTitleBar();
    else if (Sender == VisExLeftCanvas)
        DrawVisExBorder(*VisExVerticalLeftImage, *VisExLeftCanvas);
    else if (Sender == VisExRightCanvas)
        DrawVisExBorder(*VisExVerticalRightImage, *VisExRightCanvas);
    else
        DrawVisExBottomBar();
    PlaceVisExControls();
}

void TSoniqueVisPluginRenderingForm::VisExTextWindowPaint(QObject*)
{
    // The letters come from the deck's small font pictures, so without a deck nothing is drawn.
    if (DeckForm)
        DrawBitmapText(VisPluginName, 18, 0, 0, *DeckForm->FontSmallImageList, *VisExTextWindow);
}

void TSoniqueVisPluginRenderingForm::VisExTopCanvasMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Remembers where within the title bar the window was grabbed; the move handler shifts the
    // form relative to this point.
    if (Button == mbLeft) {
        VisExDragRecord.DownX = X;
        VisExDragRecord.DownY = Y;
    }
}

void TSoniqueVisPluginRenderingForm::VisExTopCanvasMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    MoveFormByMouse(*this, VisExDragRecord.DownX, VisExDragRecord.DownY, X, Y);
    // Checked on every step, so snapping already takes effect during the drag and not just on
    // release.
    CheckIfVisFormIsSnappedToOtherForm();
}

void TSoniqueVisPluginRenderingForm::VisExTopCanvasMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    CheckIfSkinnedFormsAreSnapped();
}

void TSoniqueVisPluginRenderingForm::VisExMainMenuButtonMouseDown(QObject*, TMouseButton Button, TShiftState, int, int)
{
    // The buttons' list holds normal and pressed frames in pairs: 0 and 1 for this button, 2 and 3
    // for the close button. Only the left button shows the pressed frame, while releasing any
    // button restores the normal one.
    if (Button == mbLeft)
        ImageListToImage(*VisExMainMenuButton, *VisExTitleBarButtonsImageList, 1);
}

void TSoniqueVisPluginRenderingForm::VisExMainMenuButtonMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    ImageListToImage(*VisExMainMenuButton, *VisExTitleBarButtonsImageList, 0);
}

void TSoniqueVisPluginRenderingForm::VisExCloseWindowButtonMouseDown(QObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button == mbLeft)
        ImageListToImage(*VisExCloseWindowButton, *VisExTitleBarButtonsImageList, 3);
}

void TSoniqueVisPluginRenderingForm::VisExCloseWindowButtonMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    ImageListToImage(*VisExCloseWindowButton, *VisExTitleBarButtonsImageList, 2);
}

void TSoniqueVisPluginRenderingForm::VisExMainMenuButtonClick(QObject*)
{
    PreferencesDialogForm->show();
    PreferencesDialogForm->PageControl1->SetActivePage(PreferencesDialogForm->TabSheet5);
}

void TSoniqueVisPluginRenderingForm::VisExCloseWindowButtonClick(QObject*)
{
    // Hiding leads to FormHide, which stops the plug-in. After that the equalizer's diagram click
    // handler runs with this form as its sender.
    hide();
    EqualizerFormSkinned->EQDiagramImageCanvasClick(this);
}

void TSoniqueVisPluginRenderingForm::PaintBox1MouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button == mbLeft)
        VisPluginClicked(X, Y, 1);
}

void TSoniqueVisPluginRenderingForm::PlaceResizeGrip()
{
    // Keeps the picture in the panel's bottom right corner: a panel 300 wide and a picture 40 wide
    // put it at 260. The panel must already have its new size.
    VisExBottomRightImage->SetLeft(VisExBottomPanel->Width() - VisExBottomRightImage->Width());
    VisExBottomRightImage->SetTop(VisExBottomPanel->Height() - VisExBottomRightImage->Height());
}

void TSoniqueVisPluginRenderingForm::VisExBottomRightImageMouseDown(QObject*, TMouseButton Button, TShiftState, int X,
                                                                    int Y)
{
    // Assigned on every press, so a press outside the corner or with another button also ends a
    // resize still marked as running.
    GripResizing = Button == mbLeft && X > VisExBottomRightImage->Width() - GripCorner &&
                   Y > VisExBottomRightImage->Height() - GripCorner;
    if (GripResizing) {
        GripDownX = X;
        GripDownY = Y;
    }
}

void TSoniqueVisPluginRenderingForm::VisExBottomRightImageMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    const int wg = VisExBottomRightImage->Width(), hg = VisExBottomRightImage->Height();
    // Runs before the button test, so the cursor changes on mere hovering too.
    VisExBottomRightImage->SetCursor(X > wg - GripCorner && Y > hg - GripCorner ? ResizeCursor : NormalCursor);
    if (!Shift.Contains(ssLeft) || !GripResizing)
        return;
    const int tileWidth = VisExBottomExtraImage1->Width(), tileHeight = VisExVerticalLeftImage->Height();
    // Coordinates are relative to the grip picture, which moves along with each step. With a
    // picture 40 wide and tiles of 25, X 41 widens by 25; the pointer is then at 16, inside the
    // range 15 to 40 where nothing happens, so the window does not jump back and forth.
    const int widthStep = X > wg ? tileWidth : X < wg - tileWidth ? -tileWidth : 0;
    // Height grows once the pointer is below the picture and shrinks once it is above it, by one
    // side tile at a time.
    const int heightStep = Y > hg ? tileHeight : Y < 0 ? -tileHeight : 0;
    int width = Panel1->Width(), height = Panel1->Height();
    // The width is held to its minimum only when it steps, the height on every move.
    if (widthStep != 0)
        width = std::max(width + widthStep, VisExMinWidth);
    height = std::max(height + heightStep, VisExMinHeight);
    // Panel and window get the same size, the panel first. The grip then follows the new corner,
    // and the tile counts are renewed before the frame is drawn with them.
    Panel1->SetBounds(Panel1->Left(), Panel1->Top(), width, height);
    SetBounds(Left(), Top(), width, height);
    PlaceResizeGrip();
    CalculateVisExMultipliers();
    ConstructVisExView();
}

void TSoniqueVisPluginRenderingForm::VisExBottomRightImageMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    // Settles the grip once more after the last step. The snap check follows because the resize
    // may have brought an edge next to another window.
    PlaceResizeGrip();
    GripResizing = false;
    CheckIfVisFormIsSnappedToOtherForm();
}
