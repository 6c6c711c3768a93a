/*
 * Checks how a settings block turns its fields into a list of text lines and back, with the lines
 * addressed by fixed index. ResetSomeGeneralPurposeVariables gives the fields their defaults,
 * SetSavedSettingsINIStrings writes the fields into SettingsList, and GetSavedSettingsINIStrings
 * parses that list back into the fields. Tests alter single lines between those calls to pin down
 * parsing, narrowing and failure. Defaults depend on two environment variables and on what the
 * temporary home folder holds, so the fixture sets these before a block is filled.
 */
#include "shell/DeckSettings.h"

#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class DeckSettings : public testing::Test {
protected:
    // Both variables point at the temporary folder, so the default program and songs folders do
    // not depend on the machine. They must be set before DefaultLines or a reset runs.
    void SetUp() override
    {
        ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
        ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("QUORVEL_HOME");
        ::unsetenv("XDG_MUSIC_DIR");
    }
    // Builds the list anew on each call, so it reflects the folders present in home at that
    // moment. Reset has to come first, since the second call writes whatever the fields hold.
    std::vector<std::string> DefaultLines()
    {
        TDeckSettingsBlock b;
        b.ResetSomeGeneralPurposeVariables();
        b.SetSavedSettingsINIStrings();
        return b.SettingsList;
    }
    TempDir home;
};

} // namespace

// The folders default to the shipped ones: the program folder's own when it holds them, else
// those beside the executable; so does the visualisation plug-in, by its own name.
TEST_F(DeckSettings, DefaultFileLineByLine)
{
    // The passes build on each other: folders made in pass 1 are still there in pass 2. In pass 1
    // VisPlugins exists without the plug-in file, so p already names home while v still names the
    // executable's folder.
    for (const int own : {0, 1, 2}) {  // nothing of its own, its own folders, its own plug-in too
        if (own == 1)
            for (const char* folder : {"skins", "VisPlugins", "DSPPlugins"})
                std::filesystem::create_directory(home.file(folder));
        if (own == 2)
            home.write("VisPlugins/default/SoniqueVisTemplates.svp", "");
        const std::string p = (own > 0 ? home.path() : ExecutableFolder()) + "/";
        const std::string v = (own > 1 ? home.path() : ExecutableFolder()) + "/";
        // An entry's position here is the index the other tests use: 12 holds "78", 14 the first
        // "False" after "500", and 53 the last "False", giving 54 lines.
        const std::vector<std::string> expected = {
            "[Deck Variables]", "[Skin To Load On StartUp]", p + "skins", "Default", home.path(), "False", "True",
            "100", "170", "[Deck Buttons Positions]", "50", "50", "78", "500", "False", "False", "0", "0", "0",
            "[EQ Variables]", "True", "400", "170", "[EQ Buttons Positions]", "50", "50", "50", "50", "50", "50", "50",
            "50", "50", "50", "50", "3", "True", "False", "False", "[PL Variables]", "True", "100", "300", "300", "130",
            "[doSongArtistTitle]", "[External Visuals Variables]", "400", "300", "300", "130",
            v + "VisPlugins/default/SoniqueVisTemplates.svp", p + "DSPPlugins/ ", "False"};
        EXPECT_EQ(DefaultLines(), expected) << own;
    }
}

TEST_F(DeckSettings, RoundTripAndCaptionsNeverRead)
{
    TDeckSettingsBlock b;
    b.ResetSomeGeneralPurposeVariables();
    b.SavedSkinName = "My Skin";
    b.SavedDeckLeft = -1200;
    b.SavedEQBandPositions[9] = 100;
    b.SavedPlayListDisplayOptions = {doOnlySongFileName, doHideCounter};
    b.SavedDSPPluginEnabled = true;
    b.SetSavedSettingsINIStrings();
    // These indices hold section captions. Index 45 is bracketed too but is left out, because it
    // carries the playlist display options.
    for (int caption : {0, 1, 9, 19, 23, 39, 46})
        b.SettingsList[caption] = "anything at all";

    TDeckSettingsBlock read;
    read.SettingsList = b.SettingsList;
    read.GetSavedSettingsINIStrings();
    read.SetSavedSettingsINIStrings();
    // The block that was overwritten is read and written as well, which restores its captions;
    // without this the two lists would differ in the lines replaced above.
    b.GetSavedSettingsINIStrings();
    b.SetSavedSettingsINIStrings();
    EXPECT_EQ(read.SettingsList, b.SettingsList);
    EXPECT_EQ(read.SavedSkinName, "My Skin");
    EXPECT_EQ(read.SavedDeckLeft, -1200);
    EXPECT_EQ(read.SavedEQBandPositions[9], 100);
    EXPECT_EQ(read.SavedPlayListDisplayOptions, (TPlayListDisplayOptions{doOnlySongFileName, doHideCounter}));
    EXPECT_TRUE(read.SavedDSPPluginEnabled);
}

