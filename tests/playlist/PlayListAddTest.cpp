#include "playlist/PlayListAdd.h"

#include "playlist/PlaylistLine.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

std::vector<std::string> Paths(const std::vector<std::string>& lines)
{
    std::vector<std::string> paths;
    for (const std::string& line : lines)
        paths.push_back(GetSongPath(line));
    return paths;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

} // namespace

TEST(AddDirFilesByMask, MatchesIgnoringCaseFilesAndFoldersAlike)
{
    TempDir dir;
    dir.write("b.mp3", "x");
    dir.write("A.MP3", "x");
    dir.write("c.ogg", "x");
    dir.write("notes.txt", "x");
    std::filesystem::create_directory(dir.file("x.mp3"));
    std::vector<std::string> lines;
    AddDirFilesByMask(dir.path(), "*.mp3", lines);
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{dir.file("A.MP3"), dir.file("b.mp3"), dir.file("x.mp3")}));
    EXPECT_EQ(lines[0], MakePlaylistLine(dir.file("A.MP3")));

    // A trailing slash is not doubled; a mask without matches and a missing folder add nothing.
    std::vector<std::string> more;
    AddDirFilesByMask(dir.path() + "/", "*.ogg", more);
    AddDirFilesByMask(dir.path(), "*.umx", more);
    AddDirFilesByMask(dir.file("missing"), "*.mp3", more);
    EXPECT_EQ(Paths(more), (std::vector<std::string>{dir.file("c.ogg")}));
}

TEST(AddDirFilesByMask, LinksFifosAndUnstorableNames)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/deep.mp3", "x");
    // A link back to the folder and a FIFO are listed by name, never entered or opened.
    std::filesystem::create_directory_symlink(dir.path(), dir.file("loop.mp3"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.mp3").c_str(), 0600), 0);
    dir.write("line\nbreak.mp3", "x");
    dir.write(std::string("a") + PL_SONGTITLE_ID.data() + "b.mp3", "x");
    std::vector<std::string> lines;
    AddDirFilesByMask(dir.path(), "*.mp3", lines);
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{dir.file("loop.mp3"), dir.file("pipe.mp3")}));
    GetFileInfoFromTagID(lines);  // reads no FIFO
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{dir.file("loop.mp3"), dir.file("pipe.mp3")}));
}

TEST(SongNamesToPlaylistLines, SkipsNamesThatCannotBeLines)
{
    const std::vector<std::string> lines =
        SongNamesToPlaylistLines({"/m/a.mp3", "", "/m/tab\there.mp3", "/m/x;PL_SONGARTIST_ID=y.mp3", "/m/a.mp3"});
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{"/m/a.mp3", "/m/a.mp3"}));  // twice is twice
}

TEST(FolderWithoutTrailingSlash, KeepsTheRoot)
{
    EXPECT_EQ(FolderWithoutTrailingSlash("/m/songs/"), "/m/songs");
    EXPECT_EQ(FolderWithoutTrailingSlash("/m/songs"), "/m/songs");
    EXPECT_EQ(FolderWithoutTrailingSlash("/"), "/");
}

TEST(ReadArtistTitleFromTags, TagsOfRealFiles)
{
    TempDir dir;
    const std::string wav = dir.file("tone.wav");
    ASSERT_EQ(RunShell("sox -n -r 44100 -c 2 -b 16 " + Quote(wav) + " synth 0.2 sine 440"), 0);
    const std::string both = dir.file("abba - waterloo.mp3"), v1 = dir.file("v1.mp3"), none = dir.file("some - name.mp3");
    const std::string ogg = dir.file("x.ogg");
    for (const std::string& mp3 : {both, v1, none})
        ASSERT_EQ(RunShell("lame --quiet -b 128 " + Quote(wav) + " " + Quote(mp3)), 0);
    // ID3v2 with an empty title over an ID3v1 title: the file-name guess wins.
    ASSERT_EQ(RunShell("id3v2 -1 -t V1Title -a V1Artist " + Quote(both) + " && id3v2 -2 -a V2Artist " + Quote(both)), 0);
    ASSERT_EQ(RunShell("id3v2 -1 -t Only -a One " + Quote(v1)), 0);
    ASSERT_EQ(RunShell("oggenc -Q -t 'Ogg Title' -a 'Ogg Artist' -o " + Quote(ogg) + " " + Quote(wav)), 0);

    const struct {
        std::string path;
        const char* artist;
        const char* title;
    } cases[] = {
        {both, "V2Artist", "Waterloo"},
        {v1, "One", "Only"},
        {none, "Some", "Name"},
        {ogg, "Ogg Artist", "Ogg Title"},
        {wav, "Unknown Artist", "Tone"},          // WAV: nothing read
        {dir.file("gone.mp3"), "Unknown Artist", "Gone"},
    };
    for (const auto& c : cases) {
        std::string line = MakePlaylistLine(c.path);
        SetSongArtist("Unknown Artist", line);
        ReadArtistTitleFromTags(line);
        EXPECT_EQ(GetSongArtist(line), c.artist) << c.path;
        EXPECT_EQ(GetSongTitle(line), c.title) << c.path;
    }
}

TEST(GetFileInfoFromTagID, SkipsCDEntries)
{
    std::vector<std::string> lines = {MakePlaylistLine("/dev/sr0/Track01.cda"), MakePlaylistLine("/dev/sr0/TRACK02.CDA")};
    const std::vector<std::string> before = lines;
    GetFileInfoFromTagID(lines);
    EXPECT_EQ(lines, before);
    EXPECT_TRUE(IsCDEntry(lines[1]));
    EXPECT_FALSE(IsCDEntry(MakePlaylistLine("/m/a.mp3")));
}
