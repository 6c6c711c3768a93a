// The built program in a real X server: a termination request closes it cleanly with its
// settings written, also while a start-up message box waits for its answer; a first start in a
// folder of one's own; without a sound device it says so once and plays on; under a window
// manager the windows go with the deck, and boxes and dialogs show and hand back the focus as
// the user expects.
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"
#include "shell/DeckSettings.h"

#include "TempDir.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// The executable replaced while the player runs, as a package upgrade does: at exit the
// player's files keep their names.
TEST(ProgramUnderXvfb, AnExecutableReplacedWhileThePlayerRunsLeavesItsFilesNamed)
{
    namespace fs = std::filesystem;
    TempDir home, bin;
    LinkProgramFolders(home);
    const std::string program = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program";
    fs::copy_file(program + "/quorvel", bin.file("quorvel"));
    for (const char* shipped : {"DSPPlugins", "LocalCDDatabase", "What's New.txt"})
        fs::create_symlink(program + "/" + shipped, bin.file(shipped));
    const std::string exe = bin.file("quorvel");
    const std::string replace = "cp \"" + exe + "\" \"" + exe + ".new\" && mv \"" + exe + ".new\" \"" + exe + "\"";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", replace, exe), 0)
        << ReadAll(home.file("out.txt"));
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(home.path()))
        if (entry.is_regular_file() && !entry.is_symlink())
            written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"out.txt", "quorvel.eqp", "quorvel.ini", "quorvel.pls", "vis.ini",
                                                 "while-shown.sh"}));
}

namespace {

// Runs the built program with QUORVEL_HOME=HOME under openbox in an X server of its own, with the
// sound driver DRIVER, and the shell commands (with $H the home folder) while it runs; then ends
// it with SIGTERM and returns the exit status.
int RunProgramUnderOpenbox(const TempDir& home, const std::string& driver, const std::string& commands)
{
    const std::string exe = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel";
    return RunShell("H='" + home.path() + "' EXE='" + exe + "' xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"
                    "openbox >/dev/null 2>&1 & wm=$!; "
                    "for i in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window && break; sleep 0.1; done; "
                    "QUORVEL_HOME=$H XDG_MUSIC_DIR=$H SDL_AUDIODRIVER=" + driver +
                    " AUDIODEV=quorvel-no-such-device QT_QPA_PLATFORM=xcb \"$EXE\" >$H/out.txt 2>&1 & pid=$!; " +
                    commands + "kill -TERM $pid; wait $pid; status=$?; kill $wm; exit $status'");
}

} // namespace

// Under a window manager the player is one program: only the deck has a taskbar entry, and its
// minimise button and its restoring take every shown window along.
TEST(ProgramUnderXvfb, UnderAWindowManagerTheWindowsGoWithTheDeck)
{
    TempDir home;
    LinkProgramFolders(home);
    const std::string commands =
        "for i in $(seq 100); do xwininfo -name \"Quorvel Audio Player Deck\" 2>/dev/null | grep -q IsViewable && break; "
        "  sleep 0.1; done; sleep 1; "
        "deck=$(xdotool search --name \"^Quorvel Audio Player Deck$\"); "
        "states() { for name in Equalizer \"Playlist Editor\"; do w=$(xdotool search --name \"^Quorvel Audio Player $name$\"); "
        "  xprop -id $w WM_STATE | sed -n \"s/.*window state: //p\"; done | tr \"\\n\" \" \"; }; "
        "for w in $(xprop -root _NET_CLIENT_LIST | sed \"s/.*#//; s/,/ /g\"); do "
        "  xprop -id $w _NET_WM_STATE | grep -q SKIP_TASKBAR || xprop -id $w WM_NAME; done >$H/taskbar.txt; "
        "xdotool mousemove --window $deck 280 7 click 1; sleep 1; states >$H/minimised.txt; "
        "wmctrl -ia $deck; sleep 1; states >$H/restored.txt; ";
    ASSERT_EQ(RunProgramUnderOpenbox(home, "dummy", commands), 0) << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("taskbar.txt")), "WM_NAME(STRING) = \"Quorvel Audio Player Deck\"\n");
    EXPECT_EQ(ReadAll(home.file("minimised.txt")), "Iconic Iconic ");
    EXPECT_EQ(ReadAll(home.file("restored.txt")), "Normal Normal ");
}

namespace {

// Every file and folder below FOLDER with its modification time, one a line.
std::string Listing(const std::string& folder)
{
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto time = std::filesystem::last_write_time(entry.path()).time_since_epoch().count();
        lines.push_back(entry.path().string() + " " + std::to_string(time));
    }
    std::sort(lines.begin(), lines.end());
    std::string listing;
    for (const std::string& line : lines)
        listing += line + "\n";
    return listing;
}

} // namespace

