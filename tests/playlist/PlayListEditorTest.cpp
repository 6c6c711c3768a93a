// The playlist editor on the real windows with the generated default skin.
#include "app/ProgramBody.h"
#include "playlist/PlayListEditor.h"
#include "platform/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"
#include "skins/SkinnedWindows.h"
#include "tags/dialog/TAGDialog.h"
#include "cdinfo/dialogs/FreeDBInterface.h"
#include "cdinfo/dialogs/freedbMatchesDialog.h"
#include "cdinfo/dialogs/freedbSubmitToServer.h"

#include "../cdinfo/FakeDrive.h"
#include "LoopbackServer.h"
#include "MessageRecorder.h"
#include "TempDir.h"
#include "WhenShown.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>

namespace {

// Answers the dialogs in order with the files given; an empty answer cancels.
struct ScriptedDialogs : TDialogService {
    // Requests pile up over the whole test and are never cleared, cancelled ones included, so
    // at(1) is the second dialog of the test even when answers was set anew in between.
    std::vector<TFileDialogRequest> requests;
    // One inner vector per dialog, not per file: {{a, b}} answers a single dialog with two files,
    // {{a}, {b}} would answer two dialogs with one file each.
    std::vector<std::vector<std::string>> answers;
    // Records the request first, so a test can look at a dialog it cancelled. With no answer
    // queued the result is an empty file list and false, which is why a test that clicks without
    // setting answers sees a cancelled dialog.
    bool Execute(const TFileDialogRequest& request, std::vector<std::string>& files) override
    {
        requests.push_back(request);
        files = answers.empty() ? std::vector<std::string>{} : answers.front();
        // An answer is used up by the dialog it served; the next dialog takes the following one or
        // is cancelled. The check keeps erase away from an empty vector.
        if (!answers.empty())
            answers.erase(answers.begin());
        return !files.empty();
    }
};

// An MPEG file of a few bytes with an ID3v1 tag.
std::string TaggedMp3(const TempDir& dir, const std::string& name, const std::string& title, const std::string& artist)
{
    // ID3v1 fields have a fixed width, so a short text is filled up with zero bytes and a longer
    // one is cut to the size.
    auto field = [](std::string text, std::size_t size) {
        text.resize(size, '\0');
        return text;
    };
    // The tag must be the last 128 bytes of the file, as that is where ID3v1 readers look: 3 for
    // "TAG", 30 each for title, artist and album, 4 for the year, 30 for the comment and 1 for the
    // genre. With the 64 bytes ahead of it the file has 192.
    return dir.write(name, std::string(64, '\xFF') + "TAG" + field(title, 30) + field(artist, 30) + field("", 30) + "1999" +
                               field("", 30) + "\x11");
}

// Runs the real program once per test in a temporary home folder. SetUp opens the forms, TearDown
// closes them, and a test may do both in between to play a second run on the same files. Tests
// work the controls through the mouse helpers below and read the result from the list box, the
// text window and the program's global counters.
class PlayListEditorTest : public testing::Test {
protected:
    // The order matters: the environment names the folders and the dialog service stands ready
    // before Start creates the forms that use them.
    void SetUp() override
    {
        ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
        ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
        LinkProgramFolders(home);
        SetDialogService(&dialogs);
        Start();
    }
    // Stop comes first because closing the forms still writes the playlist and the settings; the
    // home folder variable must hold until that is done. The service is taken back because it
    // points at a member of this fixture, which is destroyed after the test.
    void TearDown() override
    {
        Stop();
        SetDialogService(nullptr);
        ::unsetenv("QUORVEL_HOME");
    }
    // Opens the program on whatever files the home folder holds, so calling it again after Stop is
    // a second run. The window height leaves the list 150 pixels, which are ten rows of 15, after
    // 58 for the other parts of the window.
    void Start()
    {
        CreateAllForms();
        // The message is announced before the call that raises it, since InitializePlayer finds no
        // audio API here and reports that in a box.
        Messages().Expect("Audio API Message", "Error Loading Audio API");
        DeckForm->InitializePlayer();
        // The index is a global that outlives a test, and some tests leave 7 or -1 in it, so it is
        // set back at each start.
        CurrentSongIndex = 0;
        // Both pointers are fetched anew because the forms of an earlier run are gone after Stop.
        editor = PlayListEditorForm;
        list = editor->VisualPlayListListBox;
        // Room for ten entries.
        editor->SetBounds(editor->Left(), editor->Top(), 300, 20 + 150 + 38);
    }
    // Leaves editor and list dangling. A test that calls it must call Start again before it ends,
    // or TearDown would close forms that no longer exist.
    void Stop() { FreeAllForms(); }

    // Replaces the list by made-up entries whose files need not exist. Entry 2 comes from
    // "/m/artist2 - title2.mp3" and reads back as the artist "Artist2", with a capital, which is
    // what the tests compare. The current index is left as it was.
    void Fill(int count)
    {
        list->Clear();
        for (int i = 0; i < count; ++i)
            list->AddItem(MakePlaylistLine("/m/artist" + std::to_string(i) + " - title" + std::to_string(i) + ".mp3"));
        // The number of entries is a global kept beside the list box; filling the box directly
        // does not go through the commands that update it, so it is set by hand.
        TotalPlayListFiles = count;
        QApplication::processEvents();  // the list lays out its entries
    }
    // Names the entries by their artist, which makes an order easy to compare: after Fill the
    // number in the name is the place the entry started from.
    std::vector<std::string> Artists() const
    {
        std::vector<std::string> artists;
        for (const std::string& line : list->Items())
            artists.push_back(GetSongArtist(line));
        return artists;
    }
    // Ascending by construction, so expected values have to be listed in ascending order too.
    std::vector<int> SelectedIndexes() const
    {
        std::vector<int> selected;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Selected(i))
                selected.push_back(i);
        return selected;
    }
    // A left click on a control of the playlist window.
    void Click(const TControl& control)
    {
        QTest::mouseClick(const_cast<TControl*>(&control), Qt::LeftButton, {}, QPoint(control.Width() / 2, control.Height() / 2));
    }
    // The pointer moving over a control with no button held.
    static void Hover(TControl& control)
    {
        // The event is built by hand and sent straight to the control, so it arrives with no
        // button held wherever the real pointer is. The point (4, 4) is in the control's own
        // coordinates.
        QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), QPointF(4, 4), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &move);
    }
    // A mouse event with the left button at a point of a control.
    static void Mouse(TControl& control, QEvent::Type type, int x, int y)
    {
        // Qt wants the button that caused the event and the buttons held after it as two values. A
        // press gives left and left, a move none and left, a release left and none; handlers that
        // ask which buttons are down during a drag depend on this.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, y), QPointF(x, y), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        // The event goes to the control without any hit test, so the point may lie outside it, as
        // it does for a control that holds the mouse during a drag. The tests use this for
        // positions like -50 or height + 50.
        QApplication::sendEvent(&control, &event);
    }
    TControl& Control(const std::string& name) { return SkinComponent<TControl>(swPlaylist, name); }
    // In coordinates of the list's viewport, so the mouse events that use it must go to the
    // viewport and not to the list. The entries must be laid out already, which Fill ensures by
    // running the event loop.
    QPoint EntryCentre(int index) const { return list->visualItemRect(list->item(index)).center(); }
    // What the text drawer puts in the text window.
    QImage Rendered(const std::string& text) const
    {
        // The box gets the size of the text window, since the two pictures are compared whole and
        // a different size would already make them unequal.
        TPaintBox box(nullptr);
        box.SetBounds(0, 0, editor->PLTextWindow->Width(), editor->PLTextWindow->Height());
        // The text is drawn by the program's own routine with the font list loaded from the
        // current skin. A comparison therefore tells which text is shown, and holds for any skin,
        // but it does not test how the letters look.
        DrawBitmapText(text, 18, 0, 0, *DeckForm->FontSmallImageList, box);
        return box.Picture().Image();
    }
    bool TextWindowShows(const std::string& text) const
    {
        return editor->PLTextWindow->Picture().Image() == Rendered(text);
    }
    // A static call, so it works between Stop and Start, when there is no form to ask.
    std::string PlaylistFile() const { return TDeckForm::PlaylistFileName(); }

    // A new folder for each test, as the fixture object is made anew; the playlist and settings of
    // one test are not seen by the next.
    TempDir home;
    ScriptedDialogs dialogs;
    // Owned by the program, not by the fixture: set by Start and invalid after Stop. The same
    // holds for the list.
    TPlayListEditorForm* editor = nullptr;
    TListBox* list = nullptr;
};

} // namespace

TEST_F(PlayListEditorTest, TogglesShowOnePanelAndMenuButtonsRunTheirCommands)
{
    Fill(4);
    Click(*editor->ToggleMenuButtons[1]);
    EXPECT_TRUE(editor->PLMenuPanels[1]->Visible());
    Click(*editor->ToggleMenuButtons[2]);
    // Opening the third panel must have closed the second one: of the five, the panel with index 2
    // alone may be visible.
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(editor->PLMenuPanels[m]->Visible(), m == 2) << m;

    // Select All, Select Inverse, Select Zero; each click closes the panels.
    Click(Control("PLMenu3Button3"));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(editor->PLMenuPanels[2]->Visible());
    EXPECT_TRUE(TextWindowShows("Total Files:4"));
    // Taking entry 1 out of the full selection leaves 0, 2 and 3, so the inverse is entry 1 alone.
    list->SetSelected(1, false);
    Click(Control("PLMenu3Button1"));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{1}));
    Click(Control("PLMenu3Button2"));
    EXPECT_TRUE(SelectedIndexes().empty());

    // Each box is announced on its own just before the click that raises it.
    Messages().Expect("Message", "Not Implemented Yet");
    Click(Control("PLMenu1Button1"));
    Messages().Expect("Message", "Not Implemented Yet");
    Click(Control("PLMenu2Button4"));

    // A press elsewhere closes an open panel.
    Click(*editor->ToggleMenuButtons[0]);
    // Press and release are sent apart from Click because they go to the list's viewport, not to a
    // control of the skin.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(editor->PLMenuPanels[0]->Visible());
}

