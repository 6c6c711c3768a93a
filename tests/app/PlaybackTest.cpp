// The whole player in one process: start-up with the real back-end on SDL's dummy output, a
// playlist entry played, and the settings written on close.
#include "app/ProgramBody.h"
#include "audio/BASSApi.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "playlist/PlayListEditor.h"
#include "shell/Deck.h"

#include "../audio/backend/SoundFixtures.h"
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <filesystem>

TEST(Player, PlaysAPlaylistEntryAndWritesItsSettingsOnClose)
{
    TempDir home;
    ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
    LinkProgramFolders(home);
    ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
    const std::string song = MakeWav(home, "abba - waterloo.wav", 3.0);
    ASSERT_TRUE(WriteTextLines(ChangeFileExt(ProgramExeName(), ".pls"), {MakePlaylistLine(song)}));

    RegisterBASSApi();
    CreateAllForms();
    DeckForm->InitializePlayer();
    ASSERT_EQ(TotalPlayListFiles, 1);

    // A double click of the middle button plays nothing; the left button's does.
    TListBox* list = PlayListEditorForm->VisualPlayListListBox;
    const QPoint entry = list->visualItemRect(list->item(0)).center();
    QTest::mouseDClick(list->viewport(), Qt::MiddleButton, {}, entry);
    QTest::mouseRelease(list->viewport(), Qt::MiddleButton, {}, entry);
    EXPECT_EQ(SongFileType, sftNone);
    EXPECT_FALSE(list->Selected(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(SongFileType, sftStream);
    EXPECT_EQ(DeckForm->PlayerStatusText, "Playing");
    EXPECT_EQ(DeckForm->ArtistMarquee.Text, "Abba");

    // The dummy device consumes the sound in real time.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        AudioUpdatePosition();
        if (SongCurrentSeconds >= 1)
            break;
    }
    EXPECT_GE(SongCurrentSeconds, 1);
    EXPECT_EQ(SongTotalSeconds, 3);

    DeckForm->move(150, 160);
    DeckForm->CloseWindowButtonClick(DeckForm);
    FreeAllForms();
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(ChangeFileExt(ProgramExeName(), ".ini"), lines), TextReadResult::Ok);
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[7], "150");
    ::unsetenv("QUORVEL_HOME");
}
