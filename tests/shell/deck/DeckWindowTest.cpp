// The deck on the real windows, with the generated default skin and the audio engine over a
// manual output sink.
#include "DeckFixture.h"

#include "equalizer/EqualizerSkinned.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "preferences/PreferencesDialog.h"
#include "skins/SkinUnit.h"
#include "skins/SkinnedWindows.h"

#include "MessageRecorder.h"
#include "PaintLog.h"

#include <sys/stat.h>
#include <unistd.h>

// Follows one song through play, pause, resume and stop, comparing the engine's state with what
// the deck displays after each click.
TEST_F(DeckWindow, TransportButtonsDriveTheEngineAndTheDisplays)
{
    Fill({MakeWav(home, "Artist - Tone.wav", 3)});
    // Play starts the selected entry; without a selection the deck would show "Stopped", as the
    // next test checks.
    PlayListEditorForm->VisualPlayListListBox->SetSelected(0, true);

    Click(*DeckForm->PlayButton);
    EXPECT_EQ(PlayerState, psPlaying);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Playing");
    EXPECT_TRUE(DeckForm->TransmissionImage->Visible());
    EXPECT_TRUE(Shows(*DeckForm->PlayPauseStateImage, *DeckForm->PlayPauseStateImageList, 0));
    // Rendered draws the same text with the same font into a fresh box of equal size, so the
    // comparison covers the whole window, including pixels that should be blank.
    EXPECT_EQ(DeckForm->PlayerStatusWindow->Picture().Image(), Rendered("Playing", 7, *DeckForm->PlayerStatusWindow));

    // 48510 frames are 1.1 seconds at 44100 Hz, far enough past the first second that the display
    // does not hang on a boundary.
    sink->Advance(44100 + 4410);
    Tick(); // the time shown is the one the previous tick fetched
    Tick();
    EXPECT_EQ(DeckForm->CurrentTimeText, "+00:01");
    EXPECT_EQ(DeckForm->TotalTimeText, "+00:03");
    EXPECT_EQ(DeckForm->KhzText, "44100");
    // 44100 samples * 16 bits * 2 channels = 1411200 bits per second, shown as 1411.
    EXPECT_EQ(DeckForm->KbpsText, "1411");
    EXPECT_TRUE(Shows(*DeckForm->StereoButton, *DeckForm->MonoStereoButtonImageList, 0));
    EXPECT_TRUE(Shows(*DeckForm->MP3Button, *DeckForm->MP3MODCDImageList, 2));
    EXPECT_GT(PosBarSliderRecord.Position, 0);

    Click(*DeckForm->PauseButton);
    EXPECT_EQ(PlayerState, psPaused);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Paused");
    EXPECT_FALSE(DeckForm->TransmissionImage->Visible());
    Click(*DeckForm->PauseButton);
    EXPECT_EQ(PlayerState, psPlaying);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Playing");

    // Mode 1 shows the time left with a minus sign. About 1.9 seconds remain, and the display
    // gives 2, the 3 shown as total less the 1 shown as played.
    DeckForm->TimeDisplayMode = 1;
    Tick();
    Tick();
    EXPECT_EQ(DeckForm->CurrentTimeText, "-00:02");

    Click(*DeckForm->StopButton);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Stopped");
    // Stop also unloads the song, unlike running past the end of the list, where the first entry
    // stays loaded.
    EXPECT_EQ(SongFileType, sftNone);
    EXPECT_TRUE(Shows(*DeckForm->PlayPauseStateImage, *DeckForm->PlayPauseStateImageList, 2));
    EXPECT_EQ(DeckForm->PlayerStatusWindow->Picture().Image(), Rendered("Stopped", 7, *DeckForm->PlayerStatusWindow));
}

TEST_F(DeckWindow, PlayWithNothingSelectedAndNextPastTheLastEntryShowStopped)
{
    const std::string first = MakeWav(home, "One.wav", 2), second = MakeWav(home, "Two.wav", 2);
    Fill({first, second});
    // Lines are in the list but none is selected, so there is nothing to start.
    Click(*DeckForm->PlayButton);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Stopped");

    PlayListEditorForm->VisualPlayListListBox->SetSelected(1, true);
    Click(*DeckForm->PlayButton);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Playing");
    // Entry 1 is the last of the two, so Forward wraps to index 0. SetUp has turned repeat and
    // shuffle off, and the deck therefore stops there instead of playing on.
    Click(*DeckForm->ForwardButton);
    EXPECT_EQ(CurrentSongIndex, 0);
    EXPECT_EQ(CurrentPlaylistLine, PlayListEditorForm->VisualPlayListListBox->Item(0));
    EXPECT_EQ(PlayerState, psStopped);
    EXPECT_NE(SongFileType, sftNone) << "the first entry stays loaded";
    EXPECT_EQ(DeckForm->PlayerStatusText, "Stopped");
    EXPECT_TRUE(Shows(*DeckForm->PlayPauseStateImage, *DeckForm->PlayPauseStateImageList, 2));
}