// A first start with QUORVEL_HOME naming a folder that does not exist, or an empty one: the
// folder is made, the shipped skins and plug-ins are found beside the executable, no box
// shows, the deck wears the default skin and the player's files are written there, and only
// there; the second start reads them back.
TEST(ProgramUnderXvfb, AFirstStartInAFolderOfOnesOwn)
{
    const std::string program = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program";
    QImage sheet(QString::fromStdString(program + "/skins/Default/DeckMain.bmp"));
    ASSERT_FALSE(sheet.isNull());
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "an empty folder" : "a folder that does not exist");
        TempDir out, parent;
        const std::string home = exists ? parent.path() : parent.file("new/home");
        const std::string before = Listing(program);
        // Each start: the visible windows' names, the deck's place, a screenshot.
        const std::string script = "H='" + home + "' O='" + out.path() + "' EXE='" + program +
            "/quorvel' xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"
            "for n in 1 2; do "
            "  QUORVEL_HOME=$H XDG_MUSIC_DIR=$O SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \"$EXE\" >>$O/out.txt 2>&1 & "
            "  pid=$!; "
            "  for i in $(seq 100); do xwininfo -name \"Quorvel Audio Player Deck\" 2>/dev/null | grep -q IsViewable "
            "    && break; sleep 0.1; done; sleep 1; "
            "  for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname $w; done | sort >$O/windows$n.txt; "
            "  xwininfo -name \"Quorvel Audio Player Deck\" | sed -n \"s/.*Absolute upper-left [XY]: *//p\" >$O/deck$n.txt; "
            "  import -window root $O/shot$n.png; "
            "  kill -TERM $pid; wait $pid || exit 1; "
            "done'";
        ASSERT_EQ(RunShell(script), 0) << ReadAll(out.file("out.txt"));
        for (const char* n : {"1", "2"}) {
            SCOPED_TRACE(std::string("start ") + n);
            EXPECT_EQ(ReadAll(out.file(std::string("windows") + n + ".txt")),
                      "Quorvel Audio Player Deck\nQuorvel Audio Player Equalizer\nQuorvel Audio Player Playlist Editor\n"
                      "Quorvel Spectrum\n")
                << "no box; the shipped visualisation plug-in runs";
            int x = -1, y = -1;
            std::istringstream(ReadAll(out.file(std::string("deck") + n + ".txt"))) >> x >> y;
            const QImage shot(QString::fromStdString(out.file(std::string("shot") + n + ".png")));
            ASSERT_FALSE(shot.isNull());
            // The background, the main menu and the close button.
            for (const auto& [at, in] : {std::pair{QPoint(8, 118), QPoint(8, 118)}, std::pair{QPoint(7, 7), QPoint(4, 167)},
                                         std::pair{QPoint(292, 7), QPoint(40, 167)}})
                EXPECT_EQ(shot.pixel(QPoint(x, y) + at), sheet.pixel(in) | 0xFF000000) << at.x() << "," << at.y();
        }
        std::vector<std::string> lines;
        ASSERT_EQ(ReadTextLines(home + "/quorvel.ini", lines), TextReadResult::Ok);
        EXPECT_EQ(lines.size(), 54u);
        EXPECT_EQ(lines[2], program + "/skins");
        for (const char* file : {"quorvel.pls", "quorvel.eqp", "vis.ini"})
            EXPECT_TRUE(std::filesystem::is_regular_file(home + "/" + file)) << file;
        EXPECT_EQ(Listing(program), before) << "the program folder is only read";
    }
}

