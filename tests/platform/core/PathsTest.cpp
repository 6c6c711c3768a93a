/*
 * Checks how paths are split, how the program's folders and shipped files are found, how names are
 * matched without regard to case, and that the millisecond clock moves forward. The folder tests
 * build small trees in a temporary directory and point the lookup at them through environment
 * variables. Those variables belong to the whole process, so each test that sets QUORVEL_HOME
 * unsets it at its end, or later tests would look in the wrong folder.
 */
#include "platform/Clock.h"
#include "platform/Paths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

// Backslash and colon are ordinary characters in a name. An extension is the last dot and what
// follows it within the file name alone, so the dot in the folder "/m.d" does not count. Changing
// it replaces just that last part, or appends one where there is none.
TEST(Paths, SplitAtSlashOnly)
{
    EXPECT_EQ(ExtractFileName("/m/a\\b:c.mp3"), "a\\b:c.mp3");
    EXPECT_EQ(ExtractFilePath("/m/a\\b.mp3"), "/m/");
    EXPECT_EQ(ExtractFileExt("/m.d/song.mp3.temp"), ".temp");
    EXPECT_EQ(ExtractFileExt("/m.d/song"), "");
    EXPECT_EQ(ChangeFileExt("/p/quorvel", ".ini"), "/p/quorvel.ini");
    EXPECT_EQ(ChangeFileExt("/p/a.b.c", ".pls"), "/p/a.b.pls");
    EXPECT_EQ(JoinPath("/p/", "x"), "/p/x");
    EXPECT_EQ(JoinPath("/p", "x"), "/p/x");
}

TEST(Paths, ProgramFolderFollowsQuorvelHome)
{
    TempDir dir;
    ::setenv("QUORVEL_HOME", (dir.path() + "/").c_str(), 1);
    // The slash at the end of the variable is dropped, so that callers can add their own without
    // doubling it.
    EXPECT_EQ(ProgramFolder(), dir.path());
    EXPECT_EQ(ExtractFilePath(ProgramExeName()), dir.path() + "/");
    ::unsetenv("QUORVEL_HOME");
    EXPECT_TRUE(DirectoryExists(ProgramFolder()));
}

// Shipped files come from the program folder when it holds them, else from beside the
// executable; a program folder that does not exist yet is made.
TEST(Paths, ShippedFilesFromTheProgramFolderElseBesideTheExecutable)
{
    TempDir dir;
    const std::string home = dir.file("new/home");
    ::setenv("QUORVEL_HOME", home.c_str(), 1);
    const std::string exe = ExtractFileName(ProgramExeName());
    EXPECT_EQ(ShippedPath(exe), ExecutableFolder() + "/" + exe) << "a folder that does not exist";
    EXPECT_EQ(ShippedPath("Nothing/here"), ExecutableFolder() + "/Nothing/here") << "found nowhere";
    // An empty string means success, otherwise the text is the reason. Neither "new" nor "home"
    // exists at this point, so parents must be made as well.
    EXPECT_EQ(CreateProgramFolder(), "");
    EXPECT_TRUE(DirectoryExists(home));
    EXPECT_EQ(CreateProgramFolder(), "") << "one that exists";
    EXPECT_FALSE(ProgramFolderMissing());
    EXPECT_EQ(ShippedPath(exe), ExecutableFolder() + "/" + exe) << "an empty folder";
    std::filesystem::create_directories(home + "/Skins/Default");
    // Asked for in lower case, found in upper: the result has the spelling on disk, since the file
    // system itself may tell the two apart.
    EXPECT_EQ(ShippedPath("skins/default"), home + "/Skins/Default");
    dir.write("file", "");
    ::setenv("QUORVEL_HOME", dir.file("file").c_str(), 1);
    // A plain file stands where the folder should be. It is left in place and reported, and
    // ProgramFolderMissing() still says true afterwards.
    EXPECT_EQ(CreateProgramFolder(), dir.file("file") + ": Not a directory");
    EXPECT_TRUE(ProgramFolderMissing());
    ::setenv("QUORVEL_HOME", dir.file("file/home").c_str(), 1);
    EXPECT_EQ(CreateProgramFolder(), dir.file("file/home") + ": Not a directory") << "below a file";
    ::unsetenv("QUORVEL_HOME");
    EXPECT_EQ(CreateProgramFolder(), "");
    EXPECT_FALSE(ProgramFolderMissing());
}

