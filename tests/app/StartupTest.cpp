// The program body on the offscreen platform: first run, damaged and unreadable settings,
// closing, and the windows' order.
#include "app/ProgramBody.h"
#include "audio/KestrovanAudioApi.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "equalizer/EqualizerPresets.h"
#include "equalizer/EqualizerSkinned.h"
#include "playlist/PlayListEditor.h"
#include "preferences/PreferencesDialog.h"
#include "shell/Deck.h"
#include "skins/SkinnedWindows.h"

#include "MessageRecorder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>

#include <cstdlib>
#include <filesystem>

namespace {

// Runs the program's windows against a temporary home folder and checks what start-up and exit do
// to the settings and playlist files. A test first puts files in place, then creates the windows
// and initializes the player, either through Start or step by step, and reads the files back from
// disk. Boxes are announced to the message recorder before the call that shows them. Freeing the
// windows is the exit: it writes files too, so checks on what start-up wrote come before it and
// checks on what exit wrote come after it.
class Startup : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
        LinkProgramFolders(home);
        ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
        // Both paths are derived from the program's own name with the extension replaced, so the
        // tests look at the same files as the program.
        settings = ChangeFileExt(ProgramExeName(), ".ini");
        playlist = ChangeFileExt(ProgramExeName(), ".pls");
    }
    void TearDown() override
    {
        // Tests that read the files after exit have already freed the windows, so this frees only
        // what is still there.
        if (DeckForm)
            FreeAllForms();
        ::unsetenv("QUORVEL_HOME");
    }
    // Creates every window and runs the start-up sequence; no back-end is registered here.
    void Start()
    {
        CreateAllForms();
        // The box appears inside InitializePlayer, so it has to be announced before that call.
        Messages().Expect("Audio API Message", "Error Loading Audio API");
        DeckForm->InitializePlayer();
    }
    std::vector<std::string> Lines(const std::string& path)
    {
        std::vector<std::string> lines;
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed read is only
        // recorded and the test goes on. Callers that index the result therefore assert its size
        // first.
        EXPECT_EQ(ReadTextLines(path, lines), TextReadResult::Ok) << path;
        return lines;
    }

    TempDir home;
    std::string settings, playlist;
};

} // namespace

TEST_F(Startup, FirstRunWritesTheDefaultsAndAnEmptyPlaylist)
{
    Start();
    const auto lines = Lines(settings);
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[3], "Default");
    EXPECT_EQ(lines[45], "[doSongArtistTitle]");
    EXPECT_EQ(ReadAll(playlist), "");
    // Checked separately, so that empty content cannot stand for a file that was never written.
    EXPECT_TRUE(FileExists(playlist));
    EXPECT_EQ(ApplicationTitle(), "Quorvel Audio Player v1.3");
    EXPECT_EQ(DeckForm->ArtistMarquee.Text, "Welcome to Quorvel Audio Player v1.3");
    EXPECT_EQ(TotalPlayListFiles, 0);
}

TEST_F(Startup, ADamagedSettingsFileIsReportedKeptAndRecreated)
{
    // A complete file has 54 lines, so the first case is one line short. The other two keep the
    // full length and spoil one value, at an index that must stay below cut.
    const struct {
        const char* what;
        int cut;          // lines kept
        int damage;       // line made invalid, -1 for none
    } cases[] = {{"53 lines", 53, -1}, {"a bad integer", 54, 12}, {"a bad Boolean", 54, 5}};
    for (const auto& c : cases) {
        // This block supplies both the text to be damaged and, untouched, the text expected in the
        // recreated file.
        TDeckSettingsBlock defaults;
        defaults.ResetSomeGeneralPurposeVariables();
        defaults.SetSavedSettingsINIStrings();
        std::vector<std::string> lines = defaults.SettingsList;
        // A valid deck position that differs from the default 100. Finding 100 in SavedDeckLeft
        // afterwards shows that even the good values of a damaged file are dropped.
        lines[7] = "321";
        lines.resize(c.cut);
        if (c.damage >= 0)
            lines[c.damage] = "yes please";
        ASSERT_TRUE(WriteTextLines(settings, lines));
        const std::string damaged = ReadAll(settings);

        CreateAllForms();
        Messages().Expect("Quorvel Audio Player v1.3", "Invalid " + settings);
        Messages().Expect("Quorvel Audio Player v1.3", "Press any key to Recreate :\r" + settings);
        Messages().Expect("Audio API Message", "Error Loading Audio API");
        DeckForm->InitializePlayer();
        EXPECT_EQ(DeckForm->SavedDeckLeft, 100) << c.what << ": the defaults replace what was read";
        EXPECT_EQ(Lines(settings), defaults.SettingsList) << c.what;
        EXPECT_EQ(ReadAll(settings + ".bak"), damaged) << c.what;
        // Freed inside the loop so that the next case starts with new windows, and only after the
        // file checks, because the exit may write the settings again.
        FreeAllForms();
        Messages().VerifyAndClear();
    }
}

