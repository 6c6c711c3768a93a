// The visualisation window in the program with the default skin: the plug-in runs while it is
// shown and draws into its picture, the frame is painted from the skin's pieces, the grip
// resizes it in whole tiles and it docks to the other windows.
#include "plugins/SoniqueVisPluginRendering.h"

#include "equalizer/EqualizerSkinned.h"
#include "platform/Paths.h"
#include "platform/FaultGuard.h"
#include "platform/MessageService.h"
#include "plugins/SoniqueVisPlugin_API.h"
#include "preferences/PreferencesDialog.h"
#include "skins/SkinnedWindows.h"

#include "../shell/deck/DeckFixture.h"
#include "MessageRecorder.h"
#include "ProbeState.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <dlfcn.h>

#include <cfenv>
#include <csignal>
#include <filesystem>
#include <functional>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace {

// Tests the visualisation form by calling its handlers or sending it Qt events, then reads the
// outcome from its controls and from globals such as CurrentVisPluginPath, VisualEffectsMode and
// VisBitmapWidth. Showing the form starts the plug-in and hiding it stops it, so a test that needs
// frames shows the form and lets the event loop run through RunUntil or qWait. Tests that measure
// a resize set the bounds first and count from them.
class VisWindow : public DeckWindow {
protected:
    void SetUp() override
    {
        // The global is read only after the base set-up has run, so that a form assigned there is
        // the one under test.
        DeckWindow::SetUp();
        form = SoniqueVisPluginRenderingForm;
    }
    // Processes Qt events until the condition holds or three seconds have passed. A condition that
    // is already true returns without processing anything. It is evaluated again at the end, so it
    // must be repeatable and free of side effects.
    static bool RunUntil(const std::function<bool()>& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    }
    // The mask drops the alpha byte: an opaque black pixel reads 0xFF000000 and would otherwise
    // count as lit. An empty image gives false.
    static bool AnyNonBlack(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                    return true;
        return false;
    }
    // The grip: a press in its corner, moves past its edges, the release.
    void Grip(int dx, int dy, int moves)
    {
        TImage& grip = *form->VisExBottomRightImage;
        const int w = grip.Width(), h = grip.Height();
        // The press lies two pixels inside the bottom right corner, the part of the grip that
        // starts a resize; a press at 5, 5 does not.
        form->VisExBottomRightImageMouseDown(&grip, mbLeft, TShiftState(ssLeft), w - 2, h - 2);
        // Coordinates are relative to the grip. A sign of zero keeps that axis at the press point,
        // so its size stays; otherwise the pointer lies beyond the grip's edge and each move
        // changes the size by one tile, as Grip(-1, 0, 1) takes 360 to 345.
        for (int i = 0; i < moves; ++i)
            form->VisExBottomRightImageMouseMove(&grip, TShiftState(ssLeft), dx < 0 ? -20 : dx > 0 ? w + 1 : w - 2,
                                                 dy < 0 ? -1 : dy > 0 ? h + 1 : h - 2);
        form->VisExBottomRightImageMouseUp(&grip, mbLeft, TShiftState(ssLeft), w - 2, h - 2);
    }

    // Borrowed from the program's global; the fixture does not delete it.
    TSoniqueVisPluginRenderingForm* form = nullptr;
};

TEST_F(VisWindow, RunsTheDefaultPluginWhileShownAndDrawsItsPictures)
{
    EXPECT_EQ(CurrentVisPluginPath, home.file("VisPlugins/default/SoniqueVisTemplates.svp"));
    form->show();
    ASSERT_TRUE(VisPluginRunning());
    EXPECT_EQ(form->Caption(), "Quorvel Spectrum");
    EXPECT_EQ(form->VisPluginName, "Quorvel Spectrum");
    EXPECT_EQ(form->PaintBox1->Hint(), "Quorvel Spectrum");
    EXPECT_EQ(form->VisExTextWindow->Hint(), "Quorvel Spectrum");
    // Both conditions are needed, since frames can be counted while the picture is still black. On
    // failure the streamed values show the frame count and the sizes involved.
    ASSERT_TRUE(RunUntil([&] { return VisFrameCount() >= 3 && AnyNonBlack(form->PaintBox1->Picture().Image()); }))
        << VisFrameCount() << " " << form->PaintBox1->Width() << "x" << form->PaintBox1->Height() << " "
        << VisFrameBitmap.width() << " " << VisRenderWidth;
    EXPECT_EQ(VisFrameBitmap.size(), QSize(form->PaintBox1->Width(), form->PaintBox1->Height()));

    form->hide();
    // Hiding the form stops the plug-in and clears its info, and the ini file exists afterwards.
    EXPECT_FALSE(VisPluginRunning());
    EXPECT_EQ(CurrentVisPluginInfo, nullptr);
    EXPECT_TRUE(FileExists(VisIniFile()));
}

