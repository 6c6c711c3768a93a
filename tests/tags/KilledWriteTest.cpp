// Tag writes killed inside or between their writes: once the next open of the file has settled
// what a kill cut short, the file holds the old tag or the new one, never a mix or a fragment.
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

#include "TagTestSupport.h"
#include "WriteKiller.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>

namespace {

// An ID3v1 tag at the end of it crosses a page boundary of the file.
const std::string kAudio = "\xFF\xFB\x90\x00" + std::string(4096 - 64 - 4, '\x33');

// Names everything in the folder except a.mp3, so an empty set means no journal or temporary
// outlived the last operation.
std::set<std::string> FilesBesideTheSong(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename() != "a.mp3")
            names.insert(entry.path().filename().string());
    return names;
}

// The result of the read is ignored because the file may have no tag yet, as in the
// added-and-removed case. The read still matters, since it is also the open that settles an
// earlier kill.
bool SaveID3v1Title(const std::string& file, const std::string& title)
{
    TID3v1 tag;
    tag.ReadFromFile(file);
    tag.SetTitle(title);
    return tag.SaveToFile(file);
}

bool SaveID3v2Title(const std::string& file, const std::string& title)
{
    TID3v2 tag;
    tag.ReadFromFile(file);
    tag.SetTitle(title);
    return tag.SaveToFile(file);
}

// One way of writing, as a pair of contents that differ. Turn 0 and turn 1 undo each other, so
// they can alternate without end on the same file.
struct Writer {
    const char* name;
    std::string initial;
    // Writes the first (turn 0) or the second content.
    std::function<bool(const std::string& file, int turn)> write;
    // The next open of the file, by the tag's reader.
    std::function<void(const std::string& file)> open;
};

// Kills inside the writes of the file and of its journal, and between them.
TEST(KilledWrite, AKillInsideOrBetweenTheWritesLeavesTheOldTagOrTheNew)
{
    const auto readID3v1 = [](const std::string& file) { TID3v1().ReadFromFile(file); };
    const auto readID3v2 = [](const std::string& file) { TID3v2().ReadFromFile(file); };
    // The in-place cases start with a tag already there: 3 + 124 + 1 = 128 bytes for ID3v1, and
    // 3000 bytes of padding for ID3v2, which leaves room for a longer title. The other two start
    // from bare audio and alternate between adding a tag and removing it.
    const Writer writers[] = {
        {"ID3v1 in place", kAudio + "TAG" + std::string(124, '\0') + '\xFF',
         [](const std::string& f, int turn) { return SaveID3v1Title(f, turn ? "Second title" : "First title"); }, readID3v1},
        {"ID3v1 added and removed", kAudio,
         [](const std::string& f, int turn) { return turn ? SaveID3v1Title(f, "Title") : TID3v1().RemoveFromFile(f); }, readID3v1},
        {"ID3v2 in place", Tag(3, Frame23("TIT2", std::string("\0Old", 4)), 3000) + kAudio,
         [](const std::string& f, int turn) { return SaveID3v2Title(f, turn ? "Second title" : "First title"); }, readID3v2},
        {"ID3v2 rebuilt", kAudio,
         [](const std::string& f, int turn) { return turn ? SaveID3v2Title(f, "Title") : TID3v2().RemoveFromFile(f); }, readID3v2},
    };
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (const Writer& w : writers) {
        TempDir dir;
        const std::string file = dir.write("a.mp3", w.initial);
        // The song comes first and its "~" neighbour second.
        const std::vector<std::string> watched {file, file + "~"};
        // The two contents, and the calls of writing each once.
        ASSERT_TRUE(w.write(file, 1)) << w.name;
        TWriteCycle cycle;
        // The file holds the second content at this point, so writing turn 0 and then turn 1 makes
        // both traced runs change it. A run that wrote the same content again might show fewer
        // calls.
        for (const int turn : {0, 1})
            cycle.Add(RunTraced([&] { ::_exit(w.write(file, turn) ? 0 : 1); }, watched));
        const std::string second = ReadAll(file);
        ASSERT_TRUE(w.write(file, 0)) << w.name;
        const std::string first = ReadAll(file);
        // With equal contents the check for old or new would prove nothing, and no turn could be
        // chosen from what the file holds.
        ASSERT_NE(first, second) << w.name;
        ASSERT_FALSE(cycle.Empty()) << w.name;

        int cut = 0, torn = 0;
        for (int trial = 0; trial < 40; ++trial) {
            // Starts with the content the file does not hold, so the child's first write is
            // already a change.
            const int turn = ReadAll(file) == first ? 1 : 0;
            const TTraced run = RunTraced(
                [&] {
                    // The child alternates 0, 1, 0 and so on until the kill ends it. Its one other
                    // way out is a failed write, which exits with 1 and fails the signal check
                    // below.
                    for (int t = turn;; t ^= 1)
                        if (!w.write(file, t))
                            ::_exit(1);
                },
                watched, cycle.Kill(trial, random));
            ASSERT_TRUE(run.Killed && WIFSIGNALED(run.Status) && WTERMSIG(run.Status) == SIGKILL)
                << w.name << ": a write failed";
            cut += run.Cut;
            const std::string killed = ReadAll(file);
            // Counted before the reader opens the file, as the open is expected to repair it.
            torn += killed != first && killed != second;

            w.open(file);
            const std::string now = ReadAll(file);
            ASSERT_TRUE(now == first || now == second) << w.name << ": torn by kill " << trial;
            const std::set<std::string> left = FilesBesideTheSong(dir);
            // The message reads the first name, which exists whenever this check fails, because an
            // empty set passes.
            EXPECT_TRUE(left.empty() || left == std::set<std::string> {"a.mp3~"}) << w.name << ": " << *left.begin();
        }
        std::printf("%s: 40 kills, %d inside a write, %d left the file half-written\n", w.name, cut, torn);
        EXPECT_GT(cut, 0) << w.name << ": no kill came inside a write";
        if (cycle.Writes[0] > 0) {
            EXPECT_GT(torn, 0) << w.name << ": no kill left the file itself half-written";
        }
        // The next write removes what a kill left.
        const bool toSecond = ReadAll(file) == first;
        // Writes the content the file lacks, so the comparison below can't pass on a write that
        // did nothing.
        ASSERT_TRUE(w.write(file, toSecond ? 1 : 0)) << w.name;
        EXPECT_EQ(ReadAll(file), toSecond ? second : first) << w.name;
        EXPECT_TRUE(FilesBesideTheSong(dir).empty()) << w.name;
    }
}

