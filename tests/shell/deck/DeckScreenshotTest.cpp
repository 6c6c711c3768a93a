// What a person sees: the deck after start-up with the default skin, grabbed from the X
// display and checked against pixels of the skin's sheets.
#include "DeckFixture.h"

#include "skins/SkinUnit.h"

#include <QGuiApplication>
#include <QScreen>

#include <map>

namespace {

// The sheet's pixel, as the screen shows it.
QRgb SheetPixel(const std::string& file, int x, int y)
{
    static std::map<std::string, QImage> sheets;
    QImage& sheet = sheets[file];
    if (sheet.isNull())
        sheet = QImage(QString::fromStdString(DefaultSkinFolder + "/" + file));
    return sheet.pixel(x, y) | 0xFF000000;
}

} // namespace

TEST_F(DeckWindow, TheDeckOnScreenShowsTheDefaultSkin)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    DeckForm->move(20, 20);
    DeckForm->raise();
    QTest::qWait(1000); // two ticks of the first timer: marquees and time drawn
    const QImage shot =
        DeckForm->screen()->grabWindow(DeckForm->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(300, 130));
    std::filesystem::create_directories(QUORVEL_BUILD_DIR "/screenshots");
    EXPECT_TRUE(shot.save(QUORVEL_BUILD_DIR "/screenshots/deck.png"));

    struct Spot {
        int X, Y; // on the deck
        const char* File;
        int SX, SY; // in the sheet
    };
    const Spot spots[] = {
        {8, 118, "DeckMain.bmp", 8, 118},                                    // background
        {150, 7, "DeckMain.bmp", 150, (DeckForm->Active() ? 131 : 147) + 7}, // title bar
        {7, 7, "DeckMain.bmp", 4, 163 + 4},                                  // main menu button
        {292, 7, "DeckMain.bmp", 36 + 4, 163 + 4},                           // close button
        {88 + 15, 108 + 10, "PlayButtons.bmp", 30 + 15, 10},
        {150 + 15, 108 + 10, "PlayButtons.bmp", 90 + 15, 10},
        {27, 15 + 8, "ShuffleRepeat.bmp", 27, 8},  // repeat off
        {5, 47 + 8, "EQPLButtons.bmp", 5, 32 + 8}, // equalizer on: the window is shown
        {60, 80, "MP3MODCD.bmp", 2, 8},
        {58 + 100, 89 + 7, "PositionBar.bmp", 100, 7}, // empty position bar
    };
    for (const Spot& s : spots)
        EXPECT_EQ(shot.pixel(s.X, s.Y), SheetPixel(s.File, s.SX, s.SY)) << s.File << " at " << s.X << "," << s.Y;
    // The toggle-window button has no picture: the title bar shows through it.
    const TImage& bar = *DeckForm->TitleBarImage;
    const QRect toggle = DeckForm->ToggleWindowButton->geometry();
    for (const QPoint p : {toggle.topLeft(), toggle.center(), toggle.bottomRight()})
        EXPECT_EQ(shot.pixel(p), bar.Picture().Image().pixel(p - bar.pos()) | 0xFF000000) << p.x() << "," << p.y();
}