// Paints of the frame's canvases, counted.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    // Returning false passes the event on, so the canvases paint as usual and the filter only
    // counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(VisWindow, TheFrameIsPaintedOnceAndThenRestsWhileThePictureChanges)
{
    form->show();
    // Waiting for exposure and another 100 ms lets the first paints finish before the counter is
    // installed; they would otherwise be counted as repaints.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::qWait(100);
    TPaintCounter counter;
    for (TPaintBox* canvas : {form->VisExTopCanvas, form->VisExLeftCanvas, form->VisExRightCanvas, form->VisExBottomCanvas})
        canvas->installEventFilter(&counter);
    QTest::qWait(300);
    EXPECT_EQ(counter.Paints, 0);
    // More than three frames show that the plug-in was drawing, so the zero above is not merely
    // the result of an idle window.
    EXPECT_GT(VisFrameCount(), 3u);
}

TEST_F(VisWindow, OnlyALeftPressOnThePictureReachesThePlugin)
{
    form->show();
    QTest::mouseClick(form->PaintBox1, Qt::RightButton);
    // The ini file is read only after hiding, which stops the plug-in. The right click must leave
    // View at 0 and the left click must turn it to 1.
    form->hide();
    EXPECT_NE(ReadAll(VisIniFile()).find("View=0"), std::string::npos);
    form->show();
    QTest::mouseClick(form->PaintBox1, Qt::LeftButton);
    form->hide();
    EXPECT_NE(ReadAll(VisIniFile()).find("View=1"), std::string::npos);
}

TEST_F(VisWindow, TheCloseButtonStopsThePluginAndMovesTheEqualizerToItsCurve)
{
    // Starting from mode 3 makes the change to 4 visible.
    VisualEffectsMode = 3;
    form->show();
    form->VisExCloseWindowButtonClick(form->VisExCloseWindowButton);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(VisPluginRunning());
    EXPECT_EQ(VisualEffectsMode, 4);
}

// A plug-in whose Render faults frame after frame is closed as by the close button, with one
// message naming it; the player carries on.
TEST_F(VisWindow, APluginThatKeepsFaultingIsClosedWithOneMessage)
{
    // A plug-in folder of the test's own in place of the program's.
    form->hide();
    // remove deletes a link itself and not its target, and it throws for a folder that is not
    // empty.
    std::filesystem::remove(home.file("VisPlugins"));
    std::filesystem::create_directory(home.file("VisPlugins"));
    CurrentVisPluginPath = home.file("VisPlugins/vis_probe.svp");
    std::filesystem::copy_file(std::string(PROBE_DIR) + "/vis_probe.svp", CurrentVisPluginPath);
    // The dynamic loader maps a file once per process, so the state set through this handle is the
    // one the form's plug-in uses. The handle also keeps the library mapped after the form has
    // stopped the plug-in, so probe can still be read until dlclose.
    void* library = ::dlopen(CurrentVisPluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto& probe = *reinterpret_cast<TVisProbeState* (*)()>(::dlsym(library, "ProbeState"))();
    probe.FaultSignal = SIGSEGV;
    // Far more faults than the limit allows: what remains of the 1000 at the end tells how many
    // Render calls faulted.
    probe.FaultCalls = 1000;
    VisualEffectsMode = 3;
    form->show();
    // Registered before events are processed, so that the message meets an expectation when it
    // comes.
    Messages().Expect(ApplicationTitle(), CurrentVisPluginPath + " failed too often and was stopped.");
    EXPECT_TRUE(RunUntil([this] { return !form->Visible(); }));
    EXPECT_FALSE(VisPluginRunning());
    EXPECT_EQ(VisualEffectsMode, 4);
    // Exactly PluginFaultLimit faults were used up, so no faulting call followed the last one
    // allowed.
    EXPECT_EQ(probe.FaultCalls, 1000 - PluginFaultLimit);
    ::dlclose(library);
}

TEST_F(VisWindow, TheMainMenuButtonOpensThePluginPageOfThePreferences)
{
    form->VisExMainMenuButtonClick(form->VisExMainMenuButton);
    EXPECT_TRUE(PreferencesDialogForm->Visible());
    EXPECT_EQ(PreferencesDialogForm->PageControl1->ActivePage(), PreferencesDialogForm->TabSheet5);
}

TEST_F(VisWindow, CreationMasksEveryFloatingPointException)
{
    // Unmasks two traps on purpose; FormCreate, run a second time here, has to mask them again.
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    form->FormCreate(form);
    EXPECT_EQ(fegetexcept(), 0);
#if defined(__x86_64__) || defined(__i386__)
    fpu_control_t word;
    _FPU_GETCW(word);
    // Bits 6, 7 and 13 to 15 are left out of the comparison. Among the others, the low six are the
    // x87 exception masks, and all of them must be set.
    EXPECT_EQ(word & 0x1F3F, 0x133F);
#endif
    // volatile keeps the division at run time; a folded constant would never reach the processor,
    // where an unmasked trap would raise SIGFPE.
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero));
}