// Where no sound device opens, one box at start-up; a song double-clicked in the playlist then
// plays unheard, its time going on. SDL's dummy driver named on purpose shows no box.
TEST(ProgramUnderXvfb, WithoutASoundDeviceOneBoxAndTheSongsTimeGoesOn)
{
    const struct {
        const char* driver;
        const char* boxes;  // the error boxes at start-up, and once the song played
    } cases[] = {{"alsa", "1 0"}, {"dummy", "0 0"}};
    for (const auto& c : cases) {
        TempDir home;
        LinkProgramFolders(home);
        ASSERT_EQ(RunShell("sox -n -r 44100 -c 2 -b 16 '" + home.file("Tone.wav") + "' synth 20 sine 440 vol 0.5"), 0);
        ASSERT_TRUE(WriteTextLines(home.file("quorvel.pls"), {MakePlaylistLine(home.file("Tone.wav"))}));
        const std::string exe = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel";
        // The deck's current time, in the default skin.
        const std::string shot = "import -window $deck -crop 44x14+145+42 +repage";
        const std::string script = "H='" + home.path() + "' EXE='" + exe + "' DRIVER=" + c.driver +
            " xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"
            "QUORVEL_HOME=$H XDG_MUSIC_DIR=$H SDL_AUDIODRIVER=$DRIVER AUDIODEV=quorvel-no-such-device "
            "QT_QPA_PLATFORM=xcb \"$EXE\" >$H/out.txt 2>&1 & pid=$!; "
            "for i in $(seq 100); do xwininfo -name \"Quorvel Audio Player Deck\" 2>/dev/null | grep -q IsViewable && break; "
            "  sleep 0.1; done; sleep 1; "
            "boxes() { xdotool search --name \"^Error$\" | wc -l; }; "
            "start=$(boxes); "
            "for w in $(xdotool search --name \"^Error$\"); do xdotool mousemove --window $w 10 10 key Return; done; "
            "sleep 0.5; "
            "list=$(xdotool search --name \"^Quorvel Audio Player Playlist Editor$\"); "
            "deck=$(xdotool search --name \"^Quorvel Audio Player Deck$\"); "
            "xdotool mousemove --window $list 60 20 click --repeat 2 --delay 80 1; sleep 1.2; "
            + shot + " $H/before.png; sleep 2; " + shot + " $H/after.png; "
            "echo $start $(boxes) >$H/boxes.txt; "
            "compare -metric AE $H/before.png $H/after.png null: 2>$H/changed.txt; "
            "kill -TERM $pid; wait $pid'";
        EXPECT_EQ(RunShell(script), 0) << c.driver << ": " << ReadAll(home.file("out.txt"));
        EXPECT_EQ(ReadAll(home.file("boxes.txt")), std::string(c.boxes) + "\n") << c.driver;
        EXPECT_GT(std::atoi(ReadAll(home.file("changed.txt")).c_str()), 0) << c.driver << ": the time stood still";
    }
}

// Under a window manager, as a user meets them: a box at start-up, before the deck reached its
// place, shows in the middle of the screen; the system information dialog, opened from the
// preferences dialog and closed with Return, leaves the focus with the preferences dialog, so
// a space then presses its button again.
TEST(ProgramUnderXvfb, UnderAWindowManagerABoxIsCentredAndAClosedDialogHandsTheFocusBack)
{
    TempDir home;
    LinkProgramFolders(home);
    const std::string commands =
        "shown() { xwininfo -name \"$1\" 2>/dev/null | grep -q IsViewable; }; "
        "await() { for i in $(seq 50); do shown \"$1\" && return; sleep 0.1; done; }; "
        "await Error; sleep 0.5; "
        "box=$(xdotool search --name \"^Error$\"); "
        "{ xwininfo -id $box | sed -n \"s/.*Absolute upper-left [XY]: *//p; s/.*Width: *//p; s/.*Height: *//p\"; "
        "  xprop -id $box _NET_FRAME_EXTENTS | sed \"s/.*= //; s/,/ /g\"; } | tr \"\\n\" \" \" >$H/box.txt; "
        "xdotool key Return; "
        "for i in $(seq 50); do shown Error || break; sleep 0.1; done; sleep 0.5; "
        "deck=$(xdotool search --name \"^Quorvel Audio Player Deck$\"); "
        "xdotool mousemove --window $deck 7 7 click 1; await \"Preferences Dialog\"; sleep 0.3; "
        "prefs=$(xdotool search --name \"^Preferences Dialog$\"); "
        "xdotool mousemove --window $prefs 440 12 click 1; sleep 0.3; "
        "xdotool mousemove --window $prefs 250 267 click 1; await \"System Information\"; sleep 0.3; "
        "xdotool key Return; sleep 0.5; xdotool getactivewindow getwindowname >$H/active.txt; "
        "xdotool key space; await \"System Information\"; "
        "shown \"System Information\" && echo again >$H/again.txt; "
        "xdotool key Return; sleep 0.3; ";
    ASSERT_EQ(RunProgramUnderOpenbox(home, "alsa", commands), 0) << ReadAll(home.file("out.txt"));
    int x = 0, y = 0, width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
    std::istringstream(ReadAll(home.file("box.txt"))) >> x >> y >> width >> height >> left >> right >> top >> bottom;
    ASSERT_GT(width, 0) << ReadAll(home.file("box.txt"));
    const QRect frame(x - left, y - top, width + left + right, height + top + bottom);
    EXPECT_LE(std::abs(frame.center().x() - 640), 1) << frame.x() << "," << frame.y();
    EXPECT_LE(std::abs(frame.center().y() - 512), 1) << frame.x() << "," << frame.y();
    EXPECT_EQ(ReadAll(home.file("active.txt")), "Preferences Dialog\n");
    EXPECT_EQ(ReadAll(home.file("again.txt")), "again\n") << "the space was lost";
}