TEST_F(DeckWindow, TheSecondTimerMovesOnWhenASongEnds)
{
    Fill({MakeWav(home, "One.wav", 1), MakeWav(home, "Two.wav", 1)});
    PlayListEditorForm->VisualPlayListListBox->SetSelected(0, true);
    Click(*DeckForm->PlayButton);
    // SetUp leaves CurrentSongIndex at 0, so the loop ends as soon as the second timer moves on.
    // The limit of four rounds makes the test fail rather than hang if the index does not change.
    for (int i = 0; i < 4 && CurrentSongIndex == 0; ++i) {
        sink->Advance(44100);
        DeckForm->Timer2Timer(nullptr);
    }
    EXPECT_EQ(CurrentSongIndex, 1);
    EXPECT_EQ(PlayerState, psPlaying);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Playing");
}

namespace {

// Boxes during which the deck's first timer ticks, as it does while a real box waits.
class TTickingBoxes : public TMessageService {
public:
    // Ticks the deck's first timer before passing the box on to the recorder, so the displays are
    // redrawn from whatever state the failed start has left at that moment. State that is reset
    // only after the box would be drawn wrongly here.
    TMessageResult Show(const std::string& title, const std::string& text, TMessageKind kind,
                        TMessageButtons buttons) override
    {
        DeckForm->Timer1Timer(nullptr);
        return Messages().Show(title, text, kind, buttons);
    }
};

} // namespace

