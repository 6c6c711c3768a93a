// The built program in a real X server with a plug-in that never returns: a visualisation
// plug-in whose Render never returns, or a DSP plug-in whose ModifySamples never returns or
// always faults. The player goes on, a termination request still closes it, its shut-down writes
// every file, and a plug-in it gave up is not started again by the next run. A plug-in of the
// program folder's own next to the shipped one.
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"
#include "shell/DeckSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A program folder with the default skins, the test plug-in NAME in FOLDER, settings that SETUP
// changes from the defaults, and "tone.wav" in the playlist; returns the settings lines written.
std::vector<std::string> MakeHome(const TempDir& home, const std::string& folder, const std::string& name,
                                  const std::function<void(TDeckSettingsBlock&, const std::string& plugin)>& setup)
{
    fs::create_directory_symlink(std::string(QUORVEL_PROGRAM_DIR) + "/skins", home.file("skins"));
    fs::create_directories(home.file(folder));
    const std::string plugin = home.file(folder + "/" + name);
    fs::copy_file(std::string(PROBE_DIR) + "/" + name, plugin);
    ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
    TDeckSettingsBlock settings;
    settings.ResetSomeGeneralPurposeVariables();
    // The plug-in files the program reads the defaults as: those it ships.
    settings.SavedVisPluginFile = std::string(QUORVEL_PROGRAM_DIR) + "/VisPlugins/default/SoniqueVisTemplates.svp";
    settings.SavedDSPPluginFile = std::string(QUORVEL_PROGRAM_DIR) + "/DSPPlugins/ ";
    setup(settings, plugin);
    settings.SetSavedSettingsINIStrings();
    ::unsetenv("QUORVEL_HOME");
    EXPECT_TRUE(WriteTextLines(home.file("quorvel.ini"), settings.SettingsList));
    EXPECT_TRUE(WriteTextLines(home.file("quorvel.pls"), {MakePlaylistLine(home.file("tone.wav"))}));
    return settings.SettingsList;
}

// Shell commands that copy the files the start-up read or wrote aside as "startup.*" and put a
// line the player never writes in their place, so that what is there after the end is what the
// shut-down wrote.
const std::string ReplaceFilesWritten =
    "for f in ini pls eqp; do cp $H/quorvel.$f $H/startup.$f; printf 'stale\\r\\n' >$H/quorvel.$f; done\n";

// The settings lines with CHANGE made to the block they hold. The skins folder and plug-in file
// lines stay as written: read outside the program they would name this test's own folders.
std::vector<std::string> SettingsWith(const std::vector<std::string>& lines,
                                      const std::function<void(TDeckSettingsBlock&)>& change)
{
    TDeckSettingsBlock block;
    block.SettingsList = lines;
    block.GetSavedSettingsINIStrings();
    change(block);
    block.SetSavedSettingsINIStrings();
    for (const std::size_t path : {2, 51, 52})
        block.SettingsList[path] = lines[path];
    return block.SettingsList;
}

// Shell commands: "boxes" counts the message boxes shown, "mapped NAME" prints 1 when the program
// has the file NAME mapped, else 0.
const std::string ShellHelpers =
    "boxes() { xdotool search --onlyvisible --name '^Quorvel Audio Player v1.3$' | wc -l; }\n"
    "mapped() { pid=$(xdotool search --name '^Quorvel Audio Player Deck$' getwindowpid)\n"
    "  grep -q \"/$1\\$\" /proc/$pid/maps && echo 1 || echo 0; }\n";

// Until a message box shows, five seconds at most; then a second longer, so that a second box
// would show too.
const std::string WaitForBoxes = "for i in $(seq 50); do [ $(boxes) -gt 0 ] && break; sleep 0.1; done\nsleep 1\n";

void ExpectFilesWrittenAtShutDown(const TempDir& home, const std::vector<std::string>& settings)
{
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok);
    EXPECT_EQ(lines, settings);
    for (const char* file : {"pls", "eqp"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::exists(home.file(std::string("startup.") + file)));
        EXPECT_EQ(ReadAll(home.file(std::string("quorvel.") + file)), ReadAll(home.file(std::string("startup.") + file)));
    }
}

