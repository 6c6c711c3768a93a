// The visual area and the level meters drawn from known sound data.
#include "PlayerFixture.h"

#include "../audio/backend/SoundFixtures.h"

#include "PaintLog.h"
#include "playlist/PlayListEditor.h"
#include "playlist/PlaylistLine.h"

#include <cmath>

namespace {

// The sound data the front-end's fetches deliver in these tests.
TFFTData g_fft{};
TWaveData g_wave{};
// Right channel in the high 16 bits, left channel in the low 16 bits.
std::uint32_t g_level = 0;
// Counts spectrum and wave fetches but not level fetches, so the meters can be read without
// disturbing the tests that count.
int g_fetches = 0;

// Runs the equalizer window on sound data that a test sets itself: the fetch hooks copy the
// globals above into the player's buffers, and the checks read pixels back from the picture of the
// visual area.
class VisualEffects : public Player {
protected:
    void SetUp() override
    {
        Player::SetUp();
        // The globals outlive each test, so they go back to silence before the hooks can deliver
        // them.
        g_fft = {};
        g_wave = {};
        g_level = 0;
        g_fetches = 0;
        AudioGetFFTData = [] { FFTData = g_fft; ++g_fetches; };
        AudioGetWaveData = [] { WaveData = g_wave; ++g_fetches; };
        AudioGetLevel = [] { ChannelLevel = g_level; };
        box = eq->EQDiagramImageCanvas;
    }
    void TearDown() override
    {
        // Test bodies install lambdas that capture their own locals by reference. Those locals are
        // gone by now, so the hooks are cleared before the base class takes the player down.
        StartVisPluginCommand = StopVisPluginCommand = nullptr;
        Player::TearDown();
    }
    // Calls the timer's handler directly, so a test gets one tick at a known moment whether or not
    // the timer is enabled.
    void Tick(std::uint8_t mode)
    {
        VisualEffectsMode = mode;
        eq->Timer1Timer(nullptr);
    }
    TColor Shown(int x, int y) const { return box->Picture().Canvas().Pixel(x, y); }
    // The shown picture's part at (x, y) of the frame's size.
    QImage Part(int x, int y, const TImageList& list) const
    {
        return box->Picture().Image().copy(x, y, list.Width(), list.Height());
    }
    // Small Winamp 2.x look: the graph 113 by 19 and the viscolor colours.
    void UseWinampSkin()
    {
        SkinKind = 1;
        box->SetBounds(box->Left(), box->Top(), 113, 19);
        TBitmap background(156, 37);
        background.Canvas().Brush.Color = 0x101010;
        background.Canvas().FillRect(Rect(0, 0, 156, 37));
        // Both frames are replaced because the analyser is drawn over frame 0 and the oscilloscope
        // over frame 1.
        eq->EQDiagramImageList->Clear();
        eq->EQDiagramImageList->Add(background);
        eq->EQDiagramImageList->Add(background);
        VisBackgroundColor = 0x202020;
        VisDotsColor = 0x303030;
        // Each entry differs from its neighbours by one, so a pixel's colour tells which entry was
        // used: segment 15 is 0x00FF0F.
        for (int i = 0; i < 16; ++i)
            VisAnalyzerColors[i] = 0x00FF00 + i;
        for (int i = 0; i < 9; ++i)
            VisOscilloscopeColors[i] = 0xFF0000 + i;
    }

    TPaintBox* box = nullptr;
};

// TColor keeps red in the low byte and blue in the high one, so pure blue is 0xFF0000.
constexpr TColor Red = 0x0000FF;

} // namespace