// Entries that fail, double-clicked or started with Enter, after a song that played and after
// one another: one box each, and from the box on the deck shows the stopped state without the
// time, rates and channel lights of the song before.
TEST_F(DeckWindow, ASongThatFailsShowsOneBoxAndTheDeckNoSong)
{
    // Three entries that exist by name but hold no playable file: an endless stream of zero bytes,
    // a pipe without a writer, on which a plain blocking open for reading would wait, and a
    // directory.
    ASSERT_EQ(::symlink("/dev/zero", home.file("zero.mp3").c_str()), 0);
    ASSERT_EQ(::mkfifo(home.file("fifo.mp3").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(home.file("adir.mp3").c_str(), 0700), 0);
    Fill({MakeWav(home, "Artist - Tone.wav", 3), home.file("zero.mp3"), home.file("fifo.mp3"), home.file("adir.mp3")});
    TListBox& list = *PlayListEditorForm->VisualPlayListListBox;
    TTickingBoxes boxes;
    // Installed after the fixture's own set-up, so boxes pass through the ticking service first
    // and still reach the recorder that checks them.
    SetMessageService(&boxes);
    // The order matters: with either way of starting, one failure follows a song that played and
    // another follows a failure. State left by the previous step is part of what is tested.
    const struct {
        int entry;
        bool byEnter;
    } steps[] = {{0, false}, {1, false}, {2, false}, {0, false}, {3, true}, {2, true}, {0, true}, {1, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE("entry " + std::to_string(step.entry) + (step.byEnter ? " by Enter" : " by a double click"));
        const QPoint at = list.visualItemRect(list.item(step.entry)).center();
        // The click makes the entry current. The Enter branch depends on it, because the key goes
        // to the list and not to a row.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        // The box has to be expected before the key or double click, since it opens during that
        // event.
        if (step.entry != 0)
            Messages().Expect("Error", "Can't create stream\r\n(error code: 2)");
        if (step.byEnter)
            QTest::keyClick(&list, Qt::Key_Return);
        else
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        // Verified in each step, so a missing or second box is charged to the entry that caused
        // it.
        Messages().VerifyAndClear();
        if (step.entry == 0) {
            EXPECT_EQ(PlayerState, psPlaying);
            sink->Advance(44100 + 4410);
            Tick();
            Tick();
            EXPECT_EQ(DeckForm->CurrentTimeText, "+00:01");
            EXPECT_EQ(DeckForm->KbpsText, "1411");
            EXPECT_TRUE(Shows(*DeckForm->StereoButton, *DeckForm->MonoStereoButtonImageList, 0));
            // The song is left playing on purpose, so the next failure has a time, rates and
            // channel lights to clear.
            continue;
        }
        // No tick comes between the box and these checks, so the displays must already be right
        // without waiting for the next timer round.
        EXPECT_EQ(SongFileType, sftNone);
        EXPECT_EQ(PlayerState, psStopped);
        EXPECT_EQ(DeckForm->PlayerStatusText, "Stopped");
        EXPECT_EQ(DeckForm->PlayerStatusWindow->Picture().Image(), Rendered("Stopped", 7, *DeckForm->PlayerStatusWindow));
        EXPECT_FALSE(DeckForm->TransmissionImage->Visible());
        EXPECT_EQ(DeckForm->CurrentTimeText, "+00:00");
        EXPECT_EQ(DeckForm->TotalTimeText, "+00:00");
        EXPECT_EQ(DeckForm->KbpsText, "");
        EXPECT_EQ(DeckForm->KhzText, "");
        EXPECT_TRUE(Shows(*DeckForm->MonoButton, *DeckForm->MonoStereoButtonImageList, 3));
        EXPECT_TRUE(Shows(*DeckForm->StereoButton, *DeckForm->MonoStereoButtonImageList, 1));
        EXPECT_EQ(PosBarSliderRecord.Position, 0);
    }
}

// The button state follows the pointer while the mouse is held: 1 when pressed, back to 0 once
// dragged outside. The setting itself changes on a release over the button.
TEST_F(DeckWindow, ATogglePressedAndDraggedOutChangesNothing)
{
    TImage& repeat = *DeckForm->RepeatButton;
    QWindow* window = DeckForm->windowHandle();
    const QPoint inside = repeat.geometry().center();
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    EXPECT_EQ(RepeatButtonState, 1);
    QTest::mouseMove(window, inside + QPoint(100, 0));
    EXPECT_EQ(RepeatButtonState, 0);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside + QPoint(100, 0));
    EXPECT_EQ(RepeatButtonState, 0);
    EXPECT_FALSE(RepeatEnabled);
    EXPECT_TRUE(Shows(repeat, *DeckForm->RepeatButtonImageList, 0));

    Click(repeat);
    // The state doubles as the frame number in the button's image list: 0 is off and 2 is on.
    EXPECT_EQ(RepeatButtonState, 2);
    EXPECT_TRUE(RepeatEnabled);
    EXPECT_TRUE(DeckForm->SavedRepeatEnabled);
    EXPECT_TRUE(Shows(repeat, *DeckForm->RepeatButtonImageList, 2));
    Click(repeat);
    EXPECT_EQ(RepeatButtonState, 0);
    EXPECT_FALSE(RepeatEnabled);

    // The playlist window is shown after start-up, so a single click hides it. Its button shares
    // an image list with the equalizer's, which is why its off state is 4 and not 0.
    Click(*DeckForm->PlaylistButton);
    EXPECT_FALSE(PlayListEditorForm->Visible());
    EXPECT_FALSE(DeckForm->SavedPLVisible);
    EXPECT_EQ(PlaylistButtonState, 4);
    EXPECT_TRUE(Shows(*DeckForm->PlaylistButton, *DeckForm->EQPLButtonImageList, 4));
}

TEST_F(DeckWindow, AToggleReleasedOnItsEdgeTogglesWithItsPicture)
{
    TImage& shuffle = *DeckForm->ShuffleButton;
    QWindow* window = DeckForm->windowHandle();
    const QPoint origin = shuffle.geometry().topLeft();
    const int w = shuffle.Width(), h = shuffle.Height();
    const struct {
        // The edge is inclusive: for a button w wide, offsets 0 to w count as inside, one more
        // than the pixels 0 to w - 1. So (w, h) toggles while (w + 1, 2) does not.
        QPoint release;  // relative to the button
        bool toggles;
    } cases[] = {{{w, h}, true}, {{w, 2}, true}, {{2, h}, true}, {{0, 0}, true}, {{w + 1, 2}, false}, {{2, h + 1}, false}};
    for (const auto& c : cases) {
        // The cases run on one button and carry its setting along, so each result is compared with
        // the value just before. For a toggling case, before != true is the opposite of before;
        // for the others, before != false is before itself.
        const bool before = ShuffleEnabled;
        QTest::mousePress(window, Qt::LeftButton, {}, origin + QPoint(2, 2));
        QTest::mouseMove(window, origin + c.release);
        QTest::mouseRelease(window, Qt::LeftButton, {}, origin + c.release);
        EXPECT_EQ(ShuffleEnabled, before != c.toggles) << c.release.x() << "," << c.release.y();
        EXPECT_EQ(ShuffleButtonState, ShuffleEnabled ? 2 : 0) << c.release.x() << "," << c.release.y();
    }
}

TEST_F(DeckWindow, TimeAndTextWindowClicksSwitchTheirModes)
{
    Click(*DeckForm->SongCurrectPlayingTimeWindow);
    EXPECT_EQ(DeckForm->TimeDisplayMode, 1);
    Click(*DeckForm->SongCurrectPlayingTimeWindow);
    EXPECT_EQ(DeckForm->TimeDisplayMode, 0);

    // Any value but 0 would do; it shows that switching the scroll mode restarts the marquee.
    DeckForm->ArtistMarquee.Counter = 9;
    Click(*DeckForm->SongArtistWindow);
    EXPECT_EQ(DeckForm->ArtistWindowChars.ScrollMode, 1);
    EXPECT_EQ(DeckForm->ArtistMarquee.Counter, 0);
    Click(*DeckForm->SongArtistWindow);
    EXPECT_EQ(DeckForm->ArtistWindowChars.ScrollMode, 0);
}

TEST_F(DeckWindow, StoppedTicksRunTheIdleAnimationOnce)
{
    Click(*DeckForm->StopButton);
    // Frames expected after each of the eight ticks. Both buttons draw from one image list, so the
    // MP3 button uses frames 0 and 2 and the CD button 8 and 10.
    const int mp3[8] = {0, 2, 2, 2, 0, 2, 0, 2}, cd[8] = {8, 8, 8, 10, 8, 10, 8, 10};
    for (int tick = 0; tick < 8; ++tick) {
        Tick();
        EXPECT_TRUE(Shows(*DeckForm->MP3Button, *DeckForm->MP3MODCDImageList, mp3[tick])) << "tick " << tick;
        EXPECT_TRUE(Shows(*DeckForm->CDButton, *DeckForm->MP3MODCDImageList, cd[tick])) << "tick " << tick;
    }
    // The frame counter is back at 0 after the eighth tick.
    EXPECT_EQ(DeckForm->FileTypeEffectFrame, 0);
}

TEST_F(DeckWindow, TicksRepaintOnlyTheDisplaysThatChange)
{
    // The state is set directly, without the engine, so no position or time advances and each tick
    // finds the same values to show.
    PlayerState = psPlaying;  // nothing loaded, no idle animation
    DeckForm->TextScrollingEnabled = false;
    Tick();
    // Paint events are queued, so those of the first tick must be delivered before the log starts
    // or they would be counted.
    QTest::qWait(30);
    TPaintLog log(*DeckForm);
    for (int i = 0; i < 3; ++i)
        Tick();
    // Waiting here gives the event loop time to deliver paints. Without it the count could be 0
    // just because none had arrived yet.
    QTest::qWait(30);
    EXPECT_EQ(log.Total(), 0);

    DeckForm->TextScrollingEnabled = true;
    Tick();
    QTest::qWait(30);
    EXPECT_GE(log.Of(DeckForm->SongArtistWindow), 1);
    // With scrolling on, the two marquee windows are the ones allowed to repaint; any other object
    // in the log means a display was redrawn without a change.
    for (const auto& [object, count] : log.Paints)
        EXPECT_TRUE(object == DeckForm->SongArtistWindow || object == DeckForm->SongTitleWindow)
            << object->objectName().toStdString();
}

TEST_F(DeckWindow, ADropAppendsLinesAndRedrawsTheFileCount)
{
    Fill({"/music/a.mp3"});
    // The path with a line break is left out and the others keep their order: 1 line plus 3
    // accepted paths makes 4, and Three.wav lands at index 3.
    DeckForm->DragFunc({"/music/Artist - One.mp3", "/music/Two.ogg", "/music/bad\nname.mp3", "/music/Three.wav"});
    TListBox& list = *PlayListEditorForm->VisualPlayListListBox;
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(TotalPlayListFiles, 4);
    EXPECT_EQ(GetSongArtist(list.Item(1)), "Artist");
    EXPECT_EQ(GetSongPath(list.Item(3)), "/music/Three.wav");
    // 18 is the number of character cells handed to the drawer, more than the 13 characters of the
    // text.
    EXPECT_EQ(PlayListEditorForm->PLTextWindow->Picture().Image(),
              Rendered("Total Files:4", 18, *PlayListEditorForm->PLTextWindow));
}

TEST_F(DeckWindow, AMissingSkinFolderLoadsTheDefaultSkin)
{
    SkinName = "NoSuchSkin";
    DeckForm->SelectSkin();
    EXPECT_EQ(SkinName, "Default");
    // The fallback replaces the folder as well as the name, so the two joined must give the
    // default skin's path.
    EXPECT_EQ(SkinsFolder + "/" + SkinName, DefaultSkinFolder);
    EXPECT_TRUE(DeckForm->Visible());
    EXPECT_TRUE(EqualizerFormSkinned->Visible());
    EXPECT_TRUE(PlayListEditorForm->Visible());
}

TEST_F(DeckWindow, AFolderWithBothMainBitmapsLoadsAsTheOwnFormat)
{
    TempDir skins;
    const std::string folder = skins.file("Both");
    std::filesystem::create_directory(folder);
    // One bitmap stored under both names, so the folder matches either format and the choice
    // between them is what gets tested.
    std::filesystem::copy(DefaultSkinFolder + "/DeckMain.bmp", folder);
    std::filesystem::copy(DefaultSkinFolder + "/DeckMain.bmp", folder + "/Main.bmp");
    SkinsFolder = skins.path();
    SkinName = "Both";
    // Preset to the Winamp kind, so the 0 checked below must come from the load itself.
    SkinKind = 1;
    DeckForm->SelectSkin();
    EXPECT_EQ(SkinName, "Both");
    EXPECT_EQ(SkinsFolder, skins.path());
    EXPECT_EQ(SkinKind, 0);
}

TEST_F(DeckWindow, ASkinThatFailsToLoadIsReportedOnceAndTheWindowsComeBack)
{
    TempDir broken;
    std::filesystem::copy(DefaultSkinFolder + "/DeckMain.bmp", broken.path());
    SkinsFolder = broken.path();
    // The name "." makes folder plus name point at the folder itself, which is where the "/." in
    // the expected text comes from.
    SkinName = ".";
    const std::string defaults = DefaultSkinFolder;
    // The chosen and the default skin are now the same incomplete folder, so falling back to the
    // default cannot supply PlayButtons.bmp.
    DefaultSkinFolder = broken.path() + "/.";
    Messages().Expect("Quorvel Audio Player v1.3", "Cannot load the skin " + broken.path() + "/.:\rCannot open file " +
                                                       broken.path() + "/./PlayButtons.bmp");
    DeckForm->SelectSkin();
    EXPECT_TRUE(DeckForm->Visible());
    EXPECT_TRUE(PlayListEditorForm->Visible());
    // This global is used by other tests to build their paths, so it has to be put back. The
    // checks above are EXPECTs, which do not leave the test early.
    DefaultSkinFolder = defaults;
}

// A default folder without the own-format files is still loaded by the own-format loader, so
// the box names its file, whether or not the Winamp default skin could stand in.
TEST_F(DeckWindow, ADefaultSkinFolderWithoutItsFilesIsReportedWithItsOwnFile)
{
    const std::string defaults = DefaultSkinFolder, winampDefaults = DefaultWinampSkinFolder;
    for (const bool winampDefaultThere : {true, false}) {
        SCOPED_TRACE(winampDefaultThere);
        TempDir empty;
        std::filesystem::copy(winampDefaults + "/main.bmp", empty.path());  // a Winamp file only
        DefaultSkinFolder = empty.path();
        // A path that is not created stands for the absent Winamp default.
        DefaultWinampSkinFolder = winampDefaultThere ? winampDefaults : empty.file("none");
        SkinsFolder = empty.path();
        // The named skin does not exist, so loading moves on to the default folder, and the
        // expected text names that folder without "NoSuchSkin".
        SkinName = "NoSuchSkin";
        Messages().Expect("Quorvel Audio Player v1.3", "Cannot load the skin " + empty.path() + ":\rCannot open file " +
                                                           empty.path() + "/DeckMain.bmp");
        DeckForm->SelectSkin();
        EXPECT_TRUE(DeckForm->Visible());
    }
    DefaultSkinFolder = defaults;
    DefaultWinampSkinFolder = winampDefaults;
}

// A deck text window as the skin's main picture shows it, before anything is drawn on it.
std::unique_ptr<TPaintBox> Beneath(const TPaintBox& window)
{
    auto box = std::make_unique<TPaintBox>(nullptr);
    box->SetBounds(0, 0, window.Width(), window.Height());
    const int l = window.Left(), t = window.Top();
    // The window's position on the deck is used directly as a position in the main picture. A 20
    // by 8 window at (110, 40) is copied from Rect(110, 40, 130, 48).
    box->Canvas().CopyRect(Rect(0, 0, window.Width(), window.Height()), DeckForm->MainImage->Picture().Canvas(),
                          Rect(l, t, l + window.Width(), t + window.Height()));
    return box;
}

// Each text window shows only what the new skin's fonts drew, on the new skin's picture,
// whichever way the skin changes.
TEST_F(DeckWindow, ASkinChangeLeavesNoTextOfThePreviousSkin)
{
    DeckForm->SelectSkin();
    const TPaintBox& kbps = *DeckForm->KbpsTextWindow;
    EXPECT_EQ(kbps.Picture().Image(), Beneath(kbps)->Picture().Image()) << "nothing played yet";

    Fill({MakeWav(home, "Artist - Tone.wav", 3)});
    PlayListEditorForm->VisualPlayListListBox->SetSelected(0, true);
    Click(*DeckForm->PlayButton);
    // The test starts on the default skin, so the two names cover a change to the Winamp format
    // and one back.
    for (const char* skin : {"WinampDefault", "Default"}) {
        SCOPED_TRACE(skin);
        // Puts text on the windows in the old fonts before the change, so there is something that
        // could be left over.
        Tick();
        SkinName = skin;
        DeckForm->SelectSkin();
        // Draws the time with the new skin's digits. The sink is not advanced anywhere in this
        // test, so the playing time stands still.
        Tick();
        const auto time = Beneath(*DeckForm->SongCurrectPlayingTimeWindow);
        // The expected picture starts from the bare skin and uses the drawer for the loaded
        // format, since kind 1 lays its digits out differently. Remains of the old font would show
        // as differing pixels.
        if (SkinKind == 1)
            DrawWinampTimeText(DeckForm->CurrentTimeText, 6, 3, 0, 0, *DeckForm->NumbersImageList, *time, false);
        else
            DrawTimeText(DeckForm->CurrentTimeText, 6, 0, 0, 0, *DeckForm->NumbersImageList, *time, true);
        EXPECT_EQ(DeckForm->SongCurrectPlayingTimeWindow->Picture().Image(), time->Picture().Image());
        // Nothing is drawn on this window here, so it must match the new skin's bare picture
        // exactly.
        const TPaintBox& undrawn = *DeckForm->VisualizationDrawingCanvas;
        EXPECT_EQ(undrawn.Picture().Image(), Beneath(undrawn)->Picture().Image());
        EXPECT_EQ(PlayListEditorForm->PLTextWindow->Picture().Image(),
                  Rendered("Total Files:1", 18, *PlayListEditorForm->PLTextWindow));
        if (SkinKind == 1) {
            const auto rate = Beneath(kbps);
            DrawBitmapText(DeckForm->KbpsText, 3, 0, 0, *DeckForm->FontSmallImageList, *rate);
            EXPECT_EQ(kbps.Picture().Image(), rate->Picture().Image());
        }
    }
}

TEST_F(DeckWindow, RedrawingTheControlsRestoresKnobsAndSizes)
{
    // The slider records are changed without moving the knobs, and the windows and panels below
    // get wrong sizes. The single redraw must bring controls, levels and bounds back in line with
    // the records and the skin.
    BalanceSliderRecord.Position = 25;
    VolumeSliderRecord.Position = 78;
    for (SliderRecord& band : EQBandSliderRecords)
        band.Position = 50;
    PlayListEditorForm->SetBounds(40, 40, 100, 60);
    SkinComponent<TControl>(swPlaylist, "Panel1").SetBounds(0, 0, 100, 60);
    SkinComponent<TControl>(swVisEx, "Panel1").SetBounds(0, 0, 310, 130);

    DeckForm->SetControlsToNewPositions();

    EXPECT_EQ(BalanceLevel, 25);
    // Balance frames count from the centre, where position 50 gives frame 0, so 25 shows a frame
    // well away from 0.
    EXPECT_EQ(BalanceSliderRecord.ImageIndex, 19);
    // The knob travels 50 pixels from x = 244. Integer division gives 50 * 25 / 100 = 12, so Left
    // is 256.
    EXPECT_EQ(DeckForm->BalanceButton->Left(), 244 + (55 - 5) * 25 / 100);
    EXPECT_EQ(VolumeLevel, 78);
    EXPECT_EQ(VolumeSliderRecord.ImageIndex, 20);
    EXPECT_EQ(PlayListEditorForm->Width(), 300);
    EXPECT_EQ(PlayListEditorForm->Height(), 130);
    EXPECT_EQ(SoniqueVisPluginRenderingForm->Width(), 300);
    const TImageList& knobs = SkinComponent<TImageList>(swEqualizer, "EQBandButtonImageList");
    EXPECT_TRUE(Shows(SkinComponent<TImage>(swEqualizer, "EQPreAmpButton"), knobs, 0));
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(Shows(SkinComponent<TImage>(swEqualizer, "EQBandButton" + std::to_string(n)), knobs, 0)) << n;
    EXPECT_EQ(EQBandPositions[3], 50);
}

TEST_F(DeckWindow, DraggingTheVolumeKnobSetsTheVolumeAndShowsItInTheArtistWindow)
{
    QWindow* window = DeckForm->windowHandle();
    TImage& knob = *DeckForm->VolumeButton;
    const int before = VolumeLevel;
    const QPoint press = knob.geometry().center();
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    QTest::mouseMove(window, press + QPoint(0, -30));
    // Checked before the release: the level follows the knob during the drag, and moving up makes
    // it louder.
    EXPECT_GT(VolumeLevel, before);
    EXPECT_EQ(VolumeLevel, VolumeSliderRecord.Position);
    // Scrolling is held off during the drag, so a marquee tick cannot replace the volume text in
    // the artist window. The release turns it on again.
    EXPECT_FALSE(DeckForm->TextScrollingEnabled);
    EXPECT_EQ(DeckForm->SongArtistWindow->Picture().Image(),
              Rendered("Volume:" + VolumeText, DeckForm->ArtistWindowChars.Chars, *DeckForm->SongArtistWindow));
    QTest::mouseMove(window, press + QPoint(0, -200));
    EXPECT_EQ(VolumeLevel, 100) << "the knob stops at the top of its track";
    QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(0, -200));
    EXPECT_TRUE(DeckForm->TextScrollingEnabled);
    EXPECT_TRUE(Shows(knob, *DeckForm->VolumeButtonImageList, 1));
    EXPECT_EQ(knob.Top(), DeckForm->VolumeImage->Top());
}