// A rectangle of a binary PPM picture, as bytes; empty when the file is not one or too small.
std::string PictureRectangle(const std::string& path, int x, int y, int width, int height)
{
    const std::string picture = ReadAll(path);
    std::istringstream header(picture);
    std::string magic;
    int pictureWidth = 0, pictureHeight = 0, maximum = 0;
    header >> magic >> pictureWidth >> pictureHeight >> maximum;
    const auto pixels = static_cast<std::size_t>(header.tellg()) + 1;  // one white space after the header
    if (!header || magic != "P6" || maximum != 255 || x + width > pictureWidth || y + height > pictureHeight ||
        pixels + static_cast<std::size_t>(pictureWidth) * pictureHeight * 3 > picture.size())
        return {};
    std::string rectangle;
    for (int row = y; row < y + height; ++row)
        rectangle += picture.substr(pixels + (static_cast<std::size_t>(row) * pictureWidth + x) * 3, width * 3);
    return rectangle;
}

}  // namespace

TEST(ProgramWithPlugins, ClosesOnTerminationWhileTheVisualisationPluginIsStuck)
{
    TempDir home;
    std::string plugin;
    // Settings that start the plug-in in its window.
    const std::vector<std::string> settings =
        MakeHome(home, "VisPlugins", "vis_stuck.svp", [&](TDeckSettingsBlock& block, const std::string& path) {
            block.SavedVisualEffectsMode = 3;
            block.SavedVisPluginFile = plugin = path;
        });
    ASSERT_EQ(settings.size(), 54u);
    ASSERT_EQ(settings[51], plugin);  // the window stores its plug-in file there at exit

    // The window bears the plug-in's name.
    EXPECT_EQ(RunProgramUntilTerminated(home, "Probe", ReplaceFilesWritten), 0) << ReadAll(home.file("out.txt"));
    ExpectFilesWrittenAtShutDown(home, settings);
}

// Left in its Render, the plug-in is given up: its window closes with one box, the equalizer's
// visual area moves on, and the next run starts no plug-in.
TEST(ProgramWithPlugins, AVisualisationPluginThatDoesNotRespondIsClosedAndStaysClosedAfterARestart)
{
    TempDir home;
    const std::vector<std::string> settings =
        MakeHome(home, "VisPlugins", "vis_stuck.svp", [](TDeckSettingsBlock& block, const std::string& path) {
            block.SavedVisualEffectsMode = 3;
            block.SavedVisPluginFile = path;
        });
    const std::string shown = "xdotool search --onlyvisible --name '^Probe$' | wc -l >$H/shown.txt\n";
    EXPECT_EQ(RunProgramUntilTerminated(home, "Probe", ShellHelpers + WaitForBoxes + "boxes >$H/boxes.txt\n" + shown +
                                                           ReplaceFilesWritten),
              0)
        << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("boxes.txt")), "1\n");
    EXPECT_EQ(ReadAll(home.file("shown.txt")), "0\n");
    const std::vector<std::string> closed =
        SettingsWith(settings, [](TDeckSettingsBlock& block) { block.SavedVisualEffectsMode = 4; });
    ExpectFilesWrittenAtShutDown(home, closed);

    EXPECT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck",
                                        ShellHelpers + "mapped vis_stuck.svp >$H/mapped.txt\n" + shown +
                                            "sleep 0.5; boxes >$H/boxes.txt\n" + ReplaceFilesWritten),
              0)
        << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("mapped.txt")), "0\n");
    EXPECT_EQ(ReadAll(home.file("shown.txt")), "0\n");
    EXPECT_EQ(ReadAll(home.file("boxes.txt")), "0\n");
    ExpectFilesWrittenAtShutDown(home, closed);
}