// What lies at each row of an open panel's button column, found by position in the window.
TEST_F(PlayListEditorTest, EachPanelShowsItsButtonsTopToBottomWithBothSkinKinds)
{
    // Names from top to bottom as they lie in the window. The number in a name is not the
    // position: in the second panel PLMenu2Button4 is on top, with Button1 to Button3 below it.
    const std::vector<std::vector<std::string>> panels = {
        {"PLMenu1Button1", "PLMenu1Button2", "PLMenu1Button3"},
        {"PLMenu2Button4", "PLMenu2Button1", "PLMenu2Button2", "PLMenu2Button3"},
        {"PLMenu3Button1", "PLMenu3Button2", "PLMenu3Button3"},
        {"PLMenu4Button1", "PLMenu4Button2", "PLMenu4Button3"},
        {"PLMenu5Button1", "PLMenu5Button2", "PLMenu5Button3"},
    };
    for (const char* skin : {"Default", "WinampDefault"}) {
        SkinName = skin;
        DeckForm->SelectSkin();
        // Stops here if SelectSkin leaves another name behind, as the measurements below would
        // then belong to a different skin.
        ASSERT_EQ(SkinName, skin);
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(std::string(skin) + " panel " + std::to_string(m + 1));
            // Opening a panel closes the one before it, so no earlier panel can cover the point
            // that is probed below.
            Click(*editor->ToggleMenuButtons[m]);
            const TPanel& panel = *editor->PLMenuPanels[m];
            ASSERT_TRUE(panel.isVisible());
            const QPoint origin = panel.mapTo(editor, QPoint(0, 0));
            const int x = origin.x() + panel.Width() - 3;  // in the button column
            int y = origin.y();
            for (const std::string& name : panels[m]) {
                const TControl& button = Control(name);
                // childAt returns the topmost visible widget at the point. A button that is
                // hidden, covered by another or placed elsewhere fails here, although its own
                // geometry might look right.
                EXPECT_EQ(editor->childAt(x, y + button.Height() / 2), &button) << name;
                EXPECT_EQ(button.mapTo(editor, QPoint(0, 0)).y(), y) << name << " right below the one above";
                // The next button is expected directly below, so y runs down by the heights: with
                // three buttons of 18 pixels the tops would be at 0, 18 and 36 below the panel's
                // top, and y would end at 54, the height the panel must have.
                y += button.Height();
            }
            EXPECT_EQ(y, origin.y() + panel.Height()) << "the buttons fill their panel";
        }
        // Ties the place to the meaning: the button found on top of the second panel must also
        // announce itself under its own caption.
        Click(*editor->ToggleMenuButtons[1]);
        Hover(Control("PLMenu2Button4"));
        EXPECT_TRUE(TextWindowShows("Miscellaneous"));
    }
}

TEST_F(PlayListEditorTest, MenuButtonFramesAndCaptions)
{
    Click(*editor->ToggleMenuButtons[1]);
    TImage& button = SkinComponent<TImage>(swPlaylist, "PLMenu2Button3");
    const TImageList& frames = *editor->PLMenuButtonsImageList;
    // Pressed without being released, so that the pressed picture can be looked at before the
    // release puts the normal one back.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(button.Picture().Image(), frames.Frame(11).Image());
    // The release also runs the button's command. It meets an empty list, since the home folder is
    // new and the test adds no entries.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(button.Picture().Image(), frames.Frame(10).Image());
    Hover(button);
    EXPECT_TRUE(TextWindowShows("Remove Files"));
    Hover(*editor->ToggleMenuButtons[4]);
    EXPECT_TRUE(TextWindowShows("PlayList Tools"));
}

TEST_F(PlayListEditorTest, RemovingKeepsTheCurrentEntry)
{
    Fill(6);
    // Entries 0 and 3 go, and 3 is the current one. One removed entry lies before it, so the index
    // becomes 3 - 1 = 2, where Artist4 now stands.
    CurrentSongIndex = 3;
    list->SetSelected(0, true);
    list->SetSelected(3, true);
    Click(Control("PLMenu2Button3"));  // Remove Files
    EXPECT_EQ(Artists(), (std::vector<std::string>{"Artist1", "Artist2", "Artist4", "Artist5"}));
    EXPECT_EQ(CurrentSongIndex, 2);  // the entry that moved into the removed one's place
    EXPECT_EQ(TotalPlayListFiles, 4);

    // The four entries left are 1, 2, 4 and 5, so indexes 1 and 3 are Artist2 and Artist5. Crop
    // keeps these; of the removed ones the first lies before the current index 2, which becomes 1,
    // and the current entry itself is gone, so Artist5 follows it.
    list->SetSelected(1, true);
    list->SetSelected(3, true);
    Click(Control("PLMenu2Button2"));  // Crop Files
    EXPECT_EQ(Artists(), (std::vector<std::string>{"Artist2", "Artist5"}));
    EXPECT_EQ(CurrentSongIndex, 1);

    // Crop keeps the selected entries, so without a selection it keeps none and the list is
    // emptied.
    editor->SelectNoneItems(*list);
    Click(Control("PLMenu2Button2"));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(TotalPlayListFiles, 0);
    EXPECT_TRUE(TextWindowShows("Total Files:0"));

    Fill(2);
    // An index beyond the two entries, so that any change by the command would show. New PlayList
    // empties the list and leaves the index alone.
    CurrentSongIndex = 7;
    Click(Control("PLMenu5Button1"));  // New PlayList
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(CurrentSongIndex, 7);
}

TEST_F(PlayListEditorTest, SortAndDisplayMenus)
{
    list->Clear();
    // Chosen so that the orders differ: by artist A, B, C and by title x, y, z, which is C, B, A.
    // Neither is the order in which they are added.
    for (const char* path : {"/m/b - y.mp3", "/m/c - x.ogg", "/m/a - z.mp3"})
        list->AddItem(MakePlaylistLine(path));
    TotalPlayListFiles = 3;
    list->SetSelected(1, true);
    Click(Control("PLMenu4Button1"));
    EXPECT_TRUE(editor->PLMenu4Button1PopupMenu->isVisible());
    // The pop-up opens above the toggle of the fourth menu, at a height of three toggle buttons
    // over the window's lower edge, in screen coordinates. Reading the position must come before
    // the menu is closed.
    const QPoint at = editor->PLMenu4Button1PopupMenu->pos();
    const TControl& toggle = *editor->ToggleMenuButtons[3];
    EXPECT_EQ(at, QPoint(editor->Left() + toggle.Left() + 20, editor->Top() + editor->Height() - 3 * toggle.Height()));
    // The item is triggered directly and not clicked, so the menu stays open and is closed by
    // hand.
    editor->PLMenu4Button1PopupMenu->Item("SortBySongArtist1").trigger();
    editor->PLMenu4Button1PopupMenu->close();
    EXPECT_EQ(Artists(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(editor->PlayListSortKind, skSongArtist);
    EXPECT_TRUE(SelectedIndexes().empty());  // the list was refilled
    editor->PLMenu4Button1PopupMenu->Item("SortBySongTitle1").trigger();
    EXPECT_EQ(Artists(), (std::vector<std::string>{"C", "B", "A"}));
    // Works on the order shown at that moment: C, B, A from the sort by title becomes A, B, C.
    editor->PLMenu4Button1PopupMenu->Item("ReverseList1").trigger();
    EXPECT_EQ(Artists(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(TotalPlayListFiles, 3);

    // The steps build on each other, each starting from the options the one before left. The way
    // of naming a song and the hidden counter are independent: choosing file names replaces the
    // artist and title but keeps doHideCounter until ShowCounter1 takes it away.
    const struct {
        const char* item;
        TPlayListDisplayOptions options;
    } steps[] = {
        {"ShowArtistTitle1", {doSongArtistTitle}},
        {"HideCounter1", {doSongArtistTitle, doHideCounter}},
        {"ShowOnlyFileNames1", {doOnlySongFileName, doHideCounter}},
        {"ShowCounter1", {doOnlySongFileName}},
        {"ShowFullFileNames1", {doFullSongFileName}},
    };
    for (const auto& s : steps) {
        editor->PLMenu4Button3PopupMenu->Item(s.item).trigger();
        EXPECT_EQ(editor->PlayListDisplayOptions, s.options) << s.item;
    }
}

TEST_F(PlayListEditorTest, RightDragMovesEntriesAndARightClickOpensFileInfo)
{
    Fill(7);
    CurrentSongIndex = 5;
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, EntryCentre(2));
    // Entry 2 is dropped on entry 5, which gives 0, 1, 3, 4, 5, 2, 6. The current entry 5 moves up
    // one place and its index has to follow from 5 to 4.
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, EntryCentre(5));
    EXPECT_EQ(GetSongArtist(list->Item(5)), "Artist2");
    EXPECT_EQ(CurrentSongIndex, 4);
    EXPECT_EQ(GetSongArtist(list->Item(4)), "Artist5");

    // Below the last entry: to the end; the current entry moved there stays current.
    CurrentSongIndex = 0;
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, EntryCentre(0));
    // Seven rows of 15 pixels end at 105 of the list's 150, so the last pixel row of the viewport
    // is empty space below the entries.
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 1));
    EXPECT_EQ(GetSongArtist(list->Item(6)), "Artist0");
    EXPECT_EQ(CurrentSongIndex, 6);

    // A right click focuses the entry (the selection stays) and opens the file pop-up.
    list->SetSelected(0, true);
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, EntryCentre(3));
    // Press and release on the same entry are a click, not a drag: the order stays and the menu
    // opens.
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, EntryCentre(3));
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0}));
    EXPECT_TRUE(editor->ClickFilePopupMenu->isVisible());
    // Closed here, because the check at the end of the test asks whether the next gesture opened
    // the menu.
    editor->ClickFilePopupMenu->close();

    // A right click below the last entry does nothing; a left release after it neither.
    const std::vector<std::string> before = list->Items();
    // A press that hits no entry leaves nothing to move, so the release over entry 1 must change
    // neither the list nor the menu.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 1));
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, EntryCentre(1));
    EXPECT_EQ(list->Items(), before);
    EXPECT_FALSE(editor->ClickFilePopupMenu->isVisible());
}

// Right button pressed on entry 5, the list changed meanwhile, released on entry 1.
TEST_F(PlayListEditorTest, ARightDragMovesOnlyTheEntryItPressed)
{
    const std::string sameLines = home.file("same.pls");
    // The changes run between press and release. An index remembered at the press may by then
    // point at another entry or past the end, so the drag may move something only if the pressed
    // entry is still the same one at its place.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        bool moves;
    } cases[] = {
        {"the entry and those after it removed",
         [&] {
             // Leaves entries 0 to 3, so the pressed index 5 no longer exists.
             for (int i : {4, 5, 6})
                 list->SetSelected(i, true);
             QTest::keyClick(list, Qt::Key_Delete);
         },
         false},
        {"an entry before it removed",
         [&] {
             // The pressed entry still exists but is now at index 4, while index 5 holds its
             // former neighbour. The drag is given up rather than moving either.
             list->SetSelected(0, true);
             QTest::keyClick(list, Qt::Key_Delete);
         },
         false},
        {"its line replaced", [&] { list->SetItem(5, MakePlaylistLine("/m/other - song.mp3")); }, false},
        {"the list loaded again with the same lines",
         [&] {
             // The file is written from the list itself, so every line is equal to the one before.
             // Equal text is not enough: the entries are new, and the pressed one went with the
             // old list.
             ASSERT_TRUE(WriteTextLines(sameLines, list->Items()));
             dialogs.answers = {{sameLines}};
             Click(Control("PLMenu5Button3"));
         },
         false},
        {"an entry after it removed",
         [&] {
             // Nothing at or before index 5 changes, so this drag is still good and is carried
             // out.
             list->SetSelected(6, true);
             QTest::keyClick(list, Qt::Key_Delete);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(7);
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, EntryCentre(5));
        c.meanwhile();
        // Taken after the change and before the release, so that a difference can come from the
        // drag alone.
        std::vector<std::string> expected = list->Items();
        if (c.moves)
            std::rotate(expected.begin() + 1, expected.begin() + 5, expected.begin() + 6);
        // Entry 1 exists after each of the changes, even with four entries left, so the release
        // always has an entry under it. For the drag that is carried out, the expected rotation
        // turns 0 1 2 3 4 5 into 0 5 1 2 3 4.
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, EntryCentre(1));
        EXPECT_EQ(list->Items(), expected);
        EXPECT_EQ(TotalPlayListFiles, list->Count());
        EXPECT_FALSE(editor->ClickFilePopupMenu->isVisible());
    }
}

