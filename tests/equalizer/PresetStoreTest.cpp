// The preset store and the user presets file.
#include "equalizer/PresetStore.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"
#include "skins/SkinUnit.h"

#include "MessageRecorder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks the store of equalizer presets and the text file that keeps its user slots, by filling
// the global EQPresets, saving, and loading it back. The store holds 30 records: 0..9 predefined,
// 10..29 for the user, and the file has only the latter, as blocks of 14 lines. The tests write
// whole or damaged files, or put something else in the file's place, then look at the records, the
// raw bytes and the messages shown. Because the store is global, the fixture resets it before each
// test.
const std::array<std::int32_t, 10> Flat{50, 50, 50, 50, 50, 50, 50, 50, 50, 50};

// The file's lines as an independent reader sees them: CR LF after every line.
std::vector<std::string> FileLines(const std::string& path)
{
    // Splits the raw bytes itself instead of using the player's reader, so an error shared by the
    // player's writing and reading would still show.
    const std::string bytes = ReadAll(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // After the loop start is just past the last CR LF. For "a\r\nb\r\n" it goes 0, 3, 6, the
    // size; without the final CR LF it would stay at 3 and the check would fail.
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

// The inverse of FileLines, used to put a file on disk without the player's own writing.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Holds for slots nobody has filled: name, levels and both flags must all be the defaults, so a
// value left over from a rejected file would show.
void ExpectEmptyUserSlots()
{
    EXPECT_EQ(EQPresets.Count, 30);
    for (int i = 10; i < 30; ++i) {
        const EQPresetsRecord& p = EQPresets.Presets[std::size_t(i)];
        EXPECT_EQ(p.Name, "User Preset <Empty>") << i;
        EXPECT_EQ(p.PreAmp, 50);
        EXPECT_EQ(p.Bands, Flat);
        EXPECT_FALSE(p.Defined);
        EXPECT_TRUE(p.User);
    }
}

struct PresetStore : testing::Test {
    void SetUp() override
    {
        // Drops what the previous test left in the global store before the defaults are filled in.
        EQPresets = {};
        InitAllPresets();
        path = dir.file("quorvel.eqp");
    }
    TempDir dir;
    std::string path;
    std::vector<std::string> list;
};

} // namespace

TEST_F(PresetStore, TenPredefinedPresetsAndTwentyEmptyUserSlots)
{
    ExpectEmptyUserSlots();
    const EQPresetsRecord& rock = EQPresets.Presets[5];
    EXPECT_EQ(rock.Name, "Rock        (Predefined)");
    EXPECT_EQ(rock.Bands, (std::array<std::int32_t, 10>{75, 75, 67, 30, 23, 34, 66, 79, 79, 86}));
    const EQPresetsRecord& treble = EQPresets.Presets[9];
    EXPECT_EQ(treble.Name, "Full Treble (Predefined)");
    EXPECT_EQ(treble.Bands, (std::array<std::int32_t, 10>{12, 12, 12, 12, 33, 64, 86, 100, 100, 100}));
    for (int i = 0; i < 10; ++i) {
        const EQPresetsRecord& p = EQPresets.Presets[std::size_t(i)];
        // Names are padded so that the suffix lines up: "Rock" and 8 blanks make 12 characters,
        // "(Predefined)" is another 12.
        EXPECT_EQ(p.Name.size(), 24u) << p.Name;
        EXPECT_EQ(p.Name.substr(12), "(Predefined)");
        EXPECT_EQ(p.PreAmp, 50);
        EXPECT_TRUE(p.Defined);
        EXPECT_FALSE(p.User);
    }
    EXPECT_EQ(FindFirstEmptyUserPreset(), 10);
}

TEST_F(PresetStore, WithoutAFileStartUpWritesTwentyEmptyUserPresets)
{
    LoadUserPresetsFile(path, list);
    const std::vector<std::string> lines = FileLines(path);
    // Twenty slots of 14 lines: name, pre-amplifier, ten bands, Defined, User. It is an ASSERT
    // because the iterators below would run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 280u);
    for (int block = 0; block < 20; ++block) {
        const auto first = lines.begin() + 14 * block;
        EXPECT_EQ(std::vector<std::string>(first, first + 14),
                  (std::vector<std::string>{"User Preset <Empty>", "50", "50", "50", "50", "50", "50", "50", "50", "50",
                                            "50", "50", "False", "True"}));
    }
    ExpectEmptyUserSlots();
}

TEST_F(PresetStore, UserPresetsSurviveTheFileUnchanged)
{
    EQPresetsRecord& mine = EQPresets.Presets[12];
    mine = {"", 0, {150, -3, 0, 100, 50, 50, 50, 50, 50, 7}, true, true};
    EQPresets.Presets[29].Name = "Late Night";
    EQPresets.Presets[29].Defined = true;
    SaveUserPresetsFile(path, list);

    // Puts the defaults back in memory, so that the name, level and flag checked below can only
    // come from the file.
    InitAllPresets();
    LoadUserPresetsFile(path, list);
    const EQPresetsRecord& back = EQPresets.Presets[12];
    EXPECT_EQ(back.Name, "");
    EXPECT_EQ(back.PreAmp, 0);
    EXPECT_EQ(back.Bands, mine.Bands) << "values outside 0..100 are kept in the store";
    EXPECT_TRUE(back.Defined);
    EXPECT_EQ(EQPresets.Presets[29].Name, "Late Night");
    // Slots 12 and 29 are defined now, but 10 is still free, and the search takes the lowest.
    EXPECT_EQ(FindFirstEmptyUserPreset(), 10);
    // The empty name of slot 12 still takes a line of its own; if it were skipped, all later
    // blocks would shift by one.
    EXPECT_EQ(FileLines(path).size(), 280u);
}

TEST_F(PresetStore, FlagsReadInAnyCaseOrAsNumbersAndLinesAfterTheLastAreIgnored)
{
    SaveUserPresetsToList(list);
    list[12] = "1";      // slot 10 Defined
    list[13] = "tRUE";   // slot 10 User
    list[14 + 12] = "0";  // slot 11 Defined
    list.push_back("trailing text");
    dir.write("quorvel.eqp", Join(list));
    LoadUserPresetsFile(path, list);
    EXPECT_TRUE(EQPresets.Presets[10].Defined);
    EXPECT_TRUE(EQPresets.Presets[10].User);
    EXPECT_FALSE(EQPresets.Presets[11].Defined);
    EXPECT_EQ(FindFirstEmptyUserPreset(), 11);
}

TEST_F(PresetStore, ADamagedFileIsReportedKeptAsBackupAndRecreated)
{
    struct Case {
        const char* what;
        int line;              // the line replaced, or -1 to drop the last line
        const char* text;
    } cases[] = {
        {"a band that is not a number", 3, "abc"},
        {"a pre-amplifier with a blank", 1, " 50"},
        {"a flag that is no Boolean", 12, "maybe"},
        {"279 lines", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitAllPresets();
        EQPresets.Presets[15].Name = "Mine";
        SaveUserPresetsToList(list);
        if (c.line < 0)
            list.pop_back();
        else
            list[std::size_t(c.line)] = c.text;
        const std::string damaged = Join(list);
        dir.write("quorvel.eqp", damaged);
        InitAllPresets();
        // Set after the file was written, so it exists only in memory; the failed load must clear
        // this too, not just what it read.
        EQPresets.Presets[20].Name = "in memory";

        Messages().Expect(ApplicationTitle(), "Invalid " + path);
        Messages().Expect(ApplicationTitle(), "Press any key to Recreate: \r" + path);
        LoadUserPresetsFile(path, list);
        Messages().VerifyAndClear();

        ExpectEmptyUserSlots();
        // The cases share one folder, so from the second on a backup is already there and has to
        // be replaced by the new damaged bytes.
        EXPECT_EQ(ReadAll(path + ".bak"), damaged);
        const std::vector<std::string> lines = FileLines(path);
        ASSERT_EQ(lines.size(), 280u);
        EXPECT_EQ(lines[14 * 5], "User Preset <Empty>");
    }
}

TEST_F(PresetStore, AFileThatCannotBeReadIsNeverReplaced)
{
    // A named pipe exists but is no regular file, and a plain open for reading would wait for a
    // writer. The load has to turn it down without hanging and leave the slots empty.
    ASSERT_EQ(RunShell("mkfifo '" + path + "'"), 0);
    LoadUserPresetsFile(path, list);
    ExpectEmptyUserSlots();
    EQPresets.Presets[10].Name = "Mine";
    Messages().Expect(ApplicationTitle(), "Cannot write the presets file " + UnreadableFileKeptError(path));
    SaveUserPresetsFile(path, list);
    // Neither renamed to a backup nor replaced by a new file, although the save had a changed
    // preset to write.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

TEST_F(PresetStore, ADamagedFileWhoseCopyCannotBeWrittenIsKeptAndSaysWhy)
{
    dir.write("quorvel.eqp", "not a presets file\r\n");
    // A directory under the backup's name makes the copy fail, so recreating the file would lose
    // its only contents.
    std::filesystem::create_directory(path + ".bak");
    Messages().Expect(ApplicationTitle(), "Invalid " + path);
    Messages().Expect(ApplicationTitle(), "Press any key to Recreate: \r" + path);
    LoadUserPresetsFile(path, list);
    Messages().VerifyAndClear();
    ExpectEmptyUserSlots();
    EXPECT_EQ(ReadAll(path), "not a presets file\r\n");

    // The load shows just the two messages above; the reason the copy failed comes with the save,
    // which then leaves the file alone.
    Messages().Expect(ApplicationTitle(), "Cannot write the presets file " + path +
                                              ": it was damaged and could not be copied (" + path +
                                              ".bak: Is a directory), so it is kept as it is");
    SaveUserPresetsFile(path, list);
    EXPECT_EQ(ReadAll(path), "not a presets file\r\n");
}

TEST_F(PresetStore, ApplyingAPresetKeepsTheSlidersInRangeAndReadingTakesThemBack)
{
    // Values beyond both ends and right at them: -20 becomes 0, 101 and 150 become 100, while 0,
    // 99 and 100 stay.
    const EQPresetsRecord wild{"wild", 150, {-20, 0, 100, 101, 50, 50, 50, 50, 50, 99}};
    ApplyPresetToEqualizer(wild);
    EXPECT_EQ(PreAmpSliderRecord.Position, 100);
    EXPECT_EQ(EQBandSliderRecords[0].Position, 0);
    EXPECT_EQ(EQBandSliderRecords[3].Position, 100);
    EXPECT_EQ(EQBandSliderRecords[9].Position, 99);

    // Starts with zero levels, so the numbers below must come from the sliders; the name is not
    // the equalizer's and has to stay.
    EQPresetsRecord read{"kept", 0, {}, true, true};
    ReadEqualizerIntoPreset(read);
    EXPECT_EQ(read.Name, "kept");
    EXPECT_EQ(read.PreAmp, 100);
    EXPECT_EQ(read.Bands, (std::array<std::int32_t, 10>{0, 0, 100, 100, 50, 50, 50, 50, 50, 99}));
}

TEST_F(PresetStore, AFailedWriteAtStartUpAndAtExitIsReportedOnceEach)
{
    // The folder "missing" does not exist, so creating the file fails at the load, and again at
    // the save, with one message for each attempt.
    const std::string nowhere = dir.file("missing/quorvel.eqp");
    Messages().Expect(ApplicationTitle(), "Cannot write the presets file " + nowhere + ": No such file or directory");
    LoadUserPresetsFile(nowhere, list);
    Messages().VerifyAndClear();
    ExpectEmptyUserSlots();
    Messages().Expect(ApplicationTitle(), "Cannot write the presets file " + nowhere + ": No such file or directory");
    SaveUserPresetsFile(nowhere, list);
}
