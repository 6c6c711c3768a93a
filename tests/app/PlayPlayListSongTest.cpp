// PlayPlayListSong on the real windows, with the front-end's slots recording their calls.
#include "app/ProgramBody.h"
#include "audio/KestrovanAudioApi.h"
#include "playlist/PlayListEditor.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"

#include "MessageRecorder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs PlayPlayListSong on real forms while the audio slots hold functions that only note their
// own names, so a test can compare the exact order of audio calls without any sound. The fixture
// builds the forms, swaps the slots and resets the player's globals. A test then fills the list
// box, sets the current index or selection, makes one call, and checks this list together with the
// index and the deck's texts. The slots and globals belong to the whole process, so set-up and
// tear-down must put them back around each test.
std::vector<std::string> g_calls;

// The # operator turns the slot's name into the recorded string, so RecordSeek pushes "Seek" and
// the expected lists below can use the bare names.
#define RECORDING_SLOT(name) \
    void Record##name() { g_calls.push_back(#name); }
RECORDING_SLOT(Resume)
RECORDING_SLOT(Stop)
RECORDING_SLOT(LoadSong)
RECORDING_SLOT(InstallEQ)
RECORDING_SLOT(RemoveEQ)
RECORDING_SLOT(InstallAutoVolume)
RECORDING_SLOT(RemoveAutoVolume)
RECORDING_SLOT(InstallDSPPlugin)
RECORDING_SLOT(RemoveDSPPlugin)
RECORDING_SLOT(Seek)
RECORDING_SLOT(SetBalance)
RECORDING_SLOT(SetPitch)
RECORDING_SLOT(SetVolume)
RECORDING_SLOT(Play)
#undef RECORDING_SLOT

class PlayPlayListSongTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
        LinkProgramFolders(home);
        ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
        CreateAllForms();
        // Announced before InitializePlayer because that call raises the message: no audio
        // back-end has been registered here.
        Messages().Expect("Audio API Message", "Error Loading Audio API");
        DeckForm->InitializePlayer();
        // Replaced only after InitializePlayer, so that calls made during start-up do not reach
        // the recorders.
        AudioResume = RecordResume;
        AudioStop = RecordStop;
        AudioLoadSong = RecordLoadSong;
        AudioInstallEQ = RecordInstallEQ;
        AudioRemoveEQ = RecordRemoveEQ;
        AudioInstallAutoVolume = RecordInstallAutoVolume;
        AudioRemoveAutoVolume = RecordRemoveAutoVolume;
        AudioInstallDSPPlugin = RecordInstallDSPPlugin;
        AudioRemoveDSPPlugin = RecordRemoveDSPPlugin;
        AudioSeek = RecordSeek;
        AudioSetBalance = RecordSetBalance;
        AudioSetPitch = RecordSetPitch;
        AudioSetVolume = RecordSetVolume;
        AudioPlay = RecordPlay;
        g_calls.clear();
        // Globals keep their values from one test to the next, so the ones that steer the choice
        // of entry and the sequence of calls start from known values.
        CurrentSongIndex = 0;
        ShuffleEnabled = RepeatEnabled = false;
        EQEnabled = AutoVolumeEnabled = DSPPluginEnabled = false;
        SkinKind = 0;
    }
    void TearDown() override
    {
        // Done before the forms are freed, so nothing they call while closing is recorded and the
        // next test starts without recorders in the slots.
        for (TAudioProcedure* slot : AudioProcedureSlots)
            *slot = AudioNoOperation;
        FreeAllForms();
        ::unsetenv("QUORVEL_HOME");
    }
    void Fill(int count)
    {
        // The paths need not exist, since the recording LoadSong opens nothing. Entries go
        // straight into the list box, so the total is set by hand to match it.
        TListBox& list = *PlayListEditorForm->VisualPlayListListBox;
        list.Clear();
        for (int i = 0; i < count; ++i)
            list.AddItem(MakePlaylistLine("/m/artist" + std::to_string(i) + " - title" + std::to_string(i) + ".mp3"));
        TotalPlayListFiles = count;
    }

    // Destroyed with the fixture, after TearDown, so the folder is still there while the forms are
    // being freed.
    TempDir home;
};

} // namespace