// Entries selected with left clicks, then a right click on one of them: it stays where it is,
// selected, "File Info" shows it and Delete removes every selected entry.
TEST_F(PlayListEditorTest, ARightClickOnASelectedEntryKeepsTheSelection)
{
    const struct {
        const char* what;
        // Listed in ascending order, as the vector is compared directly with SelectedIndexes.
        std::vector<int> clicked;  // left clicks, the later ones with Ctrl
        int right;                 // the entry right-clicked
    } cases[] = {
        {"one entry", {1}, 1},
        {"the second of two", {1, 3}, 3},
        {"the first of two", {1, 3}, 1},
        {"the last entry", {4}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->Clear();
        // Real files with tags, as the file information dialog is opened on one of them.
        for (int i = 0; i < 5; ++i)
            list->AddItem(MakePlaylistLine(TaggedMp3(home, "song" + std::to_string(i) + ".mp3", "Title", "Artist")));
        TotalPlayListFiles = 5;
        QApplication::processEvents();
        const std::vector<std::string> lines = list->Items();
        for (std::size_t i = 0; i < c.clicked.size(); ++i)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              EntryCentre(c.clicked[i]));
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, EntryCentre(c.right));
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, EntryCentre(c.right));
        EXPECT_EQ(list->Items(), lines);
        EXPECT_EQ(SelectedIndexes(), c.clicked);
        TPopupMenu& menu = *editor->ClickFilePopupMenu;
        ASSERT_TRUE(menu.isVisible());
        // Emptied first, so that an entry left from the previous case cannot pass for this one.
        TAGDialogForm->FileInfoEntry.clear();
        // Must be queued before the click: the click does not return while the dialog runs its own
        // event loop, and it is in that loop that the timer fires and closes it.
        QTimer::singleShot(0, [] { TAGDialogForm->close(); });
        // A mouse click at the item's place instead of trigger(), so the menu's own handling of
        // the pointer is part of the test, and the selection has to survive that too.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&menu.Item("FileInformation1")).center());
        EXPECT_EQ(TAGDialogForm->FileInfoEntry, lines[std::size_t(c.right)]);
        EXPECT_EQ(SelectedIndexes(), c.clicked);
        QTest::keyClick(list, Qt::Key_Delete);
        std::vector<std::string> left;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (std::find(c.clicked.begin(), c.clicked.end(), int(i)) == c.clicked.end())
                left.push_back(lines[i]);
        EXPECT_EQ(list->Items(), left);
    }
}

// Keys on a selected entry: Delete removes, Return and Enter play, with any modifier; the
// full stop, whose Qt code is Delete's virtual-key code, and every other key neither.
TEST_F(PlayListEditorTest, OnlyDeleteRemovesAndOnlyReturnPlays)
{
    // The code shared by the full stop and Delete is 0x2E, or 46. A handler that compares a Qt key
    // with virtual-key numbers would delete an entry on a full stop, which the rows with
    // Key_Period guard against.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool removes, plays;
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, true, false},
        {Qt::Key_Delete, Qt::KeypadModifier, true, false},  // the keypad's Del with Num Lock off
        {Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier, true, false},
        {Qt::Key_Return, Qt::NoModifier, false, true},
        {Qt::Key_Enter, Qt::KeypadModifier, false, true},
        {Qt::Key_Return, Qt::AltModifier, false, true},
        {Qt::Key_Period, Qt::NoModifier, false, false},
        {Qt::Key_Period, Qt::KeypadModifier, false, false},
        {Qt::Key_Greater, Qt::ShiftModifier, false, false},
        {Qt::Key_Period, Qt::ControlModifier, false, false},
        {Qt::Key_M, Qt::NoModifier, false, false},
        {Qt::Key_F5, Qt::NoModifier, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        Fill(4);
        // Playing makes entry 2 current, so starting from 0 lets the index tell whether the key
        // played or not.
        CurrentSongIndex = 0;
        // A left click both selects and focuses entry 2; Delete acts on the selection.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, EntryCentre(2));
        std::vector<std::string> expected = list->Items();
        if (c.removes)
            expected.erase(expected.begin() + 2);
        QTest::keyClick(list, c.key, c.modifiers);
        EXPECT_EQ(list->Items(), expected);
        EXPECT_EQ(TotalPlayListFiles, list->Count());
        EXPECT_EQ(CurrentSongIndex, c.plays ? 2 : 0);
    }
}

TEST_F(PlayListEditorTest, PlayWithNothingSelectedLeavesNoEntryCurrent)
{
    editor->PlayListDisplayOptions = {doSongArtistTitle};
    Fill(3);
    CurrentSongIndex = 1;
    QTest::mouseClick(DeckForm->PlayButton, Qt::LeftButton, {}, QPoint(2, 2));
    // Without a selection Play does not fall back to the entry that was current: the index becomes
    // -1, which stands for no entry.
    EXPECT_EQ(CurrentSongIndex, -1);
    const QImage shot = list->viewport()->grab().toImage();
    // Goes through the whole picture, since no row may be painted in the colour of the current
    // entry. An ASSERT is used so that the first hit ends the test instead of reporting thousands
    // of pixels.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_NE(shot.pixel(x, y), ColorToQColor(PlaylistCurrentColor).rgb()) << x << "," << y;
    // Forward starts from the first entry.
    QTest::mouseClick(DeckForm->ForwardButton, Qt::LeftButton, {}, QPoint(2, 2));
    // From -1 one step forward is 0, so the value for no entry also works as the place before the
    // first.
    EXPECT_EQ(CurrentSongIndex, 0);
}

TEST_F(PlayListEditorTest, FileInfoWithoutASelectionAsksForOne)
{
    Fill(2);
    Messages().Expect("Quorvel Audio Player v1.3", "Please Select a CD Track");
    Click(Control("PLMenu4Button2"));
    // Moves the focus alone and selects nothing, so the same message is expected again, this time
    // through the pop-up menu's item. Together with the next test: some entry must be selected,
    // but the one shown is the focused one.
    list->SetItemIndex(1);
    Messages().Expect("Quorvel Audio Player v1.3", "Please Select a CD Track");
    editor->ClickFilePopupMenu->Item("FileInformation1").trigger();
}

TEST_F(PlayListEditorTest, FileInfoOnTheFocusedEntryRefreshesItAfterOK)
{
    // File name and tag differ on purpose. The line made from the name says "some" and "song", so
    // "Someone" and "Edited" can come from nowhere but the tag read after OK.
    const std::string file = TaggedMp3(home, "some - song.mp3", "Edited", "Someone");
    Fill(2);
    list->AddItem(MakePlaylistLine(file));
    TotalPlayListFiles = 3;
    list->SetSelected(0, true);  // another entry selected; the focused one is shown
    list->SetItemIndex(2);
    // Queued before the click that opens the dialog, as that click returns only when the dialog is
    // closed.
    QTimer::singleShot(0, [] { TAGDialogForm->OKBtn->Click(); });
    Click(Control("PLMenu4Button2"));
    // The dialog was given the line as it stood before the refresh; the new artist and title
    // appear in the list afterwards.
    EXPECT_EQ(TAGDialogForm->FileInfoEntry, MakePlaylistLine(file));
    EXPECT_EQ(GetSongArtist(list->Item(2)), "Someone");
    EXPECT_EQ(GetSongTitle(list->Item(2)), "Edited");

    // Closed otherwise: nothing refreshed.
    list->SetItem(2, MakePlaylistLine(file));
    // The line was put back to its untagged form just above, so a refresh after this plain close
    // would be seen as a changed line.
    QTimer::singleShot(0, [] { TAGDialogForm->close(); });
    editor->ClickFilePopupMenu->Item("FileInformation1").trigger();
    EXPECT_EQ(list->Item(2), MakePlaylistLine(file));
}

TEST_F(PlayListEditorTest, PlaylistFilesRoundTrip)
{
    // A file of another program: LF line ends, a Latin-1 file name, a last line without an end.
    // The name is kept byte for byte and shown in Windows-1252.
    const std::string other = home.write("other.m3u", "first\n;PL_SONGPATH_ID=/m/caf\xE9.mp3\n\nlast");
    Fill(3);
    CurrentSongIndex = 7;
    dialogs.answers = {{other}};
    Click(Control("PLMenu5Button3"));
    EXPECT_EQ(dialogs.requests.at(0).Title, "Load PlayList");
    EXPECT_EQ(dialogs.requests.at(0).Filter, "PLS PlayList|*.pls|M3U PlayList|*.m3u");
    EXPECT_EQ(list->Items(), (std::vector<std::string>{"first", ";PL_SONGPATH_ID=/m/caf\xE9.mp3", "", "last"}));
    // The list holds the raw byte 0xE9, while the widget shows the letter it means in
    // Windows-1252, which is C3 A9 in UTF-8. Items() and the shown text are therefore different
    // things, and saving must use the former.
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8(";PL_SONGPATH_ID=/m/caf\xC3\xA9.mp3"));
    EXPECT_EQ(TotalPlayListFiles, 4);
    // The index set before, 7, is beyond the four loaded entries. Loading a playlist leaves it as
    // it is.
    EXPECT_EQ(CurrentSongIndex, 7);
    EXPECT_TRUE(TextWindowShows("Total Files:4"));

    const std::string saved = home.file("saved.pls");
    dialogs.answers = {{saved}};
    Click(Control("PLMenu5Button2"));
    EXPECT_EQ(dialogs.requests.at(1).Title, "Save PlayList");
    // Saving ends each line with CR LF, the empty and the last one too, whatever ends the loaded
    // file had. The byte E9 is written unchanged.
    EXPECT_EQ(ReadAll(saved), "first\r\n;PL_SONGPATH_ID=/m/caf\xE9.mp3\r\n\r\nlast\r\n");

    // Cancelled dialogs change nothing; a missing file loads as an empty playlist.
    Click(Control("PLMenu5Button3"));
    // The single answer was used up by the save, so this load dialog was cancelled.
    EXPECT_EQ(list->Count(), 4);
    // No message is expected here, unlike for a file that is too large: a name that does not exist
    // simply empties the list.
    dialogs.answers = {{home.file("missing.pls")}};
    Click(Control("PLMenu5Button3"));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(TotalPlayListFiles, 0);
}

