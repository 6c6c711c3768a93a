#include "platform/Clock.h"
#include "platform/Paths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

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
    EXPECT_EQ(CreateProgramFolder(), "");
    EXPECT_TRUE(DirectoryExists(home));
    EXPECT_EQ(CreateProgramFolder(), "") << "one that exists";
    EXPECT_FALSE(ProgramFolderMissing());
    EXPECT_EQ(ShippedPath(exe), ExecutableFolder() + "/" + exe) << "an empty folder";
    std::filesystem::create_directories(home + "/Skins/Default");
    EXPECT_EQ(ShippedPath("skins/default"), home + "/Skins/Default");
    dir.write("file", "");
    ::setenv("QUORVEL_HOME", dir.file("file").c_str(), 1);
    EXPECT_EQ(CreateProgramFolder(), dir.file("file") + ": Not a directory");
    EXPECT_TRUE(ProgramFolderMissing());
    ::setenv("QUORVEL_HOME", dir.file("file/home").c_str(), 1);
    EXPECT_EQ(CreateProgramFolder(), dir.file("file/home") + ": Not a directory") << "below a file";
    ::unsetenv("QUORVEL_HOME");
    EXPECT_EQ(CreateProgramFolder(), "");
    EXPECT_FALSE(ProgramFolderMissing());
}

TEST(Paths, MusicFolderFromUserDirsElseHome)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("Musik"));
    dir.write("config/user-dirs.dirs", "# comment\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    ::setenv("HOME", dir.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    ::unsetenv("XDG_MUSIC_DIR");
    EXPECT_EQ(UserMusicFolder(), dir.file("Musik"));
    std::filesystem::remove(dir.file("Musik"));
    EXPECT_EQ(UserMusicFolder(), dir.path());
}

TEST(ResolveFileIgnoringCase, ExactFirstElseFirstSortedMatch)
{
    TempDir dir;
    dir.write("Skins/Default/MAIN.BMP", "1");
    dir.write("Skins/Default/main.bmp", "2");
    dir.write("Skins/Default/Main.bmp", "3");
    dir.write("Skins/Default/eqmain.bmp", "4");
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
    EXPECT_GE(b - a, 19);
    EXPECT_LT(b - a, 2000);
}
