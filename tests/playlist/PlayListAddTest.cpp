#include "playlist/PlayListAdd.h"

#include "playlist/PlaylistLine.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Reduces lines to their paths, so that a case can compare which entries were added and in what
// order.
std::vector<std::string> Paths(const std::vector<std::string>& lines)
{
    std::vector<std::string> paths;
    for (const std::string& line : lines)
        paths.push_back(GetSongPath(line));
    return paths;
}

} // namespace

TEST(AddDirFilesByMask, MatchesFilesIgnoringCase)
{
    TempDir dir;
    dir.write("b.mp3", "x");
    dir.write("A.MP3", "x");
    dir.write("c.ogg", "x");
    dir.write("notes.txt", "x");
    std::vector<std::string> lines;
    AddDirFilesByMask(dir.path(), "*.mp3", lines);
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{dir.file("A.MP3"), dir.file("b.mp3")}));
    EXPECT_EQ(lines[0], MakePlaylistLine(dir.file("A.MP3")));

    // A trailing slash is not doubled; a mask without matches and a missing folder add nothing.
    std::vector<std::string> more;
    AddDirFilesByMask(dir.path() + "/", "*.ogg", more);
    AddDirFilesByMask(dir.path(), "*.umx", more);
    AddDirFilesByMask(dir.file("missing"), "*.mp3", more);
    EXPECT_EQ(Paths(more), (std::vector<std::string>{dir.file("c.ogg")}));
}

// Only files are songs: a link to a file is one; folders, a link back to the folder, a FIFO,
// a device and a dangling link are not, and none of them is entered or opened.
TEST(AddDirFilesByMask, OnlyFilesThroughLinksAndNoUnstorableNames)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/deep.mp3", "x");
    std::filesystem::create_directory(dir.file("dir.mp3"));
    std::filesystem::create_directory_symlink(dir.path(), dir.file("loop.mp3"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.mp3").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.mp3"));
    std::filesystem::create_symlink(dir.file("missing"), dir.file("dangling.mp3"));
    std::filesystem::create_symlink(dir.write("song", "x"), dir.file("linked.mp3"));
    dir.write("line\nbreak.mp3", "x");
    dir.write(std::string("a") + PL_SONGTITLE_ID.data() + "b.mp3", "x");
    std::vector<std::string> lines;
    AddDirFilesByMask(dir.path(), "*.mp3", lines);
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{dir.file("linked.mp3")}));
}

TEST(SongNamesToPlaylistLines, SkipsNamesThatCannotBeLines)
{
    // The empty name, the one with a tab and the one holding a marker drop out, while the repeated
    // path stays twice.
    const std::vector<std::string> lines =
        SongNamesToPlaylistLines({"/m/a.mp3", "", "/m/tab\there.mp3", "/m/x;PL_SONGARTIST_ID=y.mp3", "/m/a.mp3"});
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{"/m/a.mp3", "/m/a.mp3"}));  // twice is twice
}

TEST(FolderWithoutTrailingSlash, KeepsTheRoot)
{
    EXPECT_EQ(FolderWithoutTrailingSlash("/m/songs/"), "/m/songs");
    EXPECT_EQ(FolderWithoutTrailingSlash("/m/songs"), "/m/songs");
    // Cutting the slash here would leave an empty name, so the root is returned as it is.
    EXPECT_EQ(FolderWithoutTrailingSlash("/"), "/");
}

TEST(IsCDEntry, ByExtensionInAnyCase)
{
    EXPECT_TRUE(IsCDEntry(MakePlaylistLine("/dev/sr0/Track01.cda")));
    EXPECT_TRUE(IsCDEntry(MakePlaylistLine("/dev/sr0/TRACK02.CDA")));
    EXPECT_FALSE(IsCDEntry(MakePlaylistLine("/m/a.mp3")));
    EXPECT_FALSE(IsCDEntry("Track01.cda"));  // no markers: no path
}