TEST_F(PlayListEditorTest, AFailedSaveIsReportedAndTheEntriesStay)
{
    Fill(2);
    const std::string target = home.file("no/such/folder/list.pls");
    std::string error;
    // Fails on purpose to obtain the system's own wording of the error, so the expected message
    // does not depend on a fixed text. It also proves beforehand that the target cannot be
    // written.
    ASSERT_FALSE(WriteTextLines(target, {}, &error));
    dialogs.answers = {{target}};
    Messages().Expect("Quorvel Audio Player v1.3", "Cannot create file " + target + ". " + error);
    Click(Control("PLMenu5Button2"));
    EXPECT_EQ(list->Count(), 2);
}
TEST_F(PlayListEditorTest, EntriesInTheSkinsColours)
{
    list->Clear();
    for (const char* path : {"/m/abba - waterloo.mp3", "/m/b - two.mp3", "/m/c - three.mp3"})
        list->AddItem(MakePlaylistLine(path));
    TotalPlayListFiles = 3;
    editor->PlayListDisplayOptions = {doSongArtistTitle};
    // The three entries cover the cases: the first is current and selected, the second selected,
    // the third neither.
    CurrentSongIndex = 0;
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    // Taken once; all colours below are read from this one picture, so nothing may change the list
    // in between.
    const QImage shot = list->viewport()->grab().toImage();
    // The colours the default skin's "Playlist.txt" names.
    std::vector<std::string> text;
    ASSERT_EQ(ReadTextLines(QUORVEL_PROGRAM_DIR "/skins/Default/Playlist.txt", text), TextReadResult::Ok);
    // Looks for the key followed directly by "=#", so "Normal" does not match a line that starts
    // with "NormalBG". For "Normal" the value begins at 6 + 2 = 8 characters; a key that is not
    // there fails the test.
    auto colour = [&](const std::string& key) {
        for (const std::string& line : text)
            if (line.rfind(key + "=#", 0) == 0)
                return QColor(QString::fromStdString("#" + line.substr(key.size() + 2))).rgb();
        ADD_FAILURE() << key;
        return QRgb();
    };
    const QRgb normal = colour("Normal"), current = colour("Current");
    const QRgb normalBG = colour("NormalBG"), selectedBG = colour("SelectedBG");
    // Counts exact matches within one row. The right side is limited to the picture's width, as a
    // row's rectangle may reach beyond what is visible.
    auto count = [&](int index, QRgb colour) {
        const QRect r = list->visualItemRect(list->item(index));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x < std::min(r.right(), shot.width()); ++x)
                n += shot.pixel(x, y) == colour;
        return n;
    };
    const QRect r0 = list->visualItemRect(list->item(0));
    EXPECT_EQ(r0.height(), 15);
    // The current entry keeps its colour on the selection background.
    EXPECT_EQ(shot.pixel(r0.left() + 1, r0.top() + 1), selectedBG);
    // Smoothed letters also have mixed colours at their edges, so the test asks for more than ten
    // pixels of the pure colour and not for a certain number.
    EXPECT_GT(count(0, current), 10);
    EXPECT_EQ(count(0, normal), 0);
    EXPECT_GT(count(1, normal), 10);
    EXPECT_EQ(count(1, current), 0);
    EXPECT_GT(count(1, selectedBG), 0);
    EXPECT_EQ(count(2, selectedBG), 0);
    EXPECT_GT(count(2, normalBG), 0);
    EXPECT_GT(count(2, normal), 10);
    // The text starts two pixels in.
    for (int y = r0.top(); y <= r0.bottom(); ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(shot.pixel(x, y), selectedBG) << x << "," << y;
}

TEST_F(PlayListEditorTest, TheGripResizesInTileStepsDownToTheMinimum)
{
    TControl& grip = *editor->PLBottomRightImage;
    const int w = grip.Width(), h = grip.Height();
    const int width = editor->Width(), height = editor->Height();
    // Two pixels from the lower right corner, which is inside the area where a press starts a
    // resize.
    Mouse(grip, QEvent::MouseButtonPress, w - 2, h - 2);
    EXPECT_TRUE(editor->PLResizing);
    for (int i = 0; i < 3; ++i)
        Mouse(grip, QEvent::MouseMove, w + 200, h / 2);  // far out: one tile per event
    // Three events of 25 pixels each, although the pointer stands 200 pixels outside: the width
    // goes by the number of events, not by the distance. The height stays because h / 2 is still
    // within the grip.
    EXPECT_EQ(editor->Width(), width + 75);
    EXPECT_EQ(editor->Height(), height);
    EXPECT_EQ(editor->Panel1->Width(), width + 75);
    EXPECT_EQ(grip.Left() + grip.Width(), editor->PLBottomPanel->Width());
    for (int i = 0; i < 9; ++i)
        Mouse(grip, QEvent::MouseMove, -50, -50);
    // Far to the left and above, each event takes off a tile until the minimum is reached, and
    // further events leave the window there.
    EXPECT_EQ(editor->Width(), PLMinWidth);
    EXPECT_EQ(editor->Height(), PLMinHeight);
    Mouse(grip, QEvent::MouseButtonRelease, 0, 0);
    EXPECT_FALSE(editor->PLResizing);
    // A press outside the corner starts no resize.
    Mouse(grip, QEvent::MouseButtonPress, 2, 2);
    Mouse(grip, QEvent::MouseMove, w + 200, h + 200);
    EXPECT_EQ(editor->Width(), PLMinWidth);
    // The pointer's shape follows its position even when no resize is running: one shape in the
    // corner and beyond, another at (2, 2).
    EXPECT_EQ(grip.Cursor(), 22);
    Mouse(grip, QEvent::MouseMove, 2, 2);
    EXPECT_EQ(grip.Cursor(), 17);
}

// Fifty entries, ten shown: the button's place in its bar is the first shown entry's share
// of the forty beyond the first page.
TEST_F(PlayListEditorTest, TheScrollButtonFollowsEveryWayOfScrolling)
{
    TControl& button = *editor->PLScrollButton;
    TControl& bar = *editor->PLScrollImage;
    EXPECT_EQ(bar.Height(), editor->PLRightPanel->Height());
    Fill(50);
    // The distance the button's top can go: its height is part of the bar, so the bar's height
    // alone would be too much.
    const int travel = bar.Height() - button.Height();
    auto showsTheList = [&] {
        // The share of 40 comes from 50 entries less the 10 of a page. With TopIndex 10 the button
        // stands a quarter of the travel below the bar's top, rounded to the nearest pixel.
        return button.Top() == bar.Top() + static_cast<int>(std::nearbyint(list->TopIndex() * travel / 40.0));
    };
    auto wheel = [&](int notches) {
        const QPointF at(10, 10);
        // Qt counts 120 per wheel notch and takes negative values as down, hence the minus:
        // wheel(2) goes down by two notches.
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    };

    wheel(2);
    // Focuses the first entry without scrolling back to it, which the next line confirms; the
    // wheel alone had moved the list.
    list->SetItemIndex(0);
    EXPECT_GT(list->TopIndex(), 0);
    EXPECT_GT(button.Top(), bar.Top());
    EXPECT_TRUE(showsTheList()) << "wheel";
    QTest::keyClick(list, Qt::Key_End);
    // The last page begins at 50 - 10 = 40, which is the largest index the first shown entry can
    // have.
    EXPECT_EQ(list->TopIndex(), 40);
    EXPECT_EQ(button.Top() + button.Height(), bar.Top() + bar.Height()) << "End";
    QTest::keyClick(list, Qt::Key_PageUp);
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_LT(list->TopIndex(), 40);
    EXPECT_TRUE(showsTheList()) << "PageUp";
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(button.Top(), bar.Top()) << "Home";

    // A click in the bar puts the button's middle there; dragging on in the bar follows.
    Mouse(bar, QEvent::MouseButtonPress, 2, bar.Height() / 2);
    EXPECT_EQ(button.Top() + button.Height() / 2, bar.Top() + bar.Height() / 2);
    // With the button's middle in the bar's middle, half of the travel is used, and half of 40 is
    // 20.
    EXPECT_EQ(list->TopIndex(), 20);
    // Below the end of the bar the button stops at the bottom and the list at its last page.
    Mouse(bar, QEvent::MouseMove, 2, bar.Height() + 50);
    EXPECT_EQ(list->TopIndex(), 40);
    EXPECT_EQ(button.Top() + button.Height(), bar.Top() + bar.Height());
    Mouse(bar, QEvent::MouseButtonRelease, 2, bar.Height() + 50);

    // Dragging the button: it stays under the pointer and the list follows it.
    Mouse(button, QEvent::MouseButtonPress, 2, 2);
    // The coordinates belong to the button itself, which is at the bottom now. Pressed at 2 and
    // moved to 2 - travel / 4, it goes up by a quarter of the travel, so about three quarters of
    // 40, entry 30, should be on top.
    Mouse(button, QEvent::MouseMove, 2, 2 - travel / 4);
    EXPECT_EQ(button.Top(), bar.Top() + travel - travel / 4);
    EXPECT_EQ(list->TopIndex(), static_cast<int>(std::nearbyint(double(travel - travel / 4) / travel * 40)));
    // Far above the bar: position and list both stop at zero.
    Mouse(button, QEvent::MouseMove, 2, 2 - 1000);
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_EQ(button.Top(), bar.Top());
    Mouse(button, QEvent::MouseButtonRelease, 2, 2);

    // Shown again, the button still shows where the list is.
    QTest::keyClick(list, Qt::Key_End);
    editor->SetVisible(false);
    editor->SetVisible(true);
    EXPECT_EQ(list->TopIndex(), 40);
    EXPECT_EQ(button.Top() + button.Height(), bar.Top() + bar.Height());

    // On a list shorter than one page the button goes back to the top when let go.
    Fill(5);
    Mouse(button, QEvent::MouseButtonPress, 2, 2);
    // Five entries fit into the ten rows, so there is nothing to scroll however far the button is
    // pulled; it returns on release.
    Mouse(button, QEvent::MouseMove, 2, 2 + 1000);
    EXPECT_EQ(list->TopIndex(), 0);
    Mouse(button, QEvent::MouseButtonRelease, 2, 2 + 1000);
    EXPECT_EQ(button.Top(), bar.Top());
}