TEST(KilledWrite, AnAppendCutShortIsCompletedByTheNextOpen)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio);
    // The limit is 4032 + 64 = 4096 bytes, so the first 64 of the tag's 128 bytes reach the file
    // and the attempt to go on raises the signal.
    ASSERT_EQ(KilledAtFileSizeLimit(kAudio.size() + 64, [&] { SaveID3v1Title(file, "New title"); }), SIGXFSZ);
    ASSERT_EQ(ReadAll(file).size(), kAudio.size() + 64);  // half a tag
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    EXPECT_EQ(tag.Title(), "New title");
    EXPECT_EQ(ReadAll(file).substr(0, kAudio.size() + 3), kAudio + "TAG");
    // The title lies within the first 33 bytes of the tag and so survived the cut by itself. The
    // full 128 bytes show that the open wrote the rest.
    EXPECT_EQ(ReadAll(file).size(), kAudio.size() + 128);
    EXPECT_TRUE(FilesBesideTheSong(dir).empty());
}

TEST(KilledWrite, AFileAnotherProgramWroteAfterTheKillIsLeftAlone)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio);
    ASSERT_EQ(KilledAtFileSizeLimit(kAudio.size() + 64, [&] { SaveID3v1Title(file, "New title"); }), SIGXFSZ);
    // 3 + 19 + 106 = 128 bytes, so this file is as long as the completed one would be and its
    // length can't tell the two apart.
    const std::string other = kAudio + "TAGFrom another tagger" + std::string(106, '\0');
    dir.write("a.mp3", other);
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    EXPECT_EQ(tag.Title(), "From another tagger");
    EXPECT_EQ(ReadAll(file), other);
    EXPECT_TRUE(FilesBesideTheSong(dir).empty());
}

TEST(KilledWrite, ATemporaryLeftByAKilledRebuildGivesWayToTheNextSave)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio);
    // The limit of 3000 is below the 4032 bytes of audio, so the rebuilt copy can't be finished
    // and the song must still be whole.
    ASSERT_EQ(KilledAtFileSizeLimit(3000, [&] { SaveID3v2Title(file, "Title"); }), SIGXFSZ);
    EXPECT_EQ(ReadAll(file), kAudio);
    ASSERT_TRUE(std::filesystem::exists(file + "~"));
    ASSERT_TRUE(SaveID3v2Title(file, "Title"));
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    EXPECT_EQ(tag.Title(), "Title");
    EXPECT_TRUE(FilesBesideTheSong(dir).empty());
}

}  // namespace
