/*
 * Checks the open, save and folder dialogs, the conversion of filter lists to Qt's form, and the
 * dropping of files onto a widget. The dialog tests replace the dialog service with a scripted one
 * that records each request and gives a preset answer, so they run without a user. The drop test
 * sends drag and drop events straight to the widget and compares the paths its callback receives.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDrop.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Answers every dialog with the files it was given, or cancels.
struct ScriptedDialogs : TDialogService {
    std::vector<TFileDialogRequest> requests;
    std::vector<std::string> answer;
    bool Execute(const TFileDialogRequest& request, std::vector<std::string>& files) override
    {
        requests.push_back(request);
        // The list is overwritten even on a cancel, which an empty answer stands for, so a dialog
        // has to keep its own state when this returns false.
        files = answer;
        return !answer.empty();
    }
};

// The service is registered by pointer to a member of the fixture, so TearDown must withdraw it
// before the fixture is destroyed.
struct DialogsTest : testing::Test {
    ScriptedDialogs dialogs;
    void SetUp() override { SetDialogService(&dialogs); }
    void TearDown() override { SetDialogService(nullptr); }
};

} // namespace

TEST_F(DialogsTest, OpenDialogPassesItsSettingsAndReturnsTheChosenFiles)
{
    TOpenDialog dialog;
    dialog.Title = "Open Songs";
    dialog.Filter = "MP3 Files|*.mp3|All Files|*.*";
    dialog.FilterIndex = 2;
    dialog.InitialDir = "/music";
    dialog.MultiSelect = true;
    dialogs.answer = {"/music/a.mp3", "/music/b.mp3"};
    ASSERT_TRUE(dialog.Execute());
    // FileName takes the first chosen file, while Files holds the whole selection.
    EXPECT_EQ(dialog.FileName, "/music/a.mp3");
    EXPECT_EQ(dialog.Files.size(), 2u);
    const TFileDialogRequest& r = dialogs.requests.at(0);
    EXPECT_EQ(r.Kind, TFileDialogRequest::dkOpen);
    EXPECT_EQ(r.Title, "Open Songs");
    EXPECT_EQ(r.FilterIndex, 2);
    EXPECT_TRUE(r.MultiSelect);
}

TEST_F(DialogsTest, CancelLeavesTheDialogAsItWas)
{
    TSaveDialog dialog;
    dialog.FileName = "/music/list.pls";
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/music/list.pls");
    EXPECT_EQ(dialogs.requests.at(0).Kind, TFileDialogRequest::dkSave);

    std::string folder = "/music";
    EXPECT_FALSE(SelectDirectory("Add Folder", "", folder));
    EXPECT_EQ(folder, "/music");
    dialogs.answer = {"/music/rock"};
    EXPECT_TRUE(SelectDirectory("Add Folder", "", folder));
    EXPECT_EQ(folder, "/music/rock");
    // The folder passed in doubles as the starting directory. Request 0 was the save dialog, so 1
    // is the cancelled folder selection, made while folder was still "/music".
    EXPECT_EQ(dialogs.requests.at(1).InitialDir, "/music");
}

TEST(Dialogs, FilterListsBecomeQtFilters)
{
    // Names and patterns alternate between the bars. Semicolons within a pattern list become
    // spaces, pairs are joined by ";;", and "*.*" becomes "*", as does a pattern that is absent.
    EXPECT_EQ(QtFilterText("Songs|*.mp3;*.ogg|All|*.*"), "Songs (*.mp3 *.ogg);;All (*.*)");
    EXPECT_EQ(QtFilterText(""), "");
    EXPECT_EQ(QtFilterText("Playlists"), "Playlists (*)");
}

TEST(FileDrop, OnlyLocalFilesAreDropped)
{
    QWidget target;
    std::vector<std::vector<std::string>> drops;
    DragAcceptFiles(&target, [&](const std::vector<std::string>& files) { drops.push_back(files); });
    EXPECT_TRUE(target.acceptDrops());

    target.show();
    // A drag enters, is accepted or refused, and drops.
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        // The drop is sent even if the enter was refused, so the remote-only case also proves that
        // such a drop never reaches the callback.
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
        return enter.isAccepted();
    };
    // One local file is enough for the drag to be accepted. The remote URL is then left out, so
    // three of the four arrive.
    EXPECT_TRUE(drop({QUrl::fromLocalFile("/music/a b.mp3"), QUrl("http://example.org/c.mp3"),
                      QUrl("file:///music/%C3%A9.ogg"), QUrl("file:///music/Caf%E9.mp3")}));
    EXPECT_FALSE(drop({QUrl("https://example.org/only-remote.mp3")}));
    ASSERT_EQ(drops.size(), 1u);
    // A Latin-1 name keeps its bytes.
    EXPECT_EQ(drops[0], (std::vector<std::string>{"/music/a b.mp3", "/music/\xC3\xA9.ogg", "/music/Caf\xE9.mp3"}));
}