// A path into some install's shipped folder names the same place as this install ships it,
// the program folder's own first; other paths stay as they are.
TEST(Paths, PathsIntoAnInstallsShippedFolderNameThisInstalls)
{
    TempDir dir;
    ::setenv("QUORVEL_HOME", dir.path().c_str(), 1);
    const std::string own = dir.write("VisPlugins/mine/Mine.svp", "");
    const std::string exe = ExecutableFolder();
    // The folder name is compared as a whole component and without regard to case, so "Skins"
    // matches but "my skins" does not. A relative path, an empty component or ".." leaves the path
    // untouched. When the name occurs twice, the part after the first one is kept.
    const struct {
        std::string path, name;
        // How many components may follow the folder name: with 2, "VisPlugins/default/x.svp" is
        // mapped but "VisPlugins/a/b/x.svp" is not; with 0 the path must end in the name itself.
        int depth;
        std::string expected;
    } cases[] = {
        {"/old/install/skins", "skins", 0, exe + "/skins"},
        {"/old/install/Skins", "skins", 0, exe + "/skins"},
        {"/skins", "skins", 0, exe + "/skins"},
        {"/old/install/skins/", "skins", 0, "/old/install/skins/"},
        {"/old/install/skins/Default", "skins", 0, "/old/install/skins/Default"},
        {"skins", "skins", 0, "skins"},
        {"/home/me/my skins", "skins", 0, "/home/me/my skins"},
        {"/old/VisPlugins/default/SoniqueVisTemplates.svp", "VisPlugins", 2,
         exe + "/VisPlugins/default/SoniqueVisTemplates.svp"},
        {"/old/VisPlugins/x.svp", "VisPlugins", 2, exe + "/VisPlugins/x.svp"},
        {"/old/visplugins/MINE/mine.svp", "VisPlugins", 2, own},
        {own, "VisPlugins", 2, own},
        {"/old/VisPlugins/VisPlugins/x.svp", "VisPlugins", 2, exe + "/VisPlugins/VisPlugins/x.svp"},
        {"/old/VisPlugins/a/b/x.svp", "VisPlugins", 2, "/old/VisPlugins/a/b/x.svp"},
        {"/old/VisPlugins/../x.svp", "VisPlugins", 2, "/old/VisPlugins/../x.svp"},
        {"/old/VisPlugins//x.svp", "VisPlugins", 2, "/old/VisPlugins//x.svp"},
        {"/old/DSPPlugins/ ", "DSPPlugins", 2, exe + "/DSPPlugins/ "},
        {"/old/Elsewhere/dsp_x.so", "DSPPlugins", 2, "/old/Elsewhere/dsp_x.so"},
        {"", "DSPPlugins", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShippedPathOf(c.path, c.name, c.depth), c.expected) << c.path;
    ::unsetenv("QUORVEL_HOME");
}

// The folders of a name are the program folder's own and the shipped one, each once.
TEST(Paths, ShippedFoldersTheProgramFoldersOwnFirst)
{
    // The test's build folder stands for the install: it holds "CMakeFiles".
    TempDir dir;
    const std::string exe = ExecutableFolder();
    ::setenv("QUORVEL_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(ShippedFolders("Nothing"), std::vector<std::string>{});
    EXPECT_EQ(ShippedFolders("CMakeFiles"), std::vector<std::string>{exe + "/CMakeFiles"});
    std::filesystem::create_directory(dir.file("cmakefiles"));
    // The program folder's copy comes first and keeps its own spelling, though the name was asked
    // for in another.
    EXPECT_EQ(ShippedFolders("CMakeFiles"), (std::vector<std::string>{dir.file("cmakefiles"), exe + "/CMakeFiles"}));
    // Removed before the link is made, or two entries differing only in case would match the name.
    std::filesystem::remove(dir.file("cmakefiles"));
    std::filesystem::create_directory_symlink(exe + "/CMakeFiles", dir.file("CMakeFiles"));
    // The link leads to the shipped folder, so both candidates are one place. Comparing path texts
    // would list it twice.
    EXPECT_EQ(ShippedFolders("CMakeFiles"), std::vector<std::string>{dir.file("CMakeFiles")}) << "one folder";
    ::unsetenv("QUORVEL_HOME");
}

TEST(Paths, MusicFolderFromUserDirsElseHome)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("Musik"));
    // The lookup must skip the comment line and put the value of HOME, set below, in place of
    // $HOME.
    dir.write("config/user-dirs.dirs", "# comment\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    ::setenv("HOME", dir.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    ::unsetenv("XDG_MUSIC_DIR");
    EXPECT_EQ(UserMusicFolder(), dir.file("Musik"));
    std::filesystem::remove(dir.file("Musik"));
    // The setting still names the folder, but it no longer exists, so the home folder is the
    // answer.
    EXPECT_EQ(UserMusicFolder(), dir.path());
}

TEST(ResolveFileIgnoringCase, ExactFirstElseFirstSortedMatch)
{
    TempDir dir;
    dir.write("Skins/Default/MAIN.BMP", "1");
    dir.write("Skins/Default/main.bmp", "2");
    dir.write("Skins/Default/Main.bmp", "3");
    dir.write("Skins/Default/eqmain.bmp", "4");
    // An exact name wins over others. Without one, the first in byte order is taken, where
    // capitals come before small letters: "MAIN.BMP", "Main.bmp", "main.bmp". Folders on the way
    // are matched the same way, and one that is missing gives no result.
    const struct {
        const char* name;
        const char* found;  // relative, or null for none
    } cases[] = {
        {"Skins/Default/main.bmp", "Skins/Default/main.bmp"},
        {"skins/default/mAIN.bmp", "Skins/Default/MAIN.BMP"},  // "MAIN.BMP" sorts first
        {"skins/Default/EQMAIN.BMP", "Skins/Default/eqmain.bmp"},
        {"skins/Default/none.bmp", nullptr},
        {"other/main.bmp", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = ResolveFileIgnoringCase(dir.path(), c.name);
        if (c.found)
            EXPECT_EQ(found, dir.file(c.found)) << c.name;
        else
            EXPECT_FALSE(found.has_value()) << c.name;
    }
}

TEST(Clock, MillisecondsNeverGoBack)
{
    const std::int64_t a = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::int64_t b = timeGetTime();
    // The lower limit leaves a millisecond of slack under the 20 slept. The upper one allows for a
    // busy machine yet still catches a wrong unit: microseconds would show about 20000.
    EXPECT_GE(b - a, 19);
    EXPECT_LT(b - a, 2000);
}