// A list 72 pixels high shows four entries and part of a fifth.
TEST_F(PlayListEditorTest, AListThatGetsShorterIsNeverLeftScrolledPastItsEnd)
{
    editor->SetBounds(editor->Left(), editor->Top(), 300, 20 + 72 + 38);
    // Checks the sum above: 72 pixels are four rows of 15 and 12 pixels of a fifth. The limits in
    // the table hold for this height.
    ASSERT_EQ(list->height(), 72);
    const std::string five = home.file("five.pls");
    const struct {
        const char* what;
        std::function<void()> shorten;
        // The number of entries less the four whole rows: 5 - 4 = 1 and 7 - 4 = 3. A larger top
        // index would leave empty space below the last entry.
        int last;  // the last entry that may be on top: the list ends within its last page
    } cases[] = {
        {"five entries loaded",
         [&] {
             std::vector<std::string> lines = list->Items();
             lines.resize(5);
             ASSERT_TRUE(WriteTextLines(five, lines));
             dialogs.answers = {{five}};
             Click(Control("PLMenu5Button3"));
         },
         1},
        {"all but seven removed",
         [&] {
             // Removes 33 of the 40 entries, which leaves seven.
             for (int i = 0; i < 33; ++i)
                 list->SetSelected(i, true);
             QTest::keyClick(list, Qt::Key_Delete);
         },
         3},
        {"all removed", [&] { Click(Control("PLMenu2Button1")); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(40);
        list->SetItemIndex(0);
        QTest::keyClick(list, Qt::Key_End);
        // Makes sure the list really is scrolled to its end before it gets shorter; from the top
        // the check below would prove nothing.
        ASSERT_GE(list->TopIndex(), 35);
        c.shorten();
        QApplication::processEvents();
        const int top = list->TopIndex();
        EXPECT_LE(top, c.last);
        if (list->Count() > 0) {  // the last entry shows whole, the top one from its first row
            EXPECT_LE(list->visualItemRect(list->item(list->Count() - 1)).bottom(), list->viewport()->height());
            EXPECT_EQ(list->visualItemRect(list->item(top)).top(), 0);
        }
        // Compares two truths: the scroll button is at the top of its bar exactly when the list is
        // at its first entry.
        EXPECT_EQ(editor->PLScrollButton->Top() == editor->PLScrollImage->Top(), top == 0);
    }

    // A taller window shows more of the list instead of empty rows.
    Fill(40);
    list->SetItemIndex(0);
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_EQ(list->TopIndex(), 36);
    TControl& grip = *editor->PLBottomRightImage;
    Mouse(grip, QEvent::MouseButtonPress, grip.Width() - 2, grip.Height() - 2);
    for (int i = 0; i < 4; ++i)
        Mouse(grip, QEvent::MouseMove, grip.Width() - 2, grip.Height() + 50);
    Mouse(grip, QEvent::MouseButtonRelease, grip.Width() - 2, grip.Height() - 2);
    ASSERT_GT(list->height(), 200);
    // At a height of 210, for example, 14 whole rows fit, so the first shown entry may be 40 - 14
    // = 26 at most. Staying at 36 would show empty rows.
    EXPECT_LE(list->TopIndex(), 40 - list->height() / 15);
    EXPECT_EQ(editor->PLScrollButton->Top() + editor->PLScrollButton->Height(),
              editor->PLScrollImage->Top() + editor->PLScrollImage->Height());
}

// The right side below the height the window had: the skin's side picture, tiled.
TEST_F(PlayListEditorTest, AnEnlargedWindowDrawsItsRightSideFromTheSkin)
{
    // A row that names a folder switches the skins folder for its turn. The last skin is taken
    // from a folder of the system, so it has to be installed where the test runs.
    const struct {
        const char* folder;
        const char* name;
    } skins[] = {{"", "Default"}, {"", "WinampDefault"}, {"/usr/share/audacious/Skins", "Debian"}};
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin.name);
        if (*skin.folder)
            SkinsFolder = skin.folder;
        SkinName = skin.name;
        DeckForm->SelectSkin();
        ASSERT_EQ(SkinName, skin.name);
        // Starts from the smallest size, so that the enlarged window shows a stretch of the right
        // side it did not have before.
        editor->SetBounds(editor->Left(), editor->Top(), PLMinWidth, PLMinHeight);
        const int before = editor->Height();
        TControl& grip = *editor->PLBottomRightImage;
        Mouse(grip, QEvent::MouseButtonPress, grip.Width() - 2, grip.Height() - 2);
        for (int i = 0; i < 8; ++i)
            Mouse(grip, QEvent::MouseMove, grip.Width() + 50, grip.Height() + 50);
        Mouse(grip, QEvent::MouseButtonRelease, grip.Width() - 2, grip.Height() - 2);
        ASSERT_GT(editor->Height(), before + 200);

        // Both pictures are brought to the same format, so that pixel values can be compared
        // without a difference in how alpha is stored.
        const QImage shot = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage tile = editor->PLVerticalRightImage->Picture().Image().convertToFormat(QImage::Format_RGB32);
        const TControl& canvas = *editor->PLRightCanvas;
        const QPoint origin = canvas.mapTo(editor, QPoint(0, 0));
        int differing = 0, seen = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                if (editor->childAt(at) != &canvas)
                    continue;  // the list's panel, the scroll bar and its button lie over it
                ++seen;
                // The side picture repeats downwards from the top of the canvas. With a tile of 29
                // rows, row 30 of the canvas must equal row 1 of the tile.
                differing += shot.pixel(at) != tile.pixel(x, y % editor->PLVerticalRightImage->Height());
            }
        // Guards against an empty result: if other widgets covered the canvas entirely, no pixel
        // would differ either. On average more than eight pixels per row must have been compared.
        EXPECT_GT(seen, 8 * canvas.Height());
        EXPECT_EQ(differing, 0);
        // The folder is a global, so it is set back to the one in the home folder before the next
        // skin and the next test.
        SkinsFolder = home.file("skins");
    }
}

TEST_F(PlayListEditorTest, TheTitleBarFramesTheMiddlePicture)
{
    // A title bar as wide as the middle picture: one filler each side, the middle moved back by
    // half a filler over the first one.
    editor->SetBounds(editor->Left(), editor->Top(), editor->PLTitleBarMainImage->Width() + 50, editor->Height());
    ASSERT_EQ(editor->PLTopCanvas->Width(), editor->PLTitleBarMainImage->Width());
    // Called by hand in this order, since the tile count worked out here is what the drawing goes
    // by.
    editor->CalculatePLMultipliers();
    EXPECT_EQ(editor->PLHorizontalTiles, 0);
    editor->ConstructPlayListView();
    const int filler = editor->PLTitleBarHorizontalImage->Width();
    TBitmap expected(editor->PLTopCanvas->Width(), editor->PLTopCanvas->Height());
    DrawImageAt(*editor->PLTitleBarHorizontalImage, 0, 0, expected.Canvas());
    // Drawn after the filler, as it covers part of it. For a filler 25 pixels wide the middle
    // begins at 25 - 12 = 13, because the integer division rounds the half down.
    DrawImageAt(*editor->PLTitleBarMainImage, filler - filler / 2, 0, expected.Canvas());
    EXPECT_EQ(editor->PLTopCanvas->Picture().Image().convertToFormat(QImage::Format_RGB32),
              expected.Image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(PlayListEditorTest, AddingFilesRefreshesTagsAndRemembersTheFolder)
{
    std::filesystem::create_directory(home.file("songs"));
    const std::string tagged = TaggedMp3(home, "songs/one.mp3", "Tag Title", "Tag Artist");
    const std::string plain = home.write("songs/two - songs.mp3", "x");
    const std::string before = DeckForm->SongsFolder;
    Fill(1);
    // One answer with three files, one of them twice. They are added in the order given, and the
    // repeated file becomes an entry of its own.
    dialogs.answers = {{plain, tagged, plain}};
    Click(Control("PLMenu1Button3"));
    // A reference into the vector of requests, valid until the next dialog adds one; it is not
    // used after the second click below.
    const TFileDialogRequest& r = dialogs.requests.at(0);
    EXPECT_EQ(r.Title, "Add Files To PlayList");
    EXPECT_TRUE(r.MultiSelect);
    EXPECT_EQ(r.InitialDir, before);
    EXPECT_EQ(r.Filter.substr(0, r.Filter.find('|')), "All Supported Files");
    EXPECT_EQ(r.FilterIndex, 1);
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(TotalPlayListFiles, 4);
    EXPECT_EQ(list->Item(1), MakePlaylistLine(plain));
    // Only the tagged file takes its names from the tag; the lines before and after it keep what
    // the file name gives.
    EXPECT_EQ(GetSongArtist(list->Item(2)), "Tag Artist");
    EXPECT_EQ(GetSongTitle(list->Item(2)), "Tag Title");
    EXPECT_EQ(list->Item(3), MakePlaylistLine(plain));
    EXPECT_EQ(DeckForm->SongsFolder, home.file("songs"));
    EXPECT_TRUE(TextWindowShows("Total Files:4"));

    // Cancelled: nothing added, the folder stays.
    DeckForm->SongsFolder = "/elsewhere";
    // The answer was used up by the first dialog, so this one is cancelled. A folder that does not
    // come from the dialog was set just before, to show that it is not touched.
    Click(Control("PLMenu1Button3"));
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(DeckForm->SongsFolder, "/elsewhere");
    EXPECT_FALSE(dialogs.requests.at(1).MultiSelect && editor->OpenSongFilesDialog.MultiSelect);
}

TEST_F(PlayListEditorTest, AddingAFolderGroupsByMask)
{
    const std::string folder = home.file("dir");
    home.write("dir/b.mp3", "x");
    home.write("dir/a.ogg", "x");
    home.write("dir/c.wav", "x");
    home.write("dir/tune.xm", "x");
    home.write("dir/skip.mo3", "x");
    home.write("dir/sub/deep.mp3", "x");
    std::filesystem::create_directory(home.file("dir/x.mp3"));
    list->Clear();
    TotalPlayListFiles = 0;
    // The slash at the end is there on purpose: the paths must not contain it twice, and the
    // remembered folder comes without it.
    dialogs.answers = {{folder + "/"}};
    Click(Control("PLMenu1Button2"));
    EXPECT_EQ(dialogs.requests.at(0).Kind, TFileDialogRequest::dkFolder);
    EXPECT_EQ(dialogs.requests.at(0).Title, "Add Directory To Playlist");
    std::vector<std::string> paths;
    for (const std::string& line : list->Items())
        paths.push_back(GetSongPath(line));
    // Grouped by kind of file and not by name: a.ogg comes after b.mp3 and c.wav. The subfolder is
    // not searched and the .mo3 file is not taken.
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "/b.mp3", folder + "/c.wav", folder + "/a.ogg",
                                               folder + "/tune.xm"}))
        << "a folder named x.mp3 is no song";
    EXPECT_EQ(TotalPlayListFiles, 4);
    EXPECT_EQ(DeckForm->SongsFolder, folder);

    const std::string empty = home.file("empty");
    std::filesystem::create_directory(empty);
    dialogs.answers = {{empty}};
    Click(Control("PLMenu1Button2"));
    EXPECT_EQ(list->Count(), 4);
    // The chosen folder is remembered even though it added nothing.
    EXPECT_EQ(DeckForm->SongsFolder, empty);
    EXPECT_TRUE(TextWindowShows("Total Files:4"));
}