TEST_F(DeckSettings, ParseRulesByLine)
{
    // Whole numbers accept a sign but neither a trailing space nor empty text, and 2147483648 is
    // one more than a 32-bit signed integer holds. Booleans ignore case and accept digits. Unknown
    // display options and an empty folder are read without an exception.
    const struct {
        int index;
        std::string text;
        bool fails;
    } cases[] = {
        {12, "100 ", true}, {12, "", true},     {12, "+5", false}, {12, "-7", false}, {14, "yes", true},
        {14, "1", false},   {14, "TRUE", false}, {14, "0", false}, {45, "garbage", false}, {2, "", false},
        {7, "2147483648", true},
    };
    for (const auto& c : cases) {
        TDeckSettingsBlock b;
        b.SettingsList = DefaultLines();
        b.SettingsList[c.index] = c.text;
        if (c.fails)
            EXPECT_THROW(b.GetSavedSettingsINIStrings(), EConvertError) << c.index << " " << c.text;
        else
            EXPECT_NO_THROW(b.GetSavedSettingsINIStrings()) << c.index << " " << c.text;
    }
}

TEST_F(DeckSettings, ValuesKeepTheFieldWidth)
{
    TDeckSettingsBlock b;
    b.SettingsList = DefaultLines();
    // Too large a number is cut to its field instead of failing: 70000 - 65536 leaves 4464, and
    // 257 - 256 leaves 1.
    b.SettingsList[12] = "70000";   // 16-bit volume keeps the low bits
    b.SettingsList[16] = "257";     // byte time mode
    b.SettingsList[14] = "1";
    b.GetSavedSettingsINIStrings();
    EXPECT_EQ(b.SavedVolumePosition, 70000 - 65536);
    EXPECT_EQ(b.SavedTimeDisplayMode, 1);
    EXPECT_TRUE(b.SavedRepeatEnabled);
    b.SetSavedSettingsINIStrings();
    EXPECT_EQ(b.SettingsList[14], "True");
}

TEST_F(DeckSettings, AShortFileFailsAtItsEndKeepingWhatWasRead)
{
    TDeckSettingsBlock b;
    b.SettingsList = DefaultLines();
    b.SettingsList[3] = "Read Before";
    // Leaves indices 0 to 52, so reading the last setting is what throws. Earlier fields are
    // assigned as parsing goes and are not rolled back.
    b.SettingsList.resize(53);
    try {
        b.GetSavedSettingsINIStrings();
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (53)");
    }
    EXPECT_EQ(b.SavedSkinName, "Read Before");
}

// Every string field is one line of the file: a value with a line break is never stored, and
// the file keeps its 54 lines with the value held before.
TEST_F(DeckSettings, AValueWithALineBreakKeepsTheFieldAndTheFileItsLines)
{
    const struct {
        int index;
        TSettingsString TDeckSettingsBlock::*field;
    } fields[] = {{2, &TDeckSettingsBlock::SavedSkinsFolder},   {3, &TDeckSettingsBlock::SavedSkinName},
                  {4, &TDeckSettingsBlock::SavedSongsFolder},   {51, &TDeckSettingsBlock::SavedVisPluginFile},
                  {52, &TDeckSettingsBlock::SavedDSPPluginFile}};
    for (const auto& f : fields) {
        // Covers each kind of break, in the middle, at the end and alone. The assignment itself
        // must refuse the text, since a stored break would shift the later lines by one when the
        // file is read.
        for (const char* broken : {"/m/new\nname", "/m/new\rname", "/m/new\r\n", "\n"}) {
            TDeckSettingsBlock b;
            b.ResetSomeGeneralPurposeVariables();
            b.*f.field = "/m/before";
            b.*f.field = broken;
            EXPECT_EQ(b.*f.field, "/m/before") << f.index;
            b.SetSavedSettingsINIStrings();
            TempDir dir;
            ASSERT_TRUE(WriteTextLines(dir.file("q.ini"), b.SettingsList));
            std::vector<std::string> lines;
            ASSERT_EQ(ReadTextLines(dir.file("q.ini"), lines), TextReadResult::Ok);
            ASSERT_EQ(lines.size(), 54u) << f.index;
            EXPECT_EQ(lines[std::size_t(f.index)], "/m/before");
            TDeckSettingsBlock read;
            read.SettingsList = lines;
            EXPECT_NO_THROW(read.GetSavedSettingsINIStrings());
        }
    }
}

// A file written by another install, or before the program folder moved: its skins folder and
// plug-in files name this install's; a place of the user's own is kept.
TEST_F(DeckSettings, PathsIntoAnotherInstallReadAsThisInstalls)
{
    const std::string mine = home.write("Mine/dsp_mine.so", "");
    TDeckSettingsBlock b;
    // Home has no skins or plug-in folders here, so the defaults lie beside the executable, and
    // the three foreign paths must turn into exactly those.
    b.SettingsList = DefaultLines();
    b.SettingsList[2] = "/opt/old quorvel/skins";
    b.SettingsList[51] = "/opt/old quorvel/VisPlugins/default/SoniqueVisTemplates.svp";
    b.SettingsList[52] = "/opt/old quorvel/DSPPlugins/ ";
    b.GetSavedSettingsINIStrings();
    b.SetSavedSettingsINIStrings();
    EXPECT_EQ(b.SettingsList, DefaultLines());
    b.SettingsList[2] = home.path();
    b.SettingsList[52] = mine;
    b.GetSavedSettingsINIStrings();
    EXPECT_EQ(b.SavedSkinsFolder, home.path());
    EXPECT_EQ(b.SavedDSPPluginFile, mine);
}
