// What a person sees: the visualisation window with the default plug-in drawing a playing
// tone, grabbed from the X display into build/screenshots/visualisation.png.
#include "plugins/SoniqueVisPluginRendering.h"

#include "plugins/SoniqueVisPlugin_API.h"

#include "../shell/deck/DeckFixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <thread>

namespace {

TEST_F(DeckWindow, TheDefaultPluginDrawsThePlayingSound)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Fill({MakeWav(home, "tone.wav", 5)});
    PlayListEditorForm->VisualPlayListListBox->SetSelected(0, true);
    DeckForm->PlayButtonClick(DeckForm->PlayButton);
    // The sink consumes the sound as a device would.
    std::atomic<bool> playing{true};
    std::thread device([&] {
        while (playing) {
            sink->Advance(441);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    TSoniqueVisPluginRenderingForm& form = *SoniqueVisPluginRenderingForm;
    form.SetBounds(20, 200, 360, 190);
    form.show();
    form.raise();
    QTest::qWait(1500);
    const QImage shot = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    playing = false;
    device.join();
    ASSERT_EQ(shot.size(), QSize(360, 190));
    std::filesystem::create_directories(QUORVEL_BUILD_DIR "/screenshots");
    EXPECT_TRUE(shot.save(QUORVEL_BUILD_DIR "/screenshots/visualisation.png"));

    // The picture area holds bars and the trace: more than a few lit pixels.
    const QRect picture = form.PaintBox1->geometry();
    int lit = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
        for (int x = picture.left(); x <= picture.right(); ++x)
            lit += (shot.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, picture.width() * 2);
}

}  // namespace