TEST_F(PlayListEditorTest, TitleBarFramesFollowActivationAndTheBarDragsTheWindow)
{
    auto shows = [](const TImage& image, const TImageList& list, int frame) {
        return image.Picture().Image() == list.Frame(frame).Image();
    };
    // The handlers are called directly, so the test does not depend on which window the system
    // makes active.
    editor->FormDeactivate(editor);
    EXPECT_TRUE(shows(*editor->PLTitleBarLeftImage, *editor->PLTitleBarRestImageList, 1));
    EXPECT_TRUE(shows(*editor->PLTitleBarRightImage, *editor->PLTitleBarRestImageList, 5));
    EXPECT_TRUE(shows(*editor->PLTitleBarMainImage, *editor->PLTitleBarMainImageList, 1));
    editor->FormActivate(editor);
    EXPECT_TRUE(shows(*editor->PLTitleBarLeftImage, *editor->PLTitleBarRestImageList, 0));
    EXPECT_TRUE(shows(*editor->PLTitleBarHorizontalImage, *editor->PLTitleBarRestImageList, 2));
    EXPECT_TRUE(shows(*editor->PLTitleBarMainImage, *editor->PLTitleBarMainImageList, 0));

    // Far from the other windows, so nothing docks.
    DeckForm->move(0, 0);
    editor->move(1500, 1500);
    // From (5, 5) to (25, 15) is 20 to the right and 10 down, which takes the window from 1500,
    // 1500 to 1520, 1510.
    Mouse(*editor->PLTopCanvas, QEvent::MouseButtonPress, 5, 5);
    Mouse(*editor->PLTopCanvas, QEvent::MouseMove, 25, 15);
    Mouse(*editor->PLTopCanvas, QEvent::MouseButtonRelease, 25, 15);
    EXPECT_EQ(editor->Left(), 1520);
    EXPECT_EQ(editor->Top(), 1510);
}

TEST_F(PlayListEditorTest, CloseButtonHidesAndRecordsIt)
{
    Click(*editor->PLCloseWindowButton);
    EXPECT_FALSE(editor->Visible());
    EXPECT_FALSE(DeckForm->SavedPLVisible);
    // The state of the deck's playlist button follows the window's visibility: 4 while it is
    // hidden and 6 once it is shown again, even when the program and not the user shows it.
    EXPECT_EQ(PlaylistButtonState, 4);
    editor->SetVisible(true);
    EXPECT_EQ(PlaylistButtonState, 6);
}

TEST_F(PlayListEditorTest, HidingWhileThePlayerClosesChecksNoDocking)
{
    // The docking is set by hand, without moving any window, so that hiding has something it could
    // undo.
    editor->SnappedTo = soSnappedToDeck;
    editor->SnappedSide = soSnappedBottom;
    ApplicationClosing = true;
    editor->SetVisible(false);
    EXPECT_EQ(editor->SnappedTo, soSnappedToDeck);
    // A global, so it has to be set back before the ordinary hide below, which shows the
    // difference: there the docking is dropped.
    ApplicationClosing = false;
    editor->SetVisible(true);
    editor->SetVisible(false);
    EXPECT_EQ(editor->SnappedTo, soSnappedToNoneObject);  // a hidden window docks to nothing
}

TEST_F(PlayListEditorTest, TheDecksEjectButtonAddsFiles)
{
    list->Clear();
    TotalPlayListFiles = 0;
    const std::string song = home.write("a - b.mp3", "x");
    dialogs.answers = {{song}};
    // The button on the deck leads to the same dialog as the playlist's own add command, and the
    // file goes into the playlist.
    QTest::mouseClick(DeckForm->EjectButton, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(dialogs.requests.at(0).Title, "Add Files To PlayList");
    EXPECT_EQ(list->Items(), (std::vector<std::string>{MakePlaylistLine(song)}));
}

TEST_F(PlayListEditorTest, ShutDownSavesGeometryOptionsAndThePlaylist)
{
    Fill(2);
    editor->PlayListDisplayOptions = {doOnlySongFileName, doHideCounter};
    editor->move(123, 234);
    // Copied, together with the height, before Stop frees the form they are read from.
    const std::vector<std::string> lines = list->Items();
    const int height = editor->Height();
    Stop();
    std::vector<std::string> saved;
    ASSERT_EQ(ReadTextLines(PlaylistFile(), saved), TextReadResult::Ok);
    EXPECT_EQ(saved, lines);
    EXPECT_EQ(ReadAll(PlaylistFile()).find("\r\n") != std::string::npos, true);

    Start();
    EXPECT_EQ(list->Items(), lines);
    EXPECT_EQ(TotalPlayListFiles, 2);
    EXPECT_EQ(editor->PlayListDisplayOptions, (TPlayListDisplayOptions{doOnlySongFileName, doHideCounter}));
    // Start sets the window's size again but passes on its own Left and Top, so these two values
    // come from the saved settings.
    EXPECT_EQ(editor->Left(), 123);
    EXPECT_EQ(editor->Top(), 234);
    EXPECT_EQ(editor->Panel1->Height(), height);
}

TEST_F(PlayListEditorTest, AFailedWriteAtExitIsReportedOnceAndTheSettingsAreStillWritten)
{
    const std::string file = PlaylistFile();
    ::unlink(file.c_str());
    // A directory with the playlist's name makes the write fail without changing any access
    // rights, which would have no effect for a privileged user.
    std::filesystem::create_directory(file);  // the rename onto it fails
    ::unlink(TDeckForm::SettingsFileName().c_str());
    Fill(1);
    Messages().Expect("Quorvel Audio Player v1.3", "Cannot create file " + file + ". " + file + ": Is a directory");
    Stop();
    // Checked before the next Start, which announces a message of its own, so that the single
    // report belongs to this shutdown.
    Messages().VerifyAndClear();
    // The settings file was deleted beforehand, so it can exist now only if the shutdown wrote it
    // after all.
    EXPECT_TRUE(std::filesystem::is_regular_file(TDeckForm::SettingsFileName()));
    // The directory must go, or the next run could neither read nor write its playlist there.
    std::filesystem::remove(file);
    Start();
}

TEST_F(PlayListEditorTest, AFirstRunCreatesAnEmptyPlaylistFile)
{
    EXPECT_EQ(ReadAll(PlaylistFile()), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(PlaylistFile()));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(TextWindowShows("Total Files:0"));
}

TEST_F(PlayListEditorTest, AnUnreadablePlaylistFileIsNeverOverwritten)
{
    Stop();
    const std::string file = PlaylistFile();
    ::unlink(file.c_str());
    ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);  // exists, cannot be read as a file
    Start();
    EXPECT_EQ(list->Count(), 0);
    // Gives the session something worth saving, so that leaving the file alone is a decision and
    // not the lack of entries.
    Fill(1);
    // The session's list is not written, and the user is told so once.
    Messages().Expect(ApplicationTitle(), "Cannot create file " + file + ". " + UnreadableFileKeptError(file));
    Stop();
    EXPECT_TRUE(std::filesystem::is_directory(file));
    ::rmdir(file.c_str());
    Start();
}

TEST_F(PlayListEditorTest, APlaylistFileLargerThanAnyListIsRefusedAndTheListKept)
{
    // One byte over the limit, the smallest size that is refused.
    const std::uintmax_t tooLarge = TPlayListEditorForm::MaxPlaylistFileSize + 1;
    // Begins with a good line, so a load that went ahead in spite of the size would add an entry
    // and be noticed.
    const std::string huge = home.write("huge.pls", MakePlaylistLine("/m/a.mp3") + "\r\n");
    std::filesystem::resize_file(huge, tooLarge);  // sparse: no disk used
    Fill(3);
    dialogs.answers = {{huge}};
    Messages().Expect(ApplicationTitle(), "Cannot open file " + huge + ". File too large");
    Click(Control("PLMenu5Button3"));
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(TotalPlayListFiles, 3);

    // The player's own playlist at start-up: refused, and never replaced at exit.
    Stop();
    // Moved into place after Stop, since closing writes the playlist and would otherwise meet or
    // replace this file.
    std::filesystem::rename(huge, PlaylistFile());
    Messages().Expect(ApplicationTitle(), "Cannot open file " + PlaylistFile() + ". File too large");
    Start();
    EXPECT_EQ(list->Count(), 0);
    Fill(1);
    Messages().Expect(ApplicationTitle(),
                      "Cannot create file " + PlaylistFile() + ". " + UnreadableFileKeptError(PlaylistFile()));
    Stop();
    // The size is unchanged, so the one entry of this session was not written over the refused
    // file.
    EXPECT_EQ(std::filesystem::file_size(PlaylistFile()), tooLarge);
    std::filesystem::remove(PlaylistFile());
    Start();
}

namespace {

// A drive /dev/sr0 holding a disc whose first track is a data track.
class PlayListCDTest : public PlayListEditorTest {
protected:
    PlayListCDTest()
    {
        // The disc has tracks 1 to 3, of which 2 and 3 are audio. The tests below therefore expect
        // two tracks and never Track01.
        TFakeDisc disc{1, 3, {{4, 0, 2, 0}, {0, 3, 10, 5}, {0, 6, 0, 0}, {0, 9, 30, 0}}};
        transport.Drives["/dev/sr0"] = {.Inquiry = "FAKE    CDROM", .Disc = disc};
    }
    void SetUp() override
    {
        // The base class must run first, as the deck form whose option is changed next exists only
        // after it.
        PlayListEditorTest::SetUp();
        // Keeps the tests from opening the lookup dialog when tracks are added; the one test that
        // needs it turns it on again.
        DeckForm->UseFreedb = false;
    }

    TFakeTransport transport;
};

} // namespace