TEST_F(VisualEffects, BandLevelsTakeThePeakOfEachBandsBins)
{
    // Rising magnitudes give each band its last bin, falling ones its first.
    const int first[] = {1, 1, 2, 4, 8, 16, 33, 65, 130, 260};
    // Both ends are inclusive and neighbouring bands share their edge bin: bin 8 counts for bands
    // 4 and 5. Bin 0 belongs to no band, so the falling spectrum gives band 1 the value 999 and
    // not 1000.
    const int last[] = {1, 2, 4, 8, 16, 33, 65, 130, 260, 511};
    for (int k = 0; k < FFTDataSize; ++k)
        g_fft[std::size_t(k)] = float(k);
    CalculateEQBandSpectrumLevels();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(EQBandSpectrumLevels[std::size_t(i)], last[i]) << "band " << i + 1;
    for (int k = 0; k < FFTDataSize; ++k)
        g_fft[std::size_t(k)] = float(1000 - k);
    CalculateEQBandSpectrumLevels();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(EQBandSpectrumLevels[std::size_t(i)], 1000 - first[i]) << "band " << i + 1;
    EXPECT_EQ(g_fetches, 2) << "one spectrum fetch for the ten bands";

    // The peak search starts from 0, which is also what remains when the range holds no bin.
    g_fft.fill(-1.0f);
    EXPECT_EQ(GetSpectrumPeakInRange(g_fft, 100, 400), 0) << "negative magnitudes never win";
    EXPECT_EQ(GetSpectrumPeakInRange(g_fft, 400, 100), 0) << "an empty range";
    EXPECT_EQ(GetSpectrumPeakInRange(g_fft, 30000, 90000), 0) << "bins past the block";
}

TEST_F(VisualEffects, OwnSkinBandBarsShowTheFrameOfTheLevel)
{
    const TImageList& bars = *eq->EQVisualEffectsImageList;
    ASSERT_EQ(bars.Count(), 18);
    // If the lowest and highest frames looked alike, the picture comparisons below would prove
    // nothing.
    ASSERT_NE(bars.Frame(0).Image(), bars.Frame(17).Image());
    Tick(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Part(3 + 15 * i, 2, bars), bars.Frame(0).Image()) << "silence, band " << i + 1;

    g_fft.fill(1.0f);
    // sqrt(4) * 17 would be 34, so this needs the clamp to the last frame, 17.
    g_fft[300] = 4.0f;  // louder than full scale in band 10
    g_fft[12] = 0.25f;  // band 5 only: frame rounded sqrt(0.25) * 17 = 8 (8.5 to even)
    // The peak counts, so all bins from 8 to 16 must be low: one left at 1 would lift band 5 to
    // frame 17. Bands 4 and 6 share bins 8 and 16 but keep louder bins of their own.
    g_fft[8] = g_fft[9] = g_fft[10] = g_fft[11] = g_fft[13] = g_fft[14] = g_fft[15] = g_fft[16] = 0.25f;
    Tick(1);
    EXPECT_EQ(Part(3, 2, bars), bars.Frame(17).Image());
    EXPECT_EQ(Part(3 + 15 * 9, 2, bars), bars.Frame(17).Image());
    EXPECT_EQ(Part(3 + 15 * 4, 2, bars), bars.Frame(8).Image());
}

TEST_F(VisualEffects, OwnSkinAnalyserAndOscilloscope)
{
    const int bottom = box->Height() - 4;  // 33
    Tick(2);
    EXPECT_EQ(Shown(14, bottom), EQSpectrumColors[0]) << "silence: a column of one pixel";
    // A column reads every fourth bin, so bin 20 is column 5, at x 19. Full scale makes it 33
    // pixels tall, from row 33 up to row 1, each coloured by its height above the bottom.
    g_fft[4 * 5] = 1.0f;
    Tick(2);
    EXPECT_EQ(Shown(14 + 5, bottom - 32), EQSpectrumColors[32]);
    EXPECT_EQ(Shown(14 + 5, bottom - 16), EQSpectrumColors[16]);
    // Column 6 is still silent, so above its single bottom pixel the background of frame 0 must
    // show.
    EXPECT_EQ(Shown(14 + 6, bottom - 1), eq->EQDiagramImageList->Frame(0).Canvas().Pixel(20, bottom - 1));

    // Each channel has 64 points, the left from x 2 and the right from x 90. Deflection d puts a
    // point at row 17 - d in colour 16 + d.
    Tick(0);
    EXPECT_EQ(Shown(2, 17), EQOscilloscopeColors[16]) << "silence: a flat line at the centre";
    EXPECT_EQ(Shown(90 + 63, 17), EQOscilloscopeColors[16]);
    EXPECT_EQ(OscilloscopePoints[8][0], 17);
    // Samples are interleaved, left first, and a point is drawn for every eighth pair. Pair 8 is
    // point 1: 32767 gives row 2 and colour 31. Pair 16 is point 2: -32768 gives row 33 and colour
    // 0.
    g_wave[2 * 8] = 32767;   // pair 8, left: d = 15
    g_wave[2 * 16 + 1] = -32768;  // pair 16, right: d = -16
    Tick(0);
    EXPECT_EQ(Shown(2 + 1, 17 - 15), EQOscilloscopeColors[31]);
    EXPECT_EQ(Shown(2 + 1, 17), eq->EQDiagramImageList->Frame(1).Canvas().Pixel(3, 17)) << "the background redrawn";
    EXPECT_EQ(Shown(90 + 2, 17 + 16), EQOscilloscopeColors[0]);
    EXPECT_EQ(OscilloscopePoints[16][1], 33);
}

