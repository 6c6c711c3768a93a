// What a person sees: every page of the preferences dialog grabbed from the X display, with its
// controls drawn and the links in blue.
#include "app/ProgramBody.h"
#include "audio/BASSApi.h"
#include "platform/audiolib/ManualSink.h"
#include "preferences/PreferencesDialog.h"
#include "shell/Deck.h"

#include "TempDir.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// How many pixels of the rectangle differ from its first pixel.
int Varied(const QImage& image, const QRect& rect)
{
    // The top-left pixel stands for the background, so a rectangle painted in one flat colour
    // gives 0 and each drawn glyph or frame raises the count.
    int count = 0;
    const QRgb first = image.pixel(rect.topLeft());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) != first;
    return count;
}

// Returns at the first clearly blue pixel. White and light grey fail on the red and green limits,
// and black fails on the blue one.
bool HasBlue(const QImage& image, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                return true;
        }
    return false;
}

TEST(PreferencesScreenshot, EveryPageShowsItsControls)
{
    // The pictures come from a real screen, so the test stops here on a platform without one, such
    // as offscreen.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TempDir home;
    ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
    ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
    // The home directory is furnished before the forms are created, so that they find the
    // program's own skins and plug-ins below it.
    std::filesystem::create_directory_symlink(QUORVEL_PROGRAM_DIR "/skins", home.file("skins"));
    std::filesystem::create_directory_symlink(QUORVEL_PROGRAM_DIR "/VisPlugins", home.file("VisPlugins"));
    std::filesystem::copy(QUORVEL_PROGRAM_DIR "/What's New.txt", home.file("What's New.txt"));
    RegisterBASSApi();
    audiolib::InstallOutputSink(std::make_shared<audiolib::TManualSink>());
    CreateAllForms();
    DeckForm->InitializePlayer();
    TPreferencesDialogForm& dialog = *PreferencesDialogForm;
    dialog.show();
    // The grab reads the screen, so the window has to be mapped and exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    std::filesystem::create_directories(QUORVEL_BUILD_DIR "/screenshots");
    for (int i = 0; i < dialog.PageControl1->PageCount(); ++i) {
        TTabSheet* page = dialog.PageControl1->Page(i);
        dialog.PageControl1->SetActivePage(page);
        // Grabbing copies the pixels on the screen, including those of a window lying over the
        // dialog.
        dialog.raise();
        // Runs the event loop so that the newly chosen page gets painted before the grab.
        QTest::qWait(200);
        const QImage shot = dialog.screen()->grabWindow(dialog.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // With this exact size one widget coordinate is one picture pixel, which the rectangles
        // below rely on.
        ASSERT_EQ(shot.size(), QSize(451, 338));
        EXPECT_TRUE(shot.save(QString(QUORVEL_BUILD_DIR "/screenshots/preferences-%1.png").arg(i + 1)));
        const QRect sheet(page->mapTo(&dialog, QPoint(0, 0)), page->size());
        EXPECT_GT(Varied(shot, sheet), 2000) << page->Caption() << ": the page's controls are drawn";
        const QRect link(dialog.HomePageLabel->mapTo(&dialog, QPoint(0, 0)), dialog.HomePageLabel->size());
        EXPECT_TRUE(HasBlue(shot, link)) << page->Caption();
    }
    // The forms go while the temporary home still exists; it is destroyed at the end of the scope.
    FreeAllForms();
    ::unsetenv("QUORVEL_HOME");
}

} // namespace