TEST_F(VisWindow, TheTitleBarHoldsWholeFillerTilesAroundTheMiddlePiece)
{
    // Own-format pieces: filler 15 wide, middle piece 100.
    ASSERT_EQ(form->VisExTitleBarHorizontalImage->Width(), 15);
    ASSERT_EQ(form->VisExTitleBarMainImage->Width(), 100);
    form->SetBounds(form->Left(), form->Top(), 300, 130);
    ASSERT_EQ(form->VisExTopCanvas->Width(), 270);
    form->CalculateVisExMultipliers();
    // Of the 270 pixels the middle piece takes 100, leaving 85 on each side; five tiles of 15 fill
    // 75 of them and a sixth does not fit.
    EXPECT_EQ(VisExHorizontalTiles, 5);
    EXPECT_EQ(VisExVerticalTiles, form->VisExLeftCanvas->Height() / 15);
}

TEST_F(VisWindow, TheBottomBarIsFilledFromTheTwoPiecesByItsWidth)
{
    const TColor red = 0x0000FF, blue = 0xFF0000, white = 0xFFFFFF;
    // Paints a whole piece in one colour, so that a pixel of the bar tells which piece it came
    // from.
    auto solid = [](TImage& image, TColor color) {
        TBitmap picture(image.Width(), image.Height());
        picture.Canvas().Brush.Color = color;
        picture.Canvas().FillRect(Rect(0, 0, image.Width(), image.Height()));
        image.SetPicture(picture);
    };
    solid(*form->VisExBottomExtraImage1, red);   // 15 wide
    solid(*form->VisExBottomExtraImage2, blue);  // 30 wide
    struct Case {
        int Width;
        std::vector<std::pair<int, TColor>> Pixels;
    };
    // The samples sit on both sides of each seam: at width 100, pixel 59 is the last of four
    // 15-wide pieces, 60 to 89 are the 30-wide one, and 90 keeps the background.
    const Case cases[] = {
        {10, {{0, white}}},                                          // narrower than a piece
        {40, {{0, red}, {29, red}, {30, white}}},                    // two first pieces
        {50, {{0, blue}, {29, blue}, {30, white}}},                  // the second piece alone
        {100, {{0, red}, {59, red}, {60, blue}, {89, blue}, {90, white}}},  // four first pieces, then the second
    };
    const int ends = form->VisExBottomLeftImage->Width();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        form->SetBounds(form->Left(), form->Top(), ends + c.Width, 130);
        ASSERT_EQ(form->VisExBottomCanvas->Width(), c.Width);
        TCanvas& canvas = form->VisExBottomCanvas->Canvas();
        // White marks what ConstructVisExView leaves unpainted; without this fill, colours from an
        // earlier case could remain.
        canvas.Brush.Color = white;
        canvas.FillRect(Rect(0, 0, c.Width, form->VisExBottomCanvas->Height()));
        form->ConstructVisExView();
        for (auto [x, color] : c.Pixels)
            EXPECT_EQ(canvas.Pixel(x, 10), color) << "x " << x;
    }
}

TEST_F(VisWindow, TheGripResizesInWholeTilesAndNeverBelowTheMinimum)
{
    form->show();
    form->SetBounds(form->Left(), form->Top(), 360, 160);
    Grip(-1, 0, 1);
    EXPECT_EQ(form->Width(), 345);
    EXPECT_EQ(form->Panel1->Width(), 345);
    // Ten tiles would take 150 pixels off 345, but the width stops at the minimum.
    Grip(-1, 0, 10);
    EXPECT_EQ(form->Width(), VisExMinWidth);
    Grip(+1, +1, 2);
    EXPECT_EQ(form->Width(), VisExMinWidth + 30);
    // The sideways drags left the height at 160, and two tiles of 15 make it 190.
    EXPECT_EQ(form->Height(), 190);
    // The grip is back in the corner, and the picture takes the new size.
    EXPECT_EQ(form->VisExBottomRightImage->Left() + form->VisExBottomRightImage->Width(), form->VisExBottomPanel->Width());
    EXPECT_EQ(VisBitmapWidth, form->PaintBox1->Width());
    EXPECT_EQ(VisBitmapHeight, form->PaintBox1->Height());

    // A press outside the grip's corner starts nothing.
    TImage& grip = *form->VisExBottomRightImage;
    form->VisExBottomRightImageMouseDown(&grip, mbLeft, TShiftState(ssLeft), 5, 5);
    // The same move after a press in the corner would have widened the form by a tile.
    form->VisExBottomRightImageMouseMove(&grip, TShiftState(ssLeft), grip.Width() + 1, grip.Height() + 1);
    EXPECT_EQ(form->Width(), VisExMinWidth + 30);
}