TEST_F(VisualEffects, WinampSkinEffects)
{
    UseWinampSkin();
    const TBitmap before = box->Picture();
    Tick(1);
    for (int i = 0; i < 10; ++i) {
        const int x = 2 + 11 * i;
        EXPECT_EQ(Shown(x, 18), VisDotsColor) << "silence: only the bar backgrounds";
        EXPECT_EQ(Shown(x + 9, 17), VisBackgroundColor);
    }
    // Full scale lights segments 0 to 15, from row 18 up to row 3.
    g_fft.fill(1.0f);
    Tick(1);
    EXPECT_EQ(Shown(2, 18), VisAnalyzerColors[0]);
    EXPECT_EQ(Shown(2, 18 - 15), VisAnalyzerColors[15]) << "16 segments";

    g_fft = {};
    Tick(2);
    // Unlike the own skin, which leaves one pixel per column, this graph shows bare background on
    // silence.
    EXPECT_EQ(Shown(0, 18), 0x101010) << "silence: no analyser column";
    // Column 112 is the last of the 113 and reads bin 448.
    g_fft[4 * 112] = 1.0f;
    Tick(2);
    EXPECT_EQ(Shown(112, 18 - 15), VisAnalyzerColors[15]);

    // The odd index is the right channel, so only its point moves: row 8 - 3 = 5 and colour 4 + 3
    // = 7. The left point at x 3 stays on the centre line.
    g_wave[2 * 10 + 1] = 32767;  // point 1 reads pair 10: right d = 3
    Tick(0);
    EXPECT_EQ(Shown(2, 8), VisOscilloscopeColors[4]) << "row 8 of a 19-pixel graph";
    EXPECT_EQ(Shown(62, 8), VisOscilloscopeColors[4]) << "the right channel starts at 62";
    EXPECT_EQ(Shown(62 + 1, 8 - 3), VisOscilloscopeColors[7]);
    EXPECT_EQ(Shown(2 + 1, 8), VisOscilloscopeColors[4]);
    EXPECT_EQ(Shown(62 + 49, 8), VisOscilloscopeColors[4]);
}

TEST_F(VisualEffects, LevelMetersFollowTheLevelsOnlyWithOwnSkins)
{
    const TImageList& meters = *eq->EQVisualEffectsVolLevelImageList;
    ASSERT_EQ(meters.Count(), 32);
    auto shows = [&](TPaintBox& meter, int frame) { return meter.Picture().Image() == meters.Frame(frame).Image(); };
    g_level = 128u << 16 | 128u;
    // The meters are drawn in modes 3 and 4 too, where the visual area shows no effect of the
    // sound.
    Tick(4);
    EXPECT_TRUE(shows(*eq->EQLeftVolLevelCanvas, 31));
    EXPECT_TRUE(shows(*eq->EQRightVolLevelCanvas, 31));
    g_level = 64u << 16 | 200u;  // right 64: frame 15; left past the range: 31
    Tick(3);
    EXPECT_TRUE(shows(*eq->EQLeftVolLevelCanvas, 31));
    EXPECT_TRUE(shows(*eq->EQRightVolLevelCanvas, 15));

    // A click on either meter switches both. While they are off they show frame 0, although the
    // level is still 64 and 200.
    Click(*eq->EQRightVolLevelCanvas);
    EXPECT_FALSE(LevelMetersEnabled);
    Tick(4);
    EXPECT_TRUE(shows(*eq->EQLeftVolLevelCanvas, 0));
    EXPECT_TRUE(shows(*eq->EQRightVolLevelCanvas, 0));
    Click(*eq->EQLeftVolLevelCanvas);
    EXPECT_TRUE(LevelMetersEnabled);

    UseWinampSkin();
    // Taken after the skin change, with the meters on and a level that isn't zero, so the tick has
    // something to draw if the skin allowed it.
    const QImage left = eq->EQLeftVolLevelCanvas->Picture().Image();
    Tick(4);
    EXPECT_EQ(eq->EQLeftVolLevelCanvas->Picture().Image(), left);
}

