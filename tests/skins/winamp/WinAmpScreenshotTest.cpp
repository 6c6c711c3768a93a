// What a person sees: the deck and the equalizer in the generated Winamp 2.x skin, grabbed
// from the X display and checked against pixels of the skin's bitmaps.
#include "DeckFixture.h"

#include "equalizer/EqualizerSkinned.h"
#include "skins/SkinUnit.h"

#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <map>

namespace {

// The bitmap's pixel, as the screen shows it.
QRgb SheetPixel(const std::string& file, int x, int y)
{
    static std::map<std::string, QImage> sheets;
    QImage& sheet = sheets[file];
    if (sheet.isNull())
        sheet = QImage(QString::fromStdString(DefaultWinampSkinFolder + "/" + file));
    return sheet.pixel(x, y) | 0xFF000000;
}

QImage Grab(QWidget& window, const std::string& name)
{
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    std::filesystem::create_directories(QUORVEL_BUILD_DIR "/screenshots");
    EXPECT_TRUE(shot.save(QString::fromStdString(QUORVEL_BUILD_DIR "/screenshots/" + name)));
    return shot;
}

struct Spot {
    int X, Y; // on the window
    const char* File;
    int SX, SY; // in the bitmap
};

void ExpectSpots(const QImage& shot, std::initializer_list<Spot> spots)
{
    for (const Spot& s : spots)
        EXPECT_EQ(shot.pixel(s.X, s.Y), SheetPixel(s.File, s.SX, s.SY)) << s.File << " at " << s.X << "," << s.Y;
}

} // namespace

TEST_F(DeckWindow, TheDeckOnScreenShowsTheWinampSkin)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    SkinName = "WinampDefault";
    DeckForm->SelectSkin();
    DeckForm->SetControlsToNewPositions();
    ASSERT_EQ(SkinKind, 1);
    EXPECT_EQ(SkinName, "WinampDefault");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(DeckForm));
    DeckForm->move(20, 20);
    EqualizerFormSkinned->move(20, 200);
    PlayListEditorForm->move(400, 20);
    DeckForm->raise();
    QTest::qWait(1000); // two ticks of the first timer

    const QImage deck = Grab(*DeckForm, "winamp-deck.png");
    ASSERT_EQ(deck.size(), QSize(275, 116));
    const int title = DeckForm->Active() ? 0 : 15;
    ExpectSpots(deck, {
                          {5, 110, "main.bmp", 5, 110},                       // background
                          {150, 7, "titlebar.bmp", 27 + 150, title + 7},      // title bar
                          {268, 7, "titlebar.bmp", 18 + 4, 4},                // close button
                          {39 + 11, 88 + 9, "cbuttons.bmp", 23 + 11, 9},      // play
                          {137 + 10, 90 + 8, "cbuttons.bmp", 115 + 10, 8},    // eject
                          {210 + 14, 90 + 7, "shufrep.bmp", 14, 7},           // repeat off
                          {219 + 11, 58 + 6, "shufrep.bmp", 11, 73 + 6},      // equalizer on: its window is shown
                          {242 + 11, 58 + 6, "shufrep.bmp", 23 + 11, 73 + 6}, // playlist on
                          {16 + 100, 72 + 5, "posbar.bmp", 100, 5},           // empty position bar
                          {72, 29, "main.bmp", 72, 29},                       // the time's colon
                          {73, 35, "main.bmp", 73, 35},
                      });
    // The colon's two dots are lit, the space between them is not.
    const auto brightness = [&](int x, int y) {
        const QRgb c = deck.pixel(x, y);
        return qRed(c) + qGreen(c) + qBlue(c);
    };
    EXPECT_GT(brightness(72, 29), 3 * 0x60);
    EXPECT_GT(brightness(73, 35), 3 * 0x60);
    EXPECT_LT(brightness(72, 32), 3 * 0x30);

    const QImage eq = Grab(*EqualizerFormSkinned, "winamp-equalizer.png");
    ASSERT_EQ(eq.size(), QSize(275, 116));
    const int eqTitle = EqualizerFormSkinned->Active() ? 134 : 149;
    const int on = EQOnButtonState == 2 ? 69 : 10;
    ExpectSpots(eq, {
                        {5, 110, "eqmain.bmp", 5, 110},
                        {150, 7, "eqmain.bmp", 150, eqTitle + 7},
                        {14 + 12, 18 + 6, "eqmain.bmp", on + 12, 119 + 6},
                        {217 + 22, 18 + 6, "eqmain.bmp", 224 + 22, 164 + 6}, // presets
                    });

    const QImage playlist = Grab(*PlayListEditorForm, "winamp-playlist.png");
    ExpectSpots(playlist, {
                              {5, playlist.height() - 5, "pledit.bmp", 5, 72 + 38 - 5}, // bottom-left corner
                          });
}

// Debian's skin has no knob rows in volume.bmp and balance.bmp: the knobs show nothing, and the
// slider track beneath shows through where they stand.
TEST_F(DeckWindow, KnobsASkinDoesNotHoldShowTheTrackBeneath)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    SkinsFolder = "/usr/share/audacious/Skins";
    SkinName = "Debian";
    ASSERT_TRUE(std::filesystem::is_directory(SkinsFolder + "/" + SkinName)) << "(package audacious-plugins-data)";
    DeckForm->SelectSkin();
    DeckForm->SetControlsToNewPositions();
    ASSERT_EQ(SkinName, "Debian");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(DeckForm));
    DeckForm->move(20, 20);
    DeckForm->raise();
    QTest::qWait(500);

    const QImage deck = Grab(*DeckForm, "winamp-debian-deck.png");
    for (const auto& [knob, track] : {std::pair{DeckForm->VolumeButton, DeckForm->VolumeImage},
                                      std::pair{DeckForm->BalanceButton, DeckForm->BalanceImage}}) {
        SCOPED_TRACE(knob->objectName().toStdString());
        ASSERT_TRUE(knob->Visible());
        EXPECT_TRUE(knob->Picture().Empty());
        const QImage beneath = track->Picture().Image();
        const QRect area = knob->geometry();
        ASSERT_TRUE(track->geometry().contains(area));
        for (const QPoint p : {area.topLeft(), area.center(), area.bottomRight()})
            EXPECT_EQ(deck.pixel(p), beneath.pixel(p - track->pos()) | 0xFF000000) << p.x() << "," << p.y();
    }
}