TEST_F(VisWindow, AGripDragRaisesAWindowBelowTheMinimumHeightToIt)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->SetBounds(form->Left(), form->Top(), 360, VisExMinHeight - 30);
    // Pressed in the grip's corner, moved left past one tile and not past the grip's top or bottom.
    TImage& grip = *form->VisExBottomRightImage;
    // Mapped to form coordinates because the events go to the native window, and Qt finds the grip
    // from there.
    const QPoint corner = grip.mapTo(form, QPoint(grip.Width() - 2, grip.Height() - 2));
    QWindow* window = form->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, corner);
    QTest::mouseMove(window, corner - QPoint(grip.Width(), 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, corner - QPoint(grip.Width(), 0));
    EXPECT_EQ(form->Width(), 345);
    // The drag was only sideways, yet the height grows by the missing 30 pixels as well.
    EXPECT_EQ(form->Height(), VisExMinHeight);
    EXPECT_EQ(form->Panel1->Height(), VisExMinHeight);
}

TEST_F(VisWindow, DocksToTheDeckAndLetsGoWhenHidden)
{
    // With these two hidden, the deck is the window left to dock to.
    EqualizerFormSkinned->hide();
    PlayListEditorForm->hide();
    form->show();
    // Four pixels aside and six below is near enough: the check pulls the form flush with the
    // deck's left and bottom edges.
    form->SetBounds(DeckForm->Left() + 4, DeckForm->Top() + DeckForm->Height() + 6, form->Width(), form->Height());
    form->CheckIfVisFormIsSnappedToOtherForm();
    EXPECT_EQ(form->SnappedTo, soSnappedToDeck);
    EXPECT_EQ(form->SnappedSide, soSnappedBottom);
    EXPECT_EQ(form->Left(), DeckForm->Left());
    EXPECT_EQ(form->Top(), DeckForm->Top() + DeckForm->Height());

    // A drag by the title bar takes it away.
    TPaintBox& title = *form->VisExTopCanvas;
    form->VisExTopCanvasMouseDown(&title, mbLeft, TShiftState(ssLeft), 10, 5);
    form->VisExTopCanvasMouseMove(&title, TShiftState(ssLeft), 10 + 200, 5 + 300);
    EXPECT_EQ(form->SnappedTo, soSnappedToNoneObject);
    // The form follows the pointer's distance from the press point, here 300 down, without being
    // pulled back.
    EXPECT_EQ(form->Top(), DeckForm->Top() + DeckForm->Height() + 300);

    form->SetBounds(DeckForm->Left(), DeckForm->Top() + DeckForm->Height(), form->Width(), form->Height());
    form->CheckIfVisFormIsSnappedToOtherForm();
    ASSERT_EQ(form->SnappedTo, soSnappedToDeck);
    ApplicationClosing = true;  // the player closes: no docking checks
    form->hide();
    EXPECT_EQ(form->SnappedTo, soSnappedToDeck);
    // This is a global, so it is reset before the second hide, which must now release the docking.
    ApplicationClosing = false;
    form->show();
    form->hide();
    EXPECT_EQ(form->SnappedTo, soSnappedToNoneObject);
}

TEST_F(VisWindow, KeepsItsGeometryAndPluginFileInTheSettingsBlock)
{
    TDeckSettingsBlock settings;
    settings.SavedVisLeft = 50;
    settings.SavedVisTop = 60;
    settings.SavedVisWidth = 330;
    settings.SavedVisHeight = 145;
    settings.SavedVisPluginFile = "/plug-ins/other.svp";
    form->VisExLoadControlsPositions(settings);
    EXPECT_EQ(form->Panel1->Width(), 330);
    EXPECT_EQ(form->Height(), 145);
    EXPECT_EQ(CurrentVisPluginPath, "/plug-ins/other.svp");

    // A fresh block, so the values checked below come from the form and not from the block loaded
    // above.
    TDeckSettingsBlock saved;
    form->VisExSaveControlsPositions(saved);
    EXPECT_EQ(saved.SavedVisLeft, form->Left());
    EXPECT_EQ(saved.SavedVisWidth, 330);
    EXPECT_EQ(saved.SavedVisHeight, 145);
    EXPECT_EQ(saved.SavedVisPluginFile, "/plug-ins/other.svp");
}

}  // namespace
