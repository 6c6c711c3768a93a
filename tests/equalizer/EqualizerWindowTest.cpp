// The equalizer window's controls on the real windows.
#include "PlayerFixture.h"

#include "../audio/backend/SoundFixtures.h"

#include "playlist/PlayListEditor.h"
#include "playlist/PlaylistLine.h"
#include "plugins/SoniqueVisPluginRendering.h"

#include <cmath>

namespace {

// What the deck's artist window shows for that text.
QImage ArtistText(const std::string& text)
{
    // The box has the size of the real window and uses its glyphs and font, because the tests
    // compare whole images and a different size alone would make them unequal.
    TPaintBox box(nullptr);
    box.SetBounds(0, 0, DeckForm->SongArtistWindow->Width(), DeckForm->SongArtistWindow->Height());
    DrawBitmapText(text, DeckForm->ArtistWindowChars.Chars, 0, 0, *DeckForm->FontSmallImageList, box);
    return box.Picture().Image();
}

// Root mean square, the measure of loudness here: samples 3 and -4 give the root of 25 / 2, about
// 3.5. Without samples the result is 0, which avoids a division by zero.
double Rms(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    for (const std::int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

using EqualizerWindow = Player;

} // namespace

// Each case drags a knob 200 pixels from its centre, past the end of the track, so the value has
// to stop at 0 or 100. Downwards lowers it. The engine's scale is centred: 0 becomes -1, 50
// becomes 0 and 100 becomes 1.
TEST_F(EqualizerWindow, DraggingAKnobPastItsTrackEndDrivesTheEngineAndPausesTheMarquee)
{
    struct Case {
        int slider;  // 0 pre-amplifier, 1..10 bands
        int dy;
        int value;
        const char* text;
        double engine;  // what the engine's equalizer takes
    } cases[] = {
        {2, 200, 0, "EQ: 62 Hz:0", -1.0},
        {0, -200, 100, "EQ: PreAmp:100", 1.0},
        {10, -200, 100, "EQ: 16000 Hz:100", 1.0},
    };
    EQEnabled = true;
    QWindow* window = eq->windowHandle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Slider 0 is the pre-amplifier, so band arrays are indexed one lower: slider 2 is
        // EQBandButtons[1], the 62 Hz knob. EQValues keeps the slider's own number.
        TImage& knob = c.slider == 0 ? *eq->EQPreAmpButton : *eq->EQBandButtons[std::size_t(c.slider - 1)];
        const QPoint at = knob.geometry().center();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        EXPECT_TRUE(Shows(knob, *eq->EQBandButtonImageList, 1));
        QTest::mouseMove(window, at + QPoint(0, c.dy));
        EXPECT_EQ(knob.Hint(), std::to_string(c.value));
        EXPECT_FALSE(DeckForm->TextScrollingEnabled);
        // Calling the timer's handler directly makes one marquee step without waiting for real
        // time.
        DeckForm->Timer1Timer(nullptr);  // the marquee leaves the value alone while the knob is held
        EXPECT_EQ(DeckForm->SongArtistWindow->Picture().Image(), ArtistText(c.text));
        EXPECT_EQ(EQValues[std::size_t(c.slider)], 0.0) << "nothing applied before the release";

        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(0, c.dy));
        EXPECT_TRUE(DeckForm->TextScrollingEnabled);
        EXPECT_TRUE(Shows(knob, *eq->EQBandButtonImageList, 0));
        EXPECT_EQ(c.slider == 0 ? EQPreampPosition : EQBandPositions[std::size_t(c.slider - 1)], c.value);
        EXPECT_DOUBLE_EQ(EQValues[std::size_t(c.slider)], c.engine);
        DeckForm->Timer1Timer(nullptr);
        EXPECT_NE(DeckForm->SongArtistWindow->Picture().Image(), ArtistText(c.text)) << "the marquee runs again";
    }
}