namespace {

// Qt's file dialog of an add command, driven by mouse and keys on its own widgets.
class FileDialogDriver {
public:
    // Runs STEPS on the dialog once it is shown in its modal loop; a dialog that the steps
    // leave open is cancelled and fails the test.
    explicit FileDialogDriver(std::function<void(FileDialogDriver&)> steps)
    {
        // The constructor only queues the work, so a driver has to be made before the click that
        // opens the dialog and must live until that click returns, as the timer uses it through
        // this.
        QTimer::singleShot(0, [this, steps] {
            // The assignment inside the condition is intended: it keeps the dialog found and ends
            // the wait once the pointer is not null. Events are handled while waiting, for five
            // seconds at most.
            if (!QTest::qWaitFor([this] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); },
                                 5000))
                return void(ADD_FAILURE() << "no file dialog");
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            // Tests assert this flag after the click; without it a dialog that never appeared
            // would leave the steps, and all their checks, silently undone.
            driven = true;
            steps(*this);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog stayed open";
                // Without this the modal loop would go on and the click that opened the dialog
                // would never return.
                dialog->reject();
            }
        });
    }

    // Found by the object names Qt gives the parts of its own dialog, so this works with that
    // dialog and not with one of the desktop.
    QListView& Sidebar() const { return *dialog->findChild<QListView*>("sidebar"); }
    QListView& Files() const { return *dialog->findChild<QListView*>("listView"); }
    // The names the dialog lists in its current folder, once it has read them.
    QStringList Listed(int count) const
    {
        QStringList names;
        // A dialog that lists fewer names fails the caller's comparison.
        static_cast<void>(QTest::qWaitFor([&] { return Files().model()->rowCount(Files().rootIndex()) == count; }, 5000));
        for (int row = 0; row < Files().model()->rowCount(Files().rootIndex()); ++row)
            names << Files().model()->index(row, 0, Files().rootIndex()).data().toString();
        // Sorted, so that expected lists do not depend on the order in which the dialog shows the
        // files.
        names.sort();
        return names;
    }
    QStringList Places() const
    {
        QStringList names;
        for (int row = 0; row < Sidebar().model()->rowCount(); ++row)
            names << Sidebar().model()->index(row, 0).data().toString();
        return names;
    }
    void ClickPlace(const QString& name) const
    {
        // The row is -1 for a place that is not there; the assertion then ends this helper, but
        // not the steps that called it.
        const int row = static_cast<int>(Places().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(Sidebar().viewport(), Qt::LeftButton, {},
                          Sidebar().visualRect(Sidebar().model()->index(row, 0)).center());
    }
    void ClickFile(const QString& name, Qt::KeyboardModifiers modifiers = {}) const
    {
        // Looks up the exact name and stops at the first hit, so the size below is either 0 or 1.
        const QModelIndexList found = Files().model()->match(Files().model()->index(0, 0, Files().rootIndex()),
                                                             Qt::DisplayRole, name, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(Files().viewport(), Qt::LeftButton, modifiers, Files().visualRect(found[0]).center());
    }
    void OpenFolder(const QString& name) const
    {
        ClickFile(name);
        QTest::keyClick(&Files(), Qt::Key_Return);
    }
    void ClickAccept() const
    {
        QPushButton* button = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
        // The same button accepts in the file dialog and in the folder dialog.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QFileDialog* dialog = nullptr;
    bool driven = false;
};

// Where Qt keeps its dialogs' state, places among it, while it lives. Qt reads that folder from
// the environment only once a process, so each test names its own.
class QtSettingsFolder {
public:
    // The folder in use is read before the body changes it, because members are initialised first.
    // It is taken from the path of the settings file, as Qt has a function to set this path but
    // none to ask for it.
    explicit QtSettingsFolder(const std::string& Folder)
        : previous_(QFileInfo(QSettings(QSettings::UserScope, "QtProject").fileName()).absolutePath())
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(Folder));
    }
    // The path holds for the whole process, so it is put back for the tests that follow.
    ~QtSettingsFolder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previous_); }

private:
    QString previous_;
};

} // namespace

TEST_F(PlayListCDTest, TheAddDialogsOfferTheDriveAndTheTracksOfItsDisc)
{
    SetDialogService(nullptr);  // Qt's own dialogs
    // A folder for temporary files of its own lets the test check at the end that the dialogs left
    // nothing in it.
    std::filesystem::create_directory(home.file("tmp"));
    ::setenv("TMPDIR", home.file("tmp").c_str(), 1);
    const QtSettingsFolder settings(home.path());
    list->Clear();
    TotalPlayListFiles = 0;

    FileDialogDriver addFiles([](FileDialogDriver& d) {
        EXPECT_TRUE(d.Places().contains("CD Drive (sr0)"));
        d.ClickPlace("CD Drive (sr0)");
        EXPECT_EQ(d.Listed(2), (QStringList{"Track02.cda", "Track03.cda"}));  // the first is a data track
        d.ClickFile("Track03.cda");
        d.ClickFile("Track02.cda", Qt::ControlModifier);
        d.ClickAccept();
    });
    Click(Control("PLMenu1Button3"));
    ASSERT_TRUE(addFiles.driven);
    std::vector<std::string> lines = list->Items();
    // The tracks were clicked as 3 and then 2; which of them the dialog reports first is not what
    // is tested here.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{MakePlaylistLine("/dev/sr0/Track02.cda"),
                                               MakePlaylistLine("/dev/sr0/Track03.cda")}));
    EXPECT_EQ(DeckForm->SongsFolder, "/dev/sr0");

    // The next add starts at the drive; Escape cancels.
    FileDialogDriver again([](FileDialogDriver& d) {
        // The remembered folder is the device "/dev/sr0", but the dialog shows it under the name
        // of its place.
        EXPECT_EQ(d.dialog->directory().dirName(), "CD Drive (sr0)");
        EXPECT_EQ(d.Listed(2).size(), 2);
        QTest::keyClick(&d.Files(), Qt::Key_Escape);
    });
    Click(Control("PLMenu1Button3"));
    ASSERT_TRUE(again.driven);
    EXPECT_EQ(list->Count(), 2);

    // The folder dialog takes the drive as a folder: its audio tracks are added.
    DeckForm->SongsFolder = home.path();
    FileDialogDriver addDir([](FileDialogDriver& d) {
        d.ClickPlace("CD Drive (sr0)");
        // Entering the place takes a moment. Accepting earlier could choose the folder the dialog
        // started in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.dialog->directory().dirName() == "CD Drive (sr0)"; }, 5000));
        d.ClickAccept();
    });
    Click(Control("PLMenu1Button2"));
    ASSERT_TRUE(addDir.driven);
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Item(2), MakePlaylistLine("/dev/sr0/Track02.cda"));
    EXPECT_EQ(list->Item(3), MakePlaylistLine("/dev/sr0/Track03.cda"));
    EXPECT_EQ(DeckForm->SongsFolder, "/dev/sr0");

    // The places go with the dialogs: nothing of them is left for the next dialogs.
    EXPECT_TRUE(std::filesystem::is_empty(home.file("tmp")));
    // The file must exist, as otherwise the search for leftovers below would have nothing to
    // search and could not fail.
    ASSERT_TRUE(std::filesystem::exists(home.file("QtProject.conf")));
    EXPECT_EQ(ReadAll(home.file("QtProject.conf")).find("quorvel-places"), std::string::npos);
    ::unsetenv("TMPDIR");
}

TEST_F(PlayListCDTest, AddingTheDriveListsItsAudioTracks)
{
    list->Clear();
    TotalPlayListFiles = 0;
    dialogs.answers = {{"/dev/sr0"}};
    Click(Control("PLMenu1Button2"));
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(0), MakePlaylistLine("/dev/sr0/Track02.cda"));
    EXPECT_EQ(list->Item(1), MakePlaylistLine("/dev/sr0/Track03.cda"));
    EXPECT_EQ(GetSongArtist(list->Item(0)), "Unknown Artist");  // no information found
    EXPECT_EQ(DeckForm->SongsFolder, "/dev/sr0");
}

TEST_F(PlayListCDTest, DroppedCDEntriesTakeTheTrackListLinesOfTheirDisc)
{
    list->Clear();
    TotalPlayListFiles = 0;
    // All five become entries, whether a track is found or not. The last name differs in case from
    // the track's and still gets the line of Track02 with the spelling of the track list.
    DeckForm->DragFunc({"/dev/sr1/Track02.cda", "/dev/sr0/TrackXY.cda", "/dev/sr0/Track09.cda", "/m/a.mp3",
                        "/dev/sr0/track02.CDA"});
    ASSERT_EQ(list->Count(), 5);
    EXPECT_EQ(TotalPlayListFiles, 5);
    EXPECT_EQ(GetSongPath(list->Item(0)), "/dev/sr1/Track02.cda");  // another drive
    EXPECT_EQ(GetSongPath(list->Item(1)), "/dev/sr0/TrackXY.cda");  // no number
    EXPECT_EQ(GetSongPath(list->Item(2)), "/dev/sr0/Track09.cda");  // no such track
    EXPECT_EQ(list->Item(4), MakePlaylistLine("/dev/sr0/Track02.cda"));
}