TEST_F(VisualEffects, TheCurveFollowsTheSliders)
{
    VisualEffectsMode = 4;
    for (int n = 0; n <= 10; ++n)
        SetSlider(n, 50);
    eq->DrawEQDiagramImage();
    // Slider position 50 lands halfway down the 37 rows, at 36 - 18 = 18, and position 100 at row
    // 0.
    const int H = box->Height() - 1;  // 36
    for (int x = EQDiagramFirstX; x <= EQDiagramFirstX + 9 * EQDiagramBandStep; ++x)
        ASSERT_EQ(Shown(x, H - 18), Red) << "a straight line at row 18, x " << x;
    EXPECT_NE(Shown(EQDiagramFirstX + 40, H - 19), Red);

    // Slider 0 is the pre-amplifier and sliders 1 to 10 are the bands, so band 4 sits three steps
    // from the first point. Band 6 lies beyond its neighbours and must stay on the centre row.
    SetSlider(4, 100);  // band 4 at the top: its point at row 0
    SetSlider(0, 0);    // the pre-amplifier line at the top, not turned over
    eq->DrawEQDiagramImage();
    EXPECT_EQ(Shown(EQDiagramFirstX + 3 * EQDiagramBandStep, 0), Red);
    EXPECT_NE(Shown(EQDiagramFirstX + 3 * EQDiagramBandStep, H - 18), Red);
    EXPECT_EQ(Shown(EQDiagramFirstX + 5 * EQDiagramBandStep, H - 18), Red);
    const TImage& line = *eq->EQDiagramPreAmpLine;
    for (int x : {1, 100})
        EXPECT_EQ(Shown(EQDiagramPreAmpLineX + x, 0), line.Picture().Canvas().Pixel(x, 0));
}

TEST_F(VisualEffects, ClicksStepThroughTheModesAndStartOnlyTheExternalOne)
{
    std::vector<std::string> commands;
    // A wrong sender is recorded under another text, so the comparison of the whole list catches
    // it.
    StartVisPluginCommand = [&](QObject* sender) { commands.push_back(sender == eq ? "start" : "start?"); };
    StopVisPluginCommand = [&](QObject* sender) { commands.push_back(sender == eq ? "stop" : "stop?"); };
    VisualEffectsMode = 4;
    std::vector<int> modes;
    for (int i = 0; i < 5; ++i) {
        Click(*box);
        modes.push_back(VisualEffectsMode);
    }
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 3, 4}));
    // Every click sends one command: the step into mode 3 starts the plug-in, and each other step
    // sends a stop, even when nothing was started.
    EXPECT_EQ(commands, (std::vector<std::string>{"stop", "stop", "stop", "start", "stop"}));

    VisualEffectsMode = 3;
    eq->DrawEQDiagramImage();
    // The whole area is searched, so the test doesn't depend on where the font puts the text.
    bool blue = false;
    for (int y = 0; y < box->Height(); ++y)
        for (int x = 0; x < box->Width(); ++x)
            blue = blue || Shown(x, y) == 0xFF0000;
    EXPECT_TRUE(blue) << "\"External Visuals\" in blue";
    g_fetches = 0;
    Tick(3);
    EXPECT_EQ(g_fetches, 0) << "no fetch while the plug-in runs";
}