TEST_F(DeckWindow, DoubleClickingTheBalanceKnobCentresIt)
{
    // Moves the knob off centre first. Its centre is read again for the double click, because the
    // click must land where the knob now is.
    SetCentredSlider(*DeckForm->BalanceButton, *DeckForm->BalanceImage, *DeckForm->BalanceImageList,
                     BalanceSliderRecord, 10);
    QTest::mouseDClick(DeckForm->windowHandle(), Qt::LeftButton, {}, DeckForm->BalanceButton->geometry().center());
    EXPECT_EQ(BalanceLevel, 50);
    EXPECT_EQ(BalanceSliderRecord.ImageIndex, 0);
    EXPECT_TRUE(Shows(*DeckForm->BalanceImage, *DeckForm->BalanceImageList, 0));
}

TEST_F(DeckWindow, TheTitleBarDragMovesTheDeckAndTheWindowsDockedToIt)
{
    DeckForm->move(100, 100);
    // The deck is 130 pixels high, so y = 230 puts the equalizer directly under it.
    EqualizerFormSkinned->move(100, 230);
    // The docking is set by hand here, and must still be in place after the drag.
    EqualizerFormSkinned->SnappedTo = soSnappedToDeck;
    EqualizerFormSkinned->SnappedSide = soSnappedBottom;
    QWindow* window = DeckForm->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(150, 7));
    QTest::mouseMove(window, QPoint(180, 27));
    // The pointer stays where it held the title bar, which has moved with the window.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(150, 7));
    // The pointer moved by (30, 20), and both windows must shift by the same amount: (100, 100) to
    // (130, 120) and (100, 230) to (130, 250).
    EXPECT_EQ(DeckForm->geometry().topLeft(), QPoint(130, 120));
    EXPECT_EQ(EqualizerFormSkinned->geometry().topLeft(), QPoint(130, 250));
    EXPECT_EQ(EqualizerFormSkinned->SnappedTo, soSnappedToDeck);
}

