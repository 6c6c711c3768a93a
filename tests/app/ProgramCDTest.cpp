// The built program in a real X server with a CD drive preloaded: what it keeps of a disc goes
// to the home's local CD database.
#include "cdinfo/Cddb.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"
#include "shell/DeckSettings.h"

#include "FakeDrive.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

// The file information of a CD entry whose disc the home's database knows opens the submission
// dialog on the stored information; "Save Local" writes what it shows back there, one revision
// up, and nothing beside the executable, whose folder holds only the shipped library.
TEST(ProgramCD, SaveLocalWritesUnderTheHomeNeverBesideTheExecutable)
{
    TempDir home, bin;
    LinkProgramFolders(home);
    const std::string program = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program";
    fs::copy_file(program + "/quorvel", bin.file("quorvel"));
    fs::create_directory(bin.file("LocalCDDatabase"));
    const std::string library = bin.file("LocalCDDatabase/LocalCDDB.so");
    fs::copy_file(program + "/LocalCDDatabase/LocalCDDB.so", library);
    const auto stored = [&] {
        TFakeTransport transport;
        transport.Drives["/dev/sr0"] = {.Inquiry = "FAKE    CDROM", .Disc = TwoTrackDisc()};
        auto cddb = std::make_unique<TCddb>();
        cddb->LocalCDDBPath = library;
        cddb->LocalCDDBDir = home.file("LocalCDDatabase");
        EXPECT_TRUE(cddb->SelectDrive("/dev/sr0"));
        return cddb;
    };
    {
        const auto cddb = stored();
        cddb->CDInfo.Artist = "Stored Artist";
        cddb->CDInfo.Title = "Stored Title";
        cddb->CDInfo.Category = "rock";
        cddb->CDInfo.TrackTitles[0] = "One";
        cddb->CDInfo.TrackTitles[1] = "Two";
        ASSERT_EQ(cddb->SaveLocal(), 0);
    }
    ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
    TDeckSettingsBlock block;
    block.ResetSomeGeneralPurposeVariables();
    block.UseFreedb = false;
    block.SetSavedSettingsINIStrings();
    ::unsetenv("QUORVEL_HOME");
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.ini"), block.SettingsList));
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.pls"), {MakePlaylistLine("/dev/sr0/Track01.cda")}));
    fs::create_directory(home.file("dev"));
    home.write("dev/sr0", "");
    const std::string run = bin.write("run.sh", "QUORVEL_FAKE_DEV='" + home.file("dev") + "' LD_PRELOAD='" +
                                                    FAKE_CDROM_PRELOAD + "' exec '" + bin.file("quorvel") + "'\n");
    fs::permissions(run, fs::perms::owner_exec, fs::perm_options::add);

    // The entry selected, MISC then INFO; a new title typed, "Save Local" and the message's OK.
    const std::string script =
        "wait_for() { for i in $(seq 50); do w=$(xdotool search --onlyvisible --name \"^$1$\") && break; sleep 0.1; done; }\n"
        "wait_for 'Quorvel Audio Player Playlist Editor'\n"
        "xdotool mousemove --window $w 60 24 click 1 sleep 0.3 mousemove --window $w 110 107 click 1 sleep 0.5 "
        "  mousemove --window $w 111 88 click 1\n"
        "wait_for 'Submit CD Information'; sleep 0.3\n"
        "xdotool mousemove --window $w 130 95 click 1 key ctrl+a type 'Typed Title'\n"
        "xdotool mousemove --window $w 299 363 click 1\n"
        "wait_for 'Quorvel Audio Player v1.3'; xdotool key Return; sleep 0.5\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script, run), 0)
        << ReadAll(home.file("out.txt"));

    const auto cddb = stored();
    ASSERT_EQ(cddb->ReadLocal(), 0);
    EXPECT_EQ(cddb->CDInfo.Revision, 2);
    EXPECT_EQ(cddb->CDInfo.Artist, "Stored Artist");
    EXPECT_EQ(cddb->CDInfo.Title, "Typed Title");
    EXPECT_EQ(cddb->CDInfo.TrackTitles[1], "Two");
    std::vector<std::string> beside;
    for (const auto& entry : fs::recursive_directory_iterator(bin.path()))
        beside.push_back(fs::relative(entry.path(), bin.path()).string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"LocalCDDatabase", "LocalCDDatabase/LocalCDDB.so", "quorvel", "run.sh"}));
}