// A damaged file whose copy cannot be written is not replaced, at start-up nor at exit; the
// exit says why.
TEST_F(Startup, ADamagedSettingsFileWhoseCopyCannotBeWrittenIsKept)
{
    // Two lines instead of 54 are enough to count as damaged.
    ASSERT_TRUE(WriteTextLines(settings, {"[Deck Variables]", "only a line"}));
    const std::string damaged = ReadAll(settings);
    std::filesystem::create_directory(settings + ".bak");  // no file can take its place
    CreateAllForms();
    Messages().Expect("Quorvel Audio Player v1.3", "Invalid " + settings);
    Messages().Expect("Quorvel Audio Player v1.3", "Press any key to Recreate :\r" + settings);
    Messages().Expect("Audio API Message", "Error Loading Audio API");
    DeckForm->InitializePlayer();
    EXPECT_EQ(DeckForm->SavedDeckLeft, 100) << "the player runs on the defaults";
    EXPECT_EQ(ReadAll(settings), damaged);
    // Announced only now because this box belongs to the exit, where the settings would normally
    // be saved.
    Messages().Expect(ApplicationTitle(), "Cannot write the settings file " + settings +
                                              ": it was damaged and could not be copied (" + settings +
                                              ".bak: Is a directory), so it is kept as it is");
    FreeAllForms();
    EXPECT_EQ(ReadAll(settings), damaged);
    // Neither the folder nor its surroundings may keep traces of the failed copy: nothing moved
    // into it, no temporary file left beside it.
    EXPECT_TRUE(std::filesystem::is_empty(settings + ".bak"));
    EXPECT_FALSE(FileExists(settings + ".bak.tmp"));
}

TEST_F(Startup, UnreadableSettingsAndPlaylistFilesAreNeverOverwrittenAndThatIsReportedAtExit)
{
    // A folder in the file's place cannot be read (permissions cannot stop root).
    std::filesystem::create_directory(settings);
    std::filesystem::create_directory(playlist);
    Start();
    EXPECT_EQ(DeckForm->SavedSkinName, "Default");
    // The exit writes the playlist before the settings, and the boxes are listed in that order.
    Messages().Expect(ApplicationTitle(),
                      "Cannot create file " + playlist + ". " + UnreadableFileKeptError(playlist));
    Messages().Expect(ApplicationTitle(), "Cannot write the settings file " + UnreadableFileKeptError(settings));
    FreeAllForms();
    EXPECT_TRUE(DirectoryExists(settings));
    EXPECT_TRUE(DirectoryExists(playlist));
}

TEST_F(Startup, ASkinTextFileWithoutListColoursKeepsTheListsStartingLook)
{
    // Removes the link to the program's skins and puts a real copy there, so that the write below
    // changes the test's copy and not the program's own folder.
    std::filesystem::remove(home.file("skins"));
    std::filesystem::copy(std::string(QUORVEL_PROGRAM_DIR) + "/skins", home.file("skins"),
                          std::filesystem::copy_options::recursive);
    home.write("skins/Default/Playlist.txt", "[Text]\r\nCurrent=#FF0000\r\n");
    // The style is a global that an earlier test may have changed by loading a skin.
    PlaylistListBoxStyle = TPlaylistListBoxStyle{};  // as the program starts
    Start();
    const QPalette palette = PlayListEditorForm->VisualPlayListListBox->palette();
    EXPECT_EQ(palette.color(QPalette::Base), QColor(0xC0, 0xC2, 0xA4));  // red C0, green C2, blue A4
    EXPECT_EQ(palette.color(QPalette::Text), ColorToQColor(clBlack));
    // TColor keeps red in the lowest byte, so the file's #FF0000 becomes 0x0000FF.
    EXPECT_EQ(PlaylistCurrentColor, TColor(0x0000FF));
}

TEST_F(Startup, ThePlaylistFileFillsTheList)
{
    ASSERT_TRUE(WriteTextLines(playlist, {MakePlaylistLine("/m/a - b.mp3"), MakePlaylistLine("/m/c - d.ogg")}));
    Start();
    EXPECT_EQ(TotalPlayListFiles, 2);
    // Item 1 is the second line: "c - d.ogg" loses its extension, the part after the dash is the
    // title, and it is shown in capitals.
    EXPECT_EQ(GetSongTitle(PlayListEditorForm->VisualPlayListListBox->Item(1)), "D");
    // The default skin names Arial, drawn with a face of its metrics at the list's 9 pixels.
    const QFont font = PlayListEditorForm->VisualPlayListListBox->font();
    EXPECT_EQ(QFontInfo(font).family().toStdString(), "Liberation Sans");
    EXPECT_EQ(font.pixelSize(), 9);
}

TEST_F(Startup, ClosingSavesTheStateOfThatMoment)
{
    Start();
    DeckForm->show();
    DeckForm->move(222, 333);
    DeckForm->TimeDisplayMode = 1;
    DeckForm->CloseWindowButtonClick(DeckForm);
    EXPECT_TRUE(ApplicationClosing);
    FreeAllForms();
    const auto lines = Lines(settings);
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[7], "222");
    EXPECT_EQ(lines[8], "333");
    EXPECT_EQ(lines[16], "1");
}

TEST_F(Startup, TheWindowManagersCloseAlsoMarksTheClosing)
{
    Start();
    // The flag is global and may still be true from an earlier test.
    ApplicationClosing = false;
    DeckForm->show();
    DeckForm->close();
    EXPECT_TRUE(ApplicationClosing);
}

TEST_F(Startup, DeactivationAppliesAlwaysOnTopAndKeepsWindowsVisible)
{
    Start();
    DeckForm->show();
    DeckForm->AlwaysOnTop = true;
    DeckForm->AppDeactivate();
    for (TForm* form : std::initializer_list<TForm*>{DeckForm, EqualizerFormSkinned, PlayListEditorForm,
                                                     EqualizerPresetsForm, PreferencesDialogForm})
        EXPECT_TRUE(form->StayOnTop()) << form->Name();
    // Qt hides a shown widget when its window flags change, so a window has to be shown again
    // after its stay-on-top state is switched. The same is checked below for switching it off.
    EXPECT_TRUE(DeckForm->isVisible());
    DeckForm->AlwaysOnTop = false;
    DeckForm->AppDeactivate();
    EXPECT_FALSE(DeckForm->StayOnTop());
    EXPECT_TRUE(DeckForm->isVisible());
}