TEST_F(DeckWindow, ASkinChangeInTheExternalVisualModeShowsTheVisualisationWindowAgain)
{
    VisualEffectsMode = 3;
    DeckForm->SelectSkin();
    EXPECT_TRUE(SoniqueVisPluginRenderingForm->Visible());
    VisualEffectsMode = 4;
    // The first load has shown the window, so it is hidden by hand to see that a skin change in
    // mode 4 leaves it hidden.
    SoniqueVisPluginRenderingForm->hide();
    DeckForm->SelectSkin();
    EXPECT_FALSE(SoniqueVisPluginRenderingForm->Visible());
}

TEST_F(DeckWindow, AfterASkinChangeTheStatePictureShowsTheDecksState)
{
    Fill({MakeWav(home, "Artist - Tone.wav", 3)});
    PlayListEditorForm->VisualPlayListListBox->SetSelected(0, true);
    // The order counts, because Pause needs the song that Play started. The button pointers are
    // taken once, before any skin change, so loading a skin has to keep the same control objects.
    const struct {
        TImage* button;
        const char* status;
        int frame;
    } steps[] = {{DeckForm->StopButton, "Stopped", 2},
                 {DeckForm->PlayButton, "Playing", 0},
                 {DeckForm->PauseButton, "Paused", 1}};
    for (const auto& s : steps) {
        Click(*s.button);
        ASSERT_EQ(DeckForm->PlayerStatusText, s.status);
        // Each round ends on the default skin, so each step clicks the deck in the same layout.
        for (const char* skin : {"WinampDefault", "Default"}) {
            SkinName = skin;
            DeckForm->SelectSkin();
            DeckForm->SetControlsToNewPositions();
            EXPECT_TRUE(Shows(*DeckForm->PlayPauseStateImage, *DeckForm->PlayPauseStateImageList, s.frame))
                << s.status << " with " << skin;
        }
    }
}

