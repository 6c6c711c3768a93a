// The built program in a real X server: a termination request closes it cleanly with its
// settings written, also while a start-up message box waits for its answer.
#include "platform/TextFile.h"
#include "shell/DeckSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

TEST(ProgramUnderXvfb, ClosesCleanlyOnTerminationWithItsSettingsWritten)
{
    const struct {
        const char* what;
        const char* window;  // shown when the player waits
        bool missingPlugin;  // the saved visualisation plug-in is missing: a box at start-up
    } cases[] = {{"the deck shown", "Quorvel Audio Player Deck", false},
                 {"a start-up message shown", "Quorvel Audio Player v1.3", true}};
    for (const auto& c : cases) {
        TempDir home;
        LinkProgramFolders(home);
        ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
        TDeckSettingsBlock block;
        block.ResetSomeGeneralPurposeVariables();
        if (c.missingPlugin) {
            block.SavedVisualEffectsMode = 3;
            block.SavedVisPluginFile = home.file("VisPlugins/missing.svp");
        }
        block.SetSavedSettingsINIStrings();
        block.SettingsList[0] = "a caption nobody reads";  // the player writes it anew at exit
        ASSERT_TRUE(WriteTextLines(home.file("quorvel.ini"), block.SettingsList));
        ::unsetenv("QUORVEL_HOME");

        EXPECT_EQ(RunProgramUntilTerminated(home, c.window), 0) << c.what << ": " << ReadAll(home.file("out.txt"));
        std::vector<std::string> lines;
        ASSERT_EQ(ReadTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok) << c.what;
        ASSERT_EQ(lines.size(), 54u) << c.what;
        EXPECT_EQ(lines[0], "[Deck Variables]") << c.what;
        EXPECT_TRUE(std::ifstream(home.file("quorvel.pls")).good()) << c.what;
    }
}