TEST_F(PlayListCDTest, FileInfoOnACDEntryOpensTheSubmissionDialog)
{
    list->Clear();
    list->AddItem(MakePlaylistLine("/dev/sr0/Track02.cda"));
    list->AddItem(MakePlaylistLine("/dev/sr5/Track01.cda"));
    TotalPlayListFiles = 2;
    list->SetSelected(0, true);
    list->SetItemIndex(0);
    bool shown = false;
    // Visibility is noted inside the timer, while the dialog runs its loop; after the click it is
    // closed again and could not be asked.
    QTimer::singleShot(0, [&] {
        shown = freedbSubmitToServerForm->Visible();
        freedbSubmitToServerForm->close();
    });
    Click(Control("PLMenu4Button2"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(list->Item(0), MakePlaylistLine("/dev/sr0/Track02.cda"));

    // The selection still lies on the first entry, but the focused one decides, and its drive
    // /dev/sr5 cannot be read.
    list->SetItemIndex(1);  // a drive that is not there
    Messages().Expect("Quorvel Audio Player v1.3", "Please Select a CD Track");
    Click(Control("PLMenu4Button2"));
}

// Qt lists no name that is not UTF-8: the add dialogs show a Latin-1 song and folder by their
// Windows-1252 letters, and what is chosen is added byte for byte. The links that stand for them
// go with the dialog, and the folders they name stay whole.
TEST_F(PlayListEditorTest, Latin1NamesAreListedInTheAddDialogsAndAddedByteForByte)
{
    SetDialogService(nullptr);  // Qt's own dialogs
    std::filesystem::create_directory(home.file("tmp"));
    ::setenv("TMPDIR", home.file("tmp").c_str(), 1);
    const QtSettingsFolder settings(home.path());
    // The byte E9 alone is no valid UTF-8, which makes both this folder and the song below names
    // Qt would leave out.
    const std::string songs = home.file("Songs"), folder = songs + "/Alt\xE9";
    home.write("Songs/Caf\xE9.wav", "RIFF");
    home.write("Songs/Plain.wav", "RIFF");
    home.write("Songs/Alt\xE9/Take.wav", "RIFF");
    list->Clear();
    TotalPlayListFiles = 0;
    DeckForm->SongsFolder = songs;

    FileDialogDriver addFiles([](FileDialogDriver& d) {
        EXPECT_EQ(d.Listed(3), (QStringList{QString::fromUtf8("Alt\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9.wav"),
                                            "Plain.wav"}));
        d.ClickFile(QString::fromUtf8("Caf\xC3\xA9.wav"));
        d.ClickAccept();
    });
    Click(Control("PLMenu1Button3"));
    ASSERT_TRUE(addFiles.driven);
    EXPECT_EQ(list->Items(), std::vector<std::string>{MakePlaylistLine(songs + "/Caf\xE9.wav")});

    // Into the Latin-1 folder, which the next dialog starts in.
    FileDialogDriver inFolder([](FileDialogDriver& d) {
        d.Listed(3);
        d.OpenFolder(QString::fromUtf8("Alt\xC3\xA9"));
        EXPECT_EQ(d.Listed(1), QStringList{"Take.wav"});
        d.ClickFile("Take.wav");
        d.ClickAccept();
    });
    Click(Control("PLMenu1Button3"));
    ASSERT_TRUE(inFolder.driven);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1), MakePlaylistLine(folder + "/Take.wav"));
    EXPECT_EQ(DeckForm->SongsFolder, folder);
    // The dialog must find its way from the remembered path, which holds the raw byte, back to the
    // folder it shows by letters.
    FileDialogDriver again([](FileDialogDriver& d) {
        EXPECT_EQ(d.Listed(1), QStringList{"Take.wav"});
        QTest::keyClick(&d.Files(), Qt::Key_Escape);
    });
    Click(Control("PLMenu1Button3"));
    ASSERT_TRUE(again.driven);

    // The folder dialog takes the Latin-1 folder as it is.
    DeckForm->SongsFolder = songs;
    FileDialogDriver addDir([](FileDialogDriver& d) {
        // One name instead of three: the folder dialog lists folders and leaves out the two songs
        // beside it.
        EXPECT_EQ(d.Listed(1), QStringList{QString::fromUtf8("Alt\xC3\xA9")});
        d.ClickFile(QString::fromUtf8("Alt\xC3\xA9"));
        d.ClickAccept();
    });
    Click(Control("PLMenu1Button2"));
    ASSERT_TRUE(addDir.driven);
    EXPECT_EQ(DeckForm->SongsFolder, folder);
    // The song of that folder was already in the list and is added once more, as nothing filters
    // out duplicates.
    EXPECT_EQ(list->Count(), 3);

    EXPECT_TRUE(std::filesystem::is_empty(home.file("tmp")));
    // Cleaning up must remove the links and not follow them: the song files behind them have to be
    // there still.
    for (const std::string& file : {songs + "/Caf\xE9.wav", songs + "/Plain.wav", folder + "/Take.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_EQ(ReadAll(home.file("QtProject.conf")).find("quorvel-names"), std::string::npos);
    ::unsetenv("TMPDIR");
}

// A folder entered by typing its name in the add dialog's name box lists its Latin-1 song too,
// and the song chosen there is added byte for byte.
TEST_F(PlayListEditorTest, AFolderEnteredByItsTypedNameListsItsLatin1Song)
{
    SetDialogService(nullptr);  // Qt's own dialogs
    std::filesystem::create_directory(home.file("tmp"));
    ::setenv("TMPDIR", home.file("tmp").c_str(), 1);
    const QtSettingsFolder settings(home.path());
    const std::string songs = home.file("Old/Songs");
    home.write("Old/Songs/Caf\xE9.wav", "RIFF");
    home.write("Old/Songs/Plain.wav", "RIFF");
    list->Clear();
    TotalPlayListFiles = 0;
    DeckForm->SongsFolder = home.file("Old");

    FileDialogDriver addFiles([](FileDialogDriver& d) {
        // Waits for the starting folder to be read, so that the name is typed into a dialog that
        // is ready.
        EXPECT_EQ(d.Listed(1), QStringList{"Songs"});
        QLineEdit& name = *d.dialog->findChild<QLineEdit*>("fileNameEdit");
        QTest::keyClicks(&name, "Songs");
        QTest::keyClick(&name, Qt::Key_Return);
        EXPECT_EQ(d.Listed(2), (QStringList{QString::fromUtf8("Caf\xC3\xA9.wav"), "Plain.wav"}));
        // The click puts the song's shown name into the name box, and Return there accepts it. The
        // name goes back to the raw byte on the way to the list.
        d.ClickFile(QString::fromUtf8("Caf\xC3\xA9.wav"));
        QTest::keyClick(&name, Qt::Key_Return);
    });
    Click(Control("PLMenu1Button3"));
    ASSERT_TRUE(addFiles.driven);
    EXPECT_EQ(list->Items(), std::vector<std::string>{MakePlaylistLine(songs + "/Caf\xE9.wav")});
    EXPECT_EQ(DeckForm->SongsFolder, songs);
    EXPECT_TRUE(std::filesystem::is_empty(home.file("tmp")));
    ::unsetenv("TMPDIR");
}

// A freedb server on 127.0.0.1 that holds its answer to the disc in /dev/sr0 and knows the one in
// /dev/sr1. A drop of /dev/sr0's track waits in the lookup dialog's search; meanwhile the track of
// /dev/sr1 is dropped. Cancel ends the first add at once; then /dev/sr1 gets its lookup, and its
// entry takes the disc's titles.
TEST_F(PlayListCDTest, CancelEndsAWaitingLookUpAtOnceAndADiscDroppedMeanwhileIsLookedUpAfter)
{
    transport.Drives["/dev/sr1"] = {.Inquiry = "FAKE    CDROM", .Disc = TwoTrackDisc()};
    // The disc's number fits its table in freedb's usual way. The tracks start at 150 / 75 = 2 and
    // 14280 / 75 = 190 seconds, whose digits add up to 2 + 10 = 12, or 0c; the length is 360 - 2 =
    // 358 seconds, or 0166; and there are 02 tracks. A changed offset would need a changed number
    // everywhere below.
    const std::string entry =
        "210 jazz 0c016602 CD database entry follows (until terminating `.')\r\n"
        "# xmcd\r\n# Track frame offsets:\r\n#\t150\r\n#\t14280\r\n# Disc length: 360 seconds\r\n# Revision: 3\r\n"
        "DISCID=0c016602\r\nDTITLE=The Artist / The Title\r\nDYEAR=1999\r\nTTITLE0=One\r\nTTITLE1=Two\r\n"
        "EXTD=\r\nEXTT0=\r\nEXTT1=\r\nPLAYORDER=\r\n.\r\n";
    TLoopbackServer server([&](const TLoopbackRequest& request) -> std::optional<std::string> {
        const auto asks = [&](const char* command) { return request.RequestLine.find(command) != std::string::npos; };
        if (asks("cmd=cddb+query+0c016602+"))
            return TLoopbackServer::Reply(200, "200 jazz 0c016602 The Artist / The Title\r\n");
        if (asks("cmd=cddb+read+jazz+0c016602&"))
            return TLoopbackServer::Reply(200, entry);
        // The query for the other disc gets no answer, so its lookup stays waiting until it is
        // cancelled or times out.
        return std::nullopt;
    });
    std::filesystem::create_directory(home.file("LocalCDDatabase"));  // the entry read is parsed by the library
    std::filesystem::copy_file(std::string(QUORVEL_PROGRAM_DIR) + "/LocalCDDatabase/LocalCDDB.so",
                               home.file("LocalCDDatabase/LocalCDDB.so"));
    TCddb& cddb = *FreeDBInterfaceForm->freedb;
    cddb.UseProgramLocalCDDB();
    cddb.ServerAddr = server.Address();
    cddb.HttpClient.TimeoutMs = 3000;  // what the first add would wait without the cancel
    DeckForm->UseFreedb = true;
    list->Clear();
    TotalPlayListFiles = 0;
    // Whatever stays open is closed, failing the test.
    QTimer guard;
    guard.setSingleShot(true);
    // The timer also fires inside the dialogs' own loops, so it can end a lookup that hangs;
    // otherwise the test would never return.
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "a dialog stayed open";
        freedbMatchesDialogForm->close();
        FreeDBInterfaceForm->close();
    });
    guard.start(8000);
    const auto click = [](TButton* button) { QTest::mouseClick(button->Widget(), Qt::LeftButton); };

    std::chrono::steady_clock::time_point cancelled;
    WhenShown(FreeDBInterfaceForm, [&] {
        // Set before the click on Button1, which starts the search and keeps waiting. The timer
        // then fires inside that wait, 200 milliseconds later, when the client is busy.
        QTimer::singleShot(200, FreeDBInterfaceForm, [&] {
            EXPECT_TRUE(cddb.HttpClient.Busy());
            // A second drop from within the first one. Its entry is added at once and without
            // titles, while the first drop has added nothing yet, hence a count of 1 and the later
            // order with /dev/sr1 in front.
            DeckForm->DragFunc({"/dev/sr1/Track01.cda"});
            EXPECT_EQ(list->Count(), 1);
            // The next showing is the second disc's.
            WhenShown(FreeDBInterfaceForm, [&] {
                EXPECT_EQ(cddb.CDInfo.DiscID, "0c016602");
                click(FreeDBInterfaceForm->Button1);
            });
            WhenShown(freedbMatchesDialogForm, [&] { click(freedbMatchesDialogForm->Button1); });
            // Taken directly before the cancel, so that the time measured is that of ending the
            // wait and not the 200 milliseconds before it.
            cancelled = std::chrono::steady_clock::now();
            click(FreeDBInterfaceForm->Button2);
        });
        click(FreeDBInterfaceForm->Button1);
    });
    DeckForm->DragFunc({"/dev/sr0/Track02.cda"});
    // Below one second against a timeout of three, so the add was ended by the cancel and not by
    // the connection giving up.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1), MakePlaylistLine("/dev/sr0/Track02.cda"));

    // The second disc is looked up after DragFunc has returned, so the events have to run until
    // its title arrives in the entry added before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return GetSongTitle(list->Item(0)) == "One"; }, 6000));
    EXPECT_EQ(GetSongArtist(list->Item(0)), "The Artist");
    EXPECT_EQ(GetSongPath(list->Item(0)), "/dev/sr1/Track01.cda");
    EXPECT_EQ(list->Item(1), MakePlaylistLine("/dev/sr0/Track02.cda"));
    EXPECT_EQ(TotalPlayListFiles, 2);
    const std::vector<TLoopbackRequest> requests = server.Requests();
    // The query that was held, then the query and the read for the second disc. The cancelled
    // lookup sent nothing more.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[2].RequestLine.find("cmd=cddb+read+jazz+0c016602&"), std::string::npos);
}

// A folder whose name holds a line break, chosen in the add-folder dialog, becomes the folder of
// the next dialogs, but never a line of the settings file: it keeps its 54 lines and the songs
// folder saved before, and the next start reads it without a word.
TEST_F(PlayListEditorTest, AFolderNamedWithALineBreakLeavesTheSettingsFileWhole)
{
    SetDialogService(nullptr);  // Qt's own dialogs
    const QtSettingsFolder settings(home.path());
    const std::string songs = home.file("Songs");
    // A line break is allowed in a file name on this system, but the settings file gives each
    // value one line of its own.
    std::filesystem::create_directories(songs + "/Live\nTake");
    DeckForm->SongsFolder = songs;
    // Set by hand to what a start with this folder would have read, as this is the value the file
    // is to keep.
    DeckForm->SavedSongsFolder = songs;  // as read at start-up

    FileDialogDriver addDir([](FileDialogDriver& d) {
        EXPECT_EQ(d.Listed(1), QStringList{"Live\nTake"});
        d.ClickFile("Live\nTake");
        d.ClickAccept();
    });
    Click(Control("PLMenu1Button2"));
    ASSERT_TRUE(addDir.driven);
    // In memory the folder is used as it is, line break included; only the saved value differs
    // from it.
    EXPECT_EQ(DeckForm->SongsFolder, songs + "/Live\nTake");

    Stop();
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(TDeckForm::SettingsFileName(), lines), TextReadResult::Ok);
    ASSERT_EQ(lines.size(), 54u);
    // The fifth line holds the songs folder. With the line break written out it would take two
    // lines, and all values after it would be read one line too late.
    EXPECT_EQ(lines[4], songs);
    Start();  // a box "Invalid ..." would fail the test
    EXPECT_EQ(DeckForm->SongsFolder, songs);
}