TEST_F(PlayPlayListSongTest, FirstSelectedEntryRunsTheWholeSequenceInOrder)
{
    Fill(3);
    PlayListEditorForm->VisualPlayListListBox->SetSelected(2, true);
    // Automatic volume stays off, which is why neither its remove nor its install call appears in
    // the expected list.
    EQEnabled = DSPPluginEnabled = true;
    BalanceSliderRecord.Position = 40;
    PitchSliderRecord.Position = 55;
    VolumeSliderRecord.Position = 78;
    PlayListEditorForm->PlayPlayListSong(1);
    // Effects are removed before the load and installed after it, and Stop comes twice: once
    // before the load and again after Seek, ahead of the levels and Play.
    const std::vector<std::string> expected = {"Resume",  "Stop",      "RemoveEQ", "RemoveDSPPlugin", "LoadSong",
                                               "InstallEQ", "InstallDSPPlugin", "Seek", "Stop", "SetBalance",
                                               "SetPitch", "SetVolume", "Play"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(CurrentSongIndex, 2);
    EXPECT_EQ(CurrentPlaylistLine, PlayListEditorForm->VisualPlayListListBox->Item(2));
    EXPECT_EQ(PlayListEditorForm->VisualPlayListListBox->ItemIndex(), 2);
    EXPECT_EQ(DeckForm->ArtistMarquee.Text, "Artist2");
    EXPECT_EQ(DeckForm->TitleMarquee.Text, "Title2");
    EXPECT_EQ(DeckForm->KbpsText, "128");
    EXPECT_EQ(DeckForm->KhzText, "44");
    EXPECT_EQ(BalanceLevel, 40);
    EXPECT_EQ(PitchLevel, 55);
    EXPECT_EQ(VolumeLevel, 78);
}

TEST_F(PlayPlayListSongTest, ModesByTable)
{
    // Modes used below: 0 goes back, 1 plays the selection, 2 resumes, 3 goes forward, 4 plays a
    // pick from the list. With three entries, back from 0 wraps to 2. Forward from 2 wraps to 0,
    // and without repeat that song is loaded but not played.
    const std::vector<std::string> loadAndPlay = {"Resume", "Stop", "LoadSong", "Seek", "Stop",
                                                  "SetBalance", "SetPitch", "SetVolume", "Play"};
    const std::vector<std::string> loadOnly = {"Resume", "Stop", "LoadSong", "Seek", "Stop"};
    const std::vector<std::string> nothing;
    const struct {
        const char* what;
        int entries, current, selected, mode;
        bool repeat;
        int index;
        // A reference lets the rows share the named lists. The rows that write {"Resume"} bind a
        // temporary, which lives as long as the array because the rows are initialised with
        // braces.
        const std::vector<std::string>& calls;
        const char* status;
    } cases[] = {
        {"forward after start-up", 3, 0, -1, 3, false, 1, loadAndPlay, ""},
        {"backward after start-up", 3, 0, -1, 0, false, 2, loadAndPlay, ""},
        {"forward on the last, no repeat", 3, 2, -1, 3, false, 0, loadOnly, "Stopped"},
        {"forward on the last, repeat", 3, 2, -1, 3, true, 0, loadAndPlay, ""},
        {"play with nothing selected", 3, 1, -1, 1, false, -1, nothing, ""},
        {"list pick with nothing selected", 3, 1, -1, 4, false, -1, nothing, ""},
        {"forward with nothing current", 3, -1, -1, 3, false, 0, loadAndPlay, ""},
        {"backward with nothing current", 3, -1, -1, 0, false, 2, loadAndPlay, ""},
        {"resume", 3, 1, -1, 2, false, 1, {"Resume"}, ""},
        {"resume after a shorter list", 3, 7, -1, 2, false, 0, {"Resume"}, ""},
        {"forward on an empty list", 0, 4, -1, 3, false, 0, nothing, "Stopped"},
        {"backward on an empty list", 0, 4, -1, 0, false, 0, nothing, ""},
        {"backward on an empty list from the first", 0, 0, -1, 0, false, -1, nothing, ""},
        {"list pick", 3, 0, 1, 4, false, 1, loadAndPlay, ""},
    };
    for (const auto& c : cases) {
        Fill(c.entries);
        if (c.selected >= 0)
            PlayListEditorForm->VisualPlayListListBox->SetSelected(c.selected, true);
        // Set after Fill, which leaves the index alone. Some rows rely on an index past the end: 7
        // with three entries resumes at 0.
        CurrentSongIndex = c.current;
        RepeatEnabled = c.repeat;
        // Cleared for each row, so a "Stopped" left by an earlier row cannot pass for this one's.
        DeckForm->PlayerStatusText = "";
        g_calls.clear();
        PlayListEditorForm->PlayPlayListSong(c.mode);
        EXPECT_EQ(CurrentSongIndex, c.index) << c.what;
        EXPECT_EQ(g_calls, c.calls) << c.what;
        EXPECT_EQ(DeckForm->PlayerStatusText, c.status) << c.what;
    }
}

TEST_F(PlayPlayListSongTest, WinampSkinsNumberTheArtistAndLeaveTheTitle)
{
    Fill(3);
    SkinKind = 1;
    DeckForm->TitleMarquee.Text = "kept";
    // Nonzero beforehand, so the zeros checked below show that both marquees restart, even the
    // title whose text stays.
    DeckForm->ArtistMarquee.Counter = DeckForm->TitleMarquee.Counter = 5;
    PlayListEditorForm->PlayPlayListSong(3);
    // The number counts from one: forward from index 0 reaches index 1, shown as 2.
    EXPECT_EQ(DeckForm->ArtistMarquee.Text, "2.Artist1");
    EXPECT_EQ(DeckForm->TitleMarquee.Text, "kept");
    EXPECT_EQ(DeckForm->ArtistMarquee.Counter, 0);
    EXPECT_EQ(DeckForm->TitleMarquee.Counter, 0);
}

TEST_F(PlayPlayListSongTest, DeleteKeepsTheCurrentEntry)
{
    Fill(5);
    CurrentSongIndex = 3;
    TListBox& list = *PlayListEditorForm->VisualPlayListListBox;
    list.SetSelected(0, true);
    list.SetSelected(3, true);
    // Read before the deletion, while the entry is still at index 4. Removing 0 and 3 leaves the
    // old 1, 2 and 4. One removed entry lay before the current 3, so the index drops to 2, where
    // the old 4 now stands.
    const std::string fifth = list.Item(4);
    int key = VK_DELETE;
    PlayListEditorForm->VisualPlayListListBoxKeyDown(&list, key, TShiftState());
    EXPECT_EQ(TotalPlayListFiles, 3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(CurrentSongIndex, 2);
    EXPECT_EQ(list.Item(2), fifth);  // the entry that moved into the current one's place
}