// The song is started with a double click on its playlist entry; the plug-in's first call never
// returns, or every call faults. The deck goes on showing the song's progress, one box tells that
// the plug-in was stopped, the song goes on after it, and a termination request closes the player
// with the box open. The plug-in is saved as not enabled, so the next run does not load it.
TEST(ProgramWithPlugins, ASongPlaysOnAndAWithdrawnDSPPluginStaysStoppedAfterARestart)
{
    for (const char* name : {"dsp_stuck.so", "dsp_faulty.so"}) {
        SCOPED_TRACE(name);
        TempDir home;
        const std::vector<std::string> settings =
            MakeHome(home, "DSPPlugins", name, [](TDeckSettingsBlock& block, const std::string& path) {
                block.SavedVisualEffectsMode = 4;
                block.SavedDSPPluginFile = path;
                block.SavedDSPPluginEnabled = true;
            });
        const std::string song = home.file("tone.wav");
        ASSERT_EQ(RunShell("sox -n -r 44100 -c 2 -b 16 '" + song + "' synth 10 sine 440 vol 0.5"), 0);

        const std::string play =
            "deck=$(xdotool search --name '^Quorvel Audio Player Deck$')\n"
            "list=$(xdotool search --name '^Quorvel Audio Player Playlist Editor$')\n"
            "xdotool mousemove --window $list 60 24 click --repeat 2 --delay 50 1\n";
        const std::string script =
            ShellHelpers + "mapped " + name + " >$H/mapped.txt\n" + play +
            "sleep 0.3; import -window $deck -depth 8 ppm:$H/withdrawn1.ppm; sleep 1.1; "
            "import -window $deck -depth 8 ppm:$H/withdrawn2.ppm\n" +
            WaitForBoxes + "boxes >$H/boxes.txt\n"
            "import -window $deck -depth 8 ppm:$H/after1.ppm; sleep 1.2; import -window $deck -depth 8 ppm:$H/after2.ppm\n" +
            ReplaceFilesWritten;
        EXPECT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script), 0) << ReadAll(home.file("out.txt"));

        // The deck's position bar moves on, also while the plug-in is stuck.
        const auto position = [&](const std::string& picture) {
            return PictureRectangle(home.file(picture), 56, 90, 186, 12);
        };
        ASSERT_NE(position("withdrawn1.ppm"), "");
        EXPECT_NE(position("withdrawn1.ppm"), position("withdrawn2.ppm"));
        ASSERT_NE(position("after1.ppm"), "");
        EXPECT_NE(position("after1.ppm"), position("after2.ppm"));
        EXPECT_EQ(ReadAll(home.file("mapped.txt")), "1\n");  // started with the player
        EXPECT_EQ(ReadAll(home.file("boxes.txt")), "1\n");
        const std::vector<std::string> stopped =
            SettingsWith(settings, [](TDeckSettingsBlock& block) { block.SavedDSPPluginEnabled = false; });
        ExpectFilesWrittenAtShutDown(home, stopped);

        // The next run plays the song without the plug-in.
        EXPECT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck",
                                            ShellHelpers + play + "sleep 0.5; boxes >$H/boxes.txt\nmapped " + name +
                                                " >$H/mapped.txt\n" + ReplaceFilesWritten),
                  0)
            << ReadAll(home.file("out.txt"));
        EXPECT_EQ(ReadAll(home.file("mapped.txt")), "0\n");
        EXPECT_EQ(ReadAll(home.file("boxes.txt")), "0\n");
        ExpectFilesWrittenAtShutDown(home, stopped);
    }
}

// A visualisation plug-in of the program folder's own comes with the shipped one: the shipped
// one still starts by default with no box, the "VIS Plugins" page lists both, and a double
// click on either line starts it in the window that bears its name.
TEST(ProgramWithPlugins, APluginOfOnesOwnComesWithTheShippedOne)
{
    TempDir home;
    fs::create_directory(home.file("VisPlugins"));
    fs::copy_file(std::string(PROBE_DIR) + "/vis_probe.svp", home.file("VisPlugins/vis_probe.svp"));
    // The other windows shown: the visualisation window bears the plug-in's name.
    const std::string visible = "for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname $w; done | "
                                "grep -vx 'Quorvel Audio Player \\(Deck\\|Equalizer\\|Playlist Editor\\)\\|Preferences Dialog' >>$H/shown.txt\n";
    // The dialog moved clear of the player's windows; its "VIS Plugins" tab and the list's lines
    // at their places in it.
    const std::string clicks =
        "sleep 1\n" + visible +
        "deck=$(xdotool search --name '^Quorvel Audio Player Deck$')\n"
        "xdotool mousemove --window $deck 7 7 click 1; sleep 0.5\n"
        "p=$(xdotool search --onlyvisible --name '^Preferences Dialog$')\n"
        "xdotool windowmove $p 800 500; sleep 0.3\n"
        "xdotool mousemove --window $p 170 12 click 1; sleep 0.3\n"
        "for row in 1 2; do\n"
        "  xdotool mousemove --window $p 56 $((85 + 15 * row)) click --repeat 2 --delay 80 1; sleep 0.7\n" +
        visible + "done\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", clicks), 0) << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("shown.txt")), "Quorvel Spectrum\nProbe\nQuorvel Spectrum\n");
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok);
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[51], std::string(QUORVEL_PROGRAM_DIR) + "/VisPlugins/default/SoniqueVisTemplates.svp");
}
