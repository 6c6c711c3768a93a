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

        const std::string exe = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel";
        const std::string script = "H='" + home.path() + "' EXE='" + exe + "' W='" + c.window +
            "' xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"
            "QUORVEL_HOME=$H XDG_MUSIC_DIR=$H SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb timeout -s KILL 30 \"$EXE\" >$H/out.txt 2>&1 & pid=$!; "
            "shown=1; for i in $(seq 100); do "
            "  if xwininfo -name \"$W\" 2>/dev/null | grep -q IsViewable; then shown=0; break; fi; "
            "  sleep 0.1; done; "
            "kill -TERM $pid; wait $pid; status=$?; "
            "[ $shown -eq 0 ] || exit 3; exit $status'";
        // 3: the window never showed; 137: the player did not end and was killed.
        EXPECT_EQ(RunShell(script), 0) << c.what << ": " << ReadAll(home.file("out.txt"));
        std::vector<std::string> lines;
        ASSERT_EQ(ReadTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok) << c.what;
        ASSERT_EQ(lines.size(), 54u) << c.what;
        EXPECT_EQ(lines[0], "[Deck Variables]") << c.what;
        EXPECT_TRUE(std::ifstream(home.file("quorvel.pls")).good()) << c.what;
    }
}