TEST_F(DeckWindow, OneTitleBarAtATimeLooksActive)
{
    // Mode 3 makes the skin change show the visualisation window as well, so all four windows can
    // be activated below.
    VisualEffectsMode = 3;
    DeckForm->SelectSkin();  // the skin shows every title bar active
    DeckForm->SetControlsToNewPositions();
    const struct {
        TForm* window;
        const TImage* bar;
        const TImageList* frames;
    } windows[] = {{DeckForm, DeckForm->TitleBarImage, DeckForm->TitleBarImageList},
                   {EqualizerFormSkinned, EqualizerFormSkinned->EQTitleBarImage, EqualizerFormSkinned->EQTitleBarImageList},
                   {PlayListEditorForm, PlayListEditorForm->PLTitleBarMainImage, PlayListEditorForm->PLTitleBarMainImageList},
                   {SoniqueVisPluginRenderingForm, SoniqueVisPluginRenderingForm->VisExTitleBarMainImage,
                    SoniqueVisPluginRenderingForm->VisExTitleBarMainImageList}};
    // Collects the name of each window whose title bar shows frame 0, the active look.
    auto activeLooking = [&] {
        std::vector<std::string> names;
        for (const auto& w : windows)
            if (Shows(*w.bar, *w.frames, 0))
                names.push_back(w.window->Name());
        return names;
    };
    // None at all is accepted here, since the desktop may not have given the focus to any of the
    // four yet.
    EXPECT_LE(activeLooking().size(), 1u);
    for (const auto& w : windows) {
        ASSERT_TRUE(w.window->Visible()) << w.window->Name();
        w.window->activateWindow();
        // Activation is granted by the window system some time after the request, so the bars are
        // compared once it has arrived.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window)) << w.window->Name();
        // Comparing the whole list checks two things at once: this window looks active and the one
        // before it no longer does.
        EXPECT_EQ(activeLooking(), std::vector<std::string>{w.window->Name()});
    }
}

TEST_F(DeckWindow, RedrawingTheControlsAppliesTheSavedBufferLength)
{
    // The saved value and the track bar are in milliseconds and BufferLength is in seconds, so
    // 1200 becomes 1.2. The small tolerance is there because 1.2 has no exact binary form.
    DeckForm->SavedBufferLengthMs = 1200;
    DeckForm->SetControlsToNewPositions();
    EXPECT_EQ(PreferencesDialogForm->TrackBar1->Position(), 1200);
    EXPECT_NEAR(static_cast<double>(BufferLength), 1.2, 1e-6);
}