// Position and effect are two stages: the double click moves the slider record to 50 and redraws
// the curve, while EQBandPositions keeps 90 until the button is released.
TEST_F(EqualizerWindow, ADoubleClickCentresTheKnobAndTheFollowingReleaseAppliesIt)
{
    VisualEffectsMode = 4;
    EQEnabled = true;
    SetSlider(6, 90);
    // Draws the curve for 90 first, so that the later comparison shows a change made by the double
    // click alone.
    eq->DrawEQDiagramImage();
    const QImage before = eq->EQDiagramImageCanvas->Picture().Image();
    eq->SliderDblClick(eq->EQBandButtons[5]);
    EXPECT_EQ(EQBandSliderRecords[5].Position, 50);
    EXPECT_EQ(eq->EQBandButtons[5]->Hint(), "50");
    EXPECT_EQ(DeckForm->SongArtistWindow->Picture().Image(), ArtistText("EQ: 1000 Hz:50"));
    EXPECT_NE(eq->EQDiagramImageCanvas->Picture().Image(), before) << "the curve follows the knob";
    EXPECT_EQ(EQBandPositions[5], 90);
    EXPECT_EQ(eq->EQBandImages[5]->Hint(), "1000 Hz Band Level");

    eq->SliderMouseUp(eq->EQBandButtons[5], mbLeft, {}, 0, 0);
    EXPECT_EQ(EQBandPositions[5], 50);
    // Index 6 here and 5 above are the same band, since EQValues starts with the pre-amplifier.
    EXPECT_DOUBLE_EQ(EQValues[6], 0.0);
}

// The button states are 0 for off, 1 for held down and 2 for on. Leaving the button while it is
// held returns it to 0, and a release outside changes nothing.
TEST_F(EqualizerWindow, OnAndAutoButtonsSwitchOnlyOnAClickOverThem)
{
    struct Case {
        TImage* button;
        TImageList* frames;
        int* state;
        bool* flag;
    } cases[] = {
        {eq->EQOnButton, eq->EQOnButtonImageList, &EQOnButtonState, &EQEnabled},
        {eq->EQAutoButton, eq->EQAutoButtonImageList, &EQAutoButtonState, &AutoVolumeEnabled},
    };
    QWindow* window = eq->windowHandle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->Name());
        // The steps below toggle the flag, so they only make sense when it starts off.
        ASSERT_FALSE(*c.flag);
        const QPoint inside = c.button->geometry().center(), outside = inside + QPoint(0, 40);
        QTest::mousePress(window, Qt::LeftButton, {}, inside);
        EXPECT_EQ(*c.state, 1);
        QTest::mouseMove(window, outside);
        EXPECT_EQ(*c.state, 0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
        EXPECT_EQ(*c.state, 0);
        EXPECT_FALSE(*c.flag);
        EXPECT_TRUE(Shows(*c.button, *c.frames, 0));

        Click(*c.button);
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(*c.state, 2);
        EXPECT_TRUE(Shows(*c.button, *c.frames, 2));
        Click(*c.button);
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(*c.state, 0);
    }
}

TEST_F(EqualizerWindow, TheOnButtonAppliesTheSliders)
{
    // Writing the record directly leaves EQBandPositions behind, so the new value can only arrive
    // there through the click on the button.
    EQBandSliderRecords[0].Position = 100;  // moved without a release
    Click(*eq->EQOnButton);
    EXPECT_EQ(EQBandPositions[0], 100);
    EXPECT_DOUBLE_EQ(EQValues[1], 1.0);
}

TEST_F(EqualizerWindow, ClosingTheWindowKeepsItHiddenAtTheNextStart)
{
    ASSERT_TRUE(eq->Visible());
    Click(*eq->EQCloseWindowButton);
    EXPECT_FALSE(eq->Visible());
    EXPECT_FALSE(DeckForm->SavedEQVisible);
    EXPECT_EQ(EqualizerButtonState, 0);
    EXPECT_TRUE(Shows(*DeckForm->EqualizerButton, *DeckForm->EQPLButtonImageList, 0));

    Stop();
    // Start also fetches the form pointer again, so eq refers to the window of the new run.
    Start();
    EXPECT_FALSE(eq->Visible());
}

TEST_F(EqualizerWindow, ItsStateSurvivesARestart)
{
    SetSlider(0, 80);
    SetSlider(3, 20);
    Click(*eq->EQOnButton);
    Click(*eq->EQLeftVolLevelCanvas);
    VisualEffectsMode = 2;
    eq->move(eq->Left() + 40, eq->Top() + 30);
    const QPoint place(eq->Left(), eq->Top());

    Stop();
    // These globals outlive the window. Setting them to the opposite of what was saved proves that
    // the values found after the start were loaded and not just left over.
    EQEnabled = false;
    LevelMetersEnabled = true;
    Start();
    EXPECT_EQ(QPoint(eq->Left(), eq->Top()), place);
    EXPECT_EQ(PreAmpSliderRecord.Position, 80);
    EXPECT_EQ(EQBandPositions[2], 20) << "applied by the start-up's redraw";
    EXPECT_EQ(EQBandSliderRecords[0].Position, 50);
    EXPECT_TRUE(EQEnabled);
    EXPECT_EQ(EQOnButtonState, 2);
    EXPECT_FALSE(LevelMetersEnabled);
    EXPECT_EQ(VisualEffectsMode, 2);
}