TEST_F(VisualEffects, ADamagedModeDrawsNothingUntilTheNextClick)
{
    VisualEffectsMode = 4;
    eq->DrawEQDiagramImage();
    // A known picture to compare with; the loud spectrum set next would change it if mode 7 were
    // drawn as an effect.
    const QImage curve = box->Picture().Image();
    g_fft.fill(1.0f);
    Tick(7);
    eq->DrawEQDiagramImage();
    EXPECT_EQ(box->Picture().Image(), curve);
    EXPECT_EQ(g_fetches, 0);
    Click(*box);
    // Stepping on from 7 gives 0, not 8, so one click brings the mode back into range.
    EXPECT_EQ(VisualEffectsMode, 0);
}

TEST_F(VisualEffects, TheWinampDefaultSkinDrawsItsSmallGraphAndNoMeters)
{
    SkinName = "WinampDefault";
    DeckForm->SelectSkin();
    ASSERT_EQ(SkinKind, 1);
    ASSERT_EQ(box->Height(), 19);
    const QImage meter = eq->EQLeftVolLevelCanvas->Picture().Image();
    g_level = 128u << 16 | 128u;
    Tick(0);
    EXPECT_EQ(Shown(2, 8), VisOscilloscopeColors[4]);
    EXPECT_EQ(Shown(62, 8), VisOscilloscopeColors[4]);
    EXPECT_EQ(eq->EQLeftVolLevelCanvas->Picture().Image(), meter);

    VisualEffectsMode = 4;
    for (int n = 0; n <= 10; ++n)
        SetSlider(n, 50);
    eq->DrawEQDiagramImage();
    // The small graph has its points 12 pixels apart from x 2. Its last row is 18, so slider
    // position 50 gives row 9.
    for (int x = 2; x <= 2 + 9 * 12; ++x)
        ASSERT_EQ(Shown(x, 9), Red) << "a straight line at row 9, x " << x;
}

TEST_F(VisualEffects, TicksThatWouldDrawTheSamePictureRepaintNothing)
{
    eq->show();
    // Paint events reach only an exposed window; without this wait an empty paint log would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(eq));
    struct Case {
        const char* name;
        std::uint8_t mode;
        bool meters;
    };
    const Case cases[] = {
        {"curve, meters off", 4, false},
        {"analyser on silence", 2, true},
        {"oscilloscope on silence", 0, true},
        {"band bars on silence", 1, true},
    };
    for (const Case& c : cases) {
        LevelMetersEnabled = c.meters;
        Tick(c.mode);
        // Lets the repaint caused by the change of mode or meters arrive before the log starts.
        QTest::qWait(30);
        TPaintLog log(*eq);
        // Qt changes an image's cache key whenever the image is altered, so an equal key shows
        // that nothing was painted into it, not even the same pixels.
        const qint64 visual = eq->VisualBitmap.Image().cacheKey(), level = eq->LevelBitmap.Image().cacheKey();
        for (int i = 0; i < 5; ++i)
            Tick(c.mode);
        QTest::qWait(60);  // the window's own timer ticks too
        EXPECT_EQ(log.Total(), 0) << c.name;
        // Not even the off-screen pictures were drawn again.
        EXPECT_EQ(eq->VisualBitmap.Image().cacheKey(), visual) << c.name;
        EXPECT_EQ(eq->LevelBitmap.Image().cacheKey(), level) << c.name;
    }

    // A level that moves repaints the meters and nothing beneath or beside them.
    TPaintLog log(*eq);
    g_level = 64u << 16 | 100u;
    Tick(4);
    QTest::qWait(30);
    EXPECT_GE(log.Of(eq->EQLeftVolLevelCanvas), 1);
    EXPECT_GE(log.Of(eq->EQRightVolLevelCanvas), 1);
    // The total also covers the visual area, which must stay untouched although the mode has just
    // gone from 1 to 4.
    EXPECT_EQ(log.Total(), log.Of(eq->EQLeftVolLevelCanvas) + log.Of(eq->EQRightVolLevelCanvas));
}

