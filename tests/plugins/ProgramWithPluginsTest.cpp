// The built program in a real X server with a visualisation plug-in whose Render never
// returns: a termination request still closes the player, and every file is written.
#include "platform/TextFile.h"
#include "shell/DeckSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(ProgramWithPlugins, ClosesOnTerminationWhileTheVisualisationPluginIsStuck)
{
    TempDir home;
    fs::create_directory_symlink(std::string(QUORVEL_PROGRAM_DIR) + "/skins", home.file("skins"));
    fs::create_directories(home.file("VisPlugins"));
    const std::string plugin = home.file("VisPlugins/vis_stuck.svp");
    fs::copy_file(std::string(PROBE_DIR) + "/vis_stuck.svp", plugin);
    // Settings that start the plug-in in its window.
    ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
    TDeckSettingsBlock settings;
    settings.ResetSomeGeneralPurposeVariables();
    settings.SavedVisualEffectsMode = 3;
    settings.SavedVisPluginFile = plugin;
    settings.SetSavedSettingsINIStrings();
    ::unsetenv("QUORVEL_HOME");
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.ini"), settings.SettingsList));

    // The window bears the plug-in's name.
    EXPECT_EQ(RunProgramUntilTerminated(home, "Probe"), 0) << ReadAll(home.file("out.txt"));
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok);
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[51], plugin);  // the window stored its plug-in file
    EXPECT_TRUE(fs::exists(home.file("quorvel.pls")));
    EXPECT_TRUE(fs::exists(home.file("quorvel.eqp")));
}