TEST_F(EqualizerWindow, HidingWhileThePlayerClosesRunsNoDockingCheck)
{
    // Docked below the deck: a check now would find it docked.
    eq->move(DeckForm->Left(), DeckForm->Top() + DeckForm->Height());
    // Cleared by hand, so that any docking check shows itself by setting soSnappedToDeck.
    eq->SnappedTo = soSnappedToNoneObject;
    ApplicationClosing = true;
    eq->hide();
    ApplicationClosing = false;
    // This first round proves that the position does dock when checked; without it, the unchanged
    // value after the second hide would prove nothing.
    eq->show();
    EXPECT_EQ(eq->SnappedTo, soSnappedToDeck) << "showing checks";
    eq->SnappedTo = soSnappedToNoneObject;
    ApplicationClosing = true;
    eq->hide();
    EXPECT_EQ(eq->SnappedTo, soSnappedToNoneObject);
    // The flag is global and would otherwise stay set for the code that runs after this test.
    ApplicationClosing = false;
}

TEST_F(EqualizerWindow, DraggingTheTitleBarDocksTheWindowToTheDeck)
{
    // With the other two windows hidden, the deck is the only one of them left to dock to.
    PlayListEditorForm->hide();
    SoniqueVisPluginRenderingForm->hide();
    eq->move(DeckForm->Left() + 3, DeckForm->Top() + DeckForm->Height() + 60);
    QObject* bar = eq->EQTitleBarImage;
    eq->EQTitleBarImageMouseDown(bar, mbLeft, TShiftState(ssLeft), 40, 7);
    // The window starts 60 pixels below the deck and 3 to the side. Moving up by 55 leaves gaps of
    // 5 and 3, and docking has to close both.
    eq->EQTitleBarImageMouseMove(bar, TShiftState(ssLeft), 40, 7 - 55);
    EXPECT_EQ(eq->Top(), DeckForm->Top() + DeckForm->Height()) << "docked while dragged";
    EXPECT_EQ(eq->Left(), DeckForm->Left());
    eq->EQTitleBarImageMouseUp(bar, mbLeft, {}, 40, 7 - 55);
    EXPECT_EQ(eq->SnappedTo, soSnappedToDeck);
    EXPECT_EQ(eq->SnappedSide, soSnappedBottom);
}

// Loudness is read four times: plain, with the pre-amplifier raised but the equalizer off, with it
// on, and off again. Only the third reading may differ, and it must be more than double.
TEST_F(EqualizerWindow, ThePlayingSoundFollowsTheOnButtonAndThePreAmplifier)
{
    PlayListEditorForm->VisualPlayListListBox->AddItem(MakePlaylistLine(MakeWav(home, "Tone.wav", 3, 44100, 2, 350)));
    TotalPlayListFiles = 1;
    PlayListEditorForm->VisualPlayListListBox->SetSelected(0, true);
    DeckForm->PlayButtonClick(nullptr);
    ASSERT_EQ(PlayerState, psPlaying);
    // Each reading first advances by 11025 and drops that sound, so that what was produced under
    // the earlier setting does not count, and then measures the next 4410.
    sink->Advance(44100 / 4);
    const double plain = Rms(sink->Advance(4410));
    // Silence would meet the later 5 percent comparisons as well, so a clearly audible level is
    // required first.
    ASSERT_GT(plain, 1000);

    SetSlider(0, 100);  // applied, but the equalizer is off
    sink->Advance(44100 / 4);
    EXPECT_NEAR(Rms(sink->Advance(4410)), plain, plain * 0.05);
    Click(*eq->EQOnButton);
    ASSERT_TRUE(EQEnabled);
    sink->Advance(44100 / 4);
    EXPECT_GT(Rms(sink->Advance(4410)), 2 * plain) << "the pre-amplifier at the top raises the sound";
    Click(*eq->EQOnButton);
    sink->Advance(44100 / 4);
    EXPECT_NEAR(Rms(sink->Advance(4410)), plain, plain * 0.05);
}