TEST_F(VisualEffects, TheTimerRestsWhileNothingPlaysAndWakesForAChangeOrASong)
{
    eq->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(eq));
    LevelMetersEnabled = true;
    VisualEffectsMode = 1;
    PlayerState = psPlaying;  // as before any song was loaded
    // With no current line the playing state doesn't count as a song, so the timer may rest.
    CurrentPlaylistLine.clear();
    eq->Timer1->SetEnabled(true);
    // On silence the first tick that draws nothing rests the timer.
    QTRY_VERIFY_WITH_TIMEOUT(!eq->Timer1->Enabled(), 2000);

    // A click on the visual area shows the next mode at once and ticks again until it rests.
    const qint64 before = eq->VisualBitmap.Image().cacheKey();
    Click(*box);
    EXPECT_EQ(VisualEffectsMode, 2);
    EXPECT_NE(eq->VisualBitmap.Image().cacheKey(), before);
    EXPECT_TRUE(eq->Timer1->Enabled());
    QTRY_VERIFY_WITH_TIMEOUT(!eq->Timer1->Enabled(), 2000);

    // A level that moves while resting is found by the deck's display tick.
    g_level = 64u << 16 | 100u;
    // Called directly, so the wake-up doesn't wait for the deck's own timer.
    DeckForm->Timer1Timer(nullptr);
    EXPECT_TRUE(eq->Timer1->Enabled());
    // Silence again, so the level is no reason for the timer to run in the steps below.
    g_level = 0;

    // While a song plays an effect of the sound never rests, even on an unchanging picture;
    // the curve without meters does, and a click on the meters wakes it.
    PlayerState = psPlaying;
    CurrentPlaylistLine = MakePlaylistLine("/songs/a.mp3");
    QTest::qWait(200);
    EXPECT_TRUE(eq->Timer1->Enabled());
    // Both settings matter: during a song either an effect of the sound or the meters keep the
    // timer running.
    LevelMetersEnabled = false;
    VisualEffectsMode = 4;
    QTRY_VERIFY_WITH_TIMEOUT(!eq->Timer1->Enabled(), 2000);
    Click(*eq->EQLeftVolLevelCanvas);
    EXPECT_TRUE(LevelMetersEnabled);
    EXPECT_TRUE(eq->Timer1->Enabled());
    QTest::qWait(200);
    EXPECT_TRUE(eq->Timer1->Enabled());
    // The player state is global, so the pretended song is ended before the window is taken down.
    PlayerState = psStopped;
    CurrentPlaylistLine.clear();
}

// A song that starts, or resumes, while the timer rests wakes it at once: the deck's display
// tick, which would wake it too, is stopped.
TEST_F(VisualEffects, ASongStartedOrResumedWakesTheRestingTimerAtOnce)
{
    PlayListEditorForm->VisualPlayListListBox->AddItem(MakePlaylistLine(MakeWav(home, "Tone.wav", 3)));
    // The count is kept apart from the list box and has to match the one line added.
    TotalPlayListFiles = 1;
    PlayListEditorForm->VisualPlayListListBox->SetSelected(0, true);
    DeckForm->show();
    eq->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(DeckForm));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(eq));
    DeckForm->Timer1->SetEnabled(false);
    // Sends the click to the deck's window at the button's centre, so it takes the same path as a
    // real one instead of calling the handler.
    const auto click = [](const TImage& button) {
        QTest::mouseClick(DeckForm->windowHandle(), Qt::LeftButton, {},
                          button.mapTo(DeckForm, button.rect().center()));
    };
    LevelMetersEnabled = true;
    VisualEffectsMode = 1;  // band bars of the sound, which is silence here
    PlayerState = psStopped;
    eq->Timer1->SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(!eq->Timer1->Enabled(), 2000);

    click(*DeckForm->PlayButton);
    ASSERT_EQ(PlayerState, psPlaying);
    EXPECT_TRUE(eq->Timer1->Enabled()) << "started";

    // Pausing lets the timer rest again, which the check of resuming needs as its starting point.
    click(*DeckForm->PauseButton);
    ASSERT_EQ(PlayerState, psPaused);
    QTRY_VERIFY_WITH_TIMEOUT(!eq->Timer1->Enabled(), 2000);
    click(*DeckForm->PlayButton);
    ASSERT_EQ(PlayerState, psPlaying);
    EXPECT_TRUE(eq->Timer1->Enabled()) << "resumed";
    QTest::qWait(100);
    EXPECT_TRUE(eq->Timer1->Enabled()) << "an effect of the sound ticks while the song plays";
}
