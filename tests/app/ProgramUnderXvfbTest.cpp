// The built program in a real X server: a termination request closes it cleanly with its
// settings written, also while a start-up message box waits for its answer; a first start in a
// folder of one's own, skins of its own and one such folder for two installs; without a sound
// device it says so once and plays on; files its user made read-only are kept; a program folder
// that cannot be made is named once; names that are not UTF-8 survive a restart; songs that fail
// in a row show a box each; under a window manager the windows go with the deck, and boxes and
// dialogs show and hand back the focus as the user expects.
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"
#include "shell/DeckSettings.h"

#include "TempDir.h"

#include <QImage>
#include <QRect>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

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

std::string BuiltProgramFolder() { return std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program"; }

// The names of the visible windows, one a line in name order, when the player shows its four
// windows and no box.
const char* const PlayerWindows = "Quorvel Audio Player Deck\nQuorvel Audio Player Equalizer\n"
                                  "Quorvel Audio Player Playlist Editor\nQuorvel Spectrum\n";

// The deck in the screenshot SHOT wears the shipped default skin: its background, main menu and
// close button. DECK holds the deck's place as xwininfo gives it.
void ExpectTheDefaultSkin(const std::string& Shot, const std::string& Deck)
{
    const QImage sheet(QString::fromStdString(BuiltProgramFolder() + "/skins/Default/DeckMain.bmp"));
    const QImage shot(QString::fromStdString(Shot));
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(shot.isNull());
    int x = -1, y = -1;
    std::istringstream(ReadAll(Deck)) >> x >> y;
    for (const auto& [at, in] : {std::pair{QPoint(8, 118), QPoint(8, 118)}, std::pair{QPoint(7, 7), QPoint(4, 167)},
                                 std::pair{QPoint(292, 7), QPoint(40, 167)}})
        EXPECT_EQ(shot.pixel(QPoint(x, y) + at), sheet.pixel(in) | 0xFF000000) << at.x() << "," << at.y();
}

} // namespace

// A first start with QUORVEL_HOME naming a folder that does not exist, or an empty one: the
// folder is made, the shipped skins and plug-ins are found beside the executable, no box
// shows, the deck wears the default skin and the player's files are written there, and only
// there; the second start reads them back.
TEST(ProgramUnderXvfb, AFirstStartInAFolderOfOnesOwn)
{
    const std::string program = BuiltProgramFolder();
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
            EXPECT_EQ(ReadAll(out.file(std::string("windows") + n + ".txt")), PlayerWindows)
                << "no box; the shipped visualisation plug-in runs";
            ExpectTheDefaultSkin(out.file(std::string("shot") + n + ".png"), out.file(std::string("deck") + n + ".txt"));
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

namespace {

// The program run as a user who is not root, who may then not write a read-only file; root may
// write any. Empty when that user cannot be had here.
std::string ProgramAsAnotherUser(const TempDir& bin)
{
    const std::string program = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel";
    if (::geteuid() != 0)
        return program;
    if (RunShell("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
        return {};
    // The X server's cookie and the runtime folder go to the user's own folder.
    const std::string wrapper = bin.write("quorvel", "#!/bin/sh\n"
                                "cp \"$XAUTHORITY\" \"$QUORVEL_HOME/.Xauthority\" && "
                                "chown 65534:65534 \"$QUORVEL_HOME/.Xauthority\" || exit 1\n"
                                "XAUTHORITY=$QUORVEL_HOME/.Xauthority HOME=$QUORVEL_HOME XDG_RUNTIME_DIR=$QUORVEL_HOME "
                                "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"" + program + "\"\n");
    ::chmod(wrapper.c_str(), 0755);
    return wrapper;
}

ino_t Inode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Shell commands: the visible windows' names into $H/windows.txt, and a screenshot with the
// deck's place into $H/shot.png and $H/deck.txt.
const std::string ListWindows =
    "for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname $w; done | sort >$H/windows.txt\n";
const std::string ShootTheDeck =
    "xwininfo -name 'Quorvel Audio Player Deck' | sed -n 's/.*Absolute upper-left [XY]: *//p' >$H/deck.txt\n"
    "import -window root $H/shot.png\n";

std::vector<std::string> SettingsLines(const TempDir& Home)
{
    std::vector<std::string> lines;
    EXPECT_EQ(ReadTextLines(Home.file("quorvel.ini"), lines), TextReadResult::Ok);
    lines.resize(54);
    return lines;
}

} // namespace

// The user made the player's files and a playlist of theirs read-only to keep them as they
// are: saving over the playlist says it cannot, the exit says so of each file, and every one
// is kept byte for byte.
TEST(ProgramUnderXvfb, FilesItsUserMadeReadOnlyAreKept)
{
    TempDir home, bin;
    const std::string exe = ProgramAsAnotherUser(bin);
    if (exe.empty()) {
        GTEST_SKIP() << "no other user to run the player as";
    }
    LinkProgramFolders(home);
    const auto giveToTheUser = [](const std::string& path) {
        return ::geteuid() != 0 || ::chown(path.c_str(), 65534, 65534) == 0;
    };
    ASSERT_TRUE(giveToTheUser(home.path()));
    // A first run writes the player's files.
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", {}, exe), 0) << ReadAll(home.file("out.txt"));
    home.write("quorvel.pls", MakePlaylistLine(home.file("Tone.wav")) + "\r\n");
    const std::string favourites = home.write("Favourites.pls", "an entry of the user's\r\n");
    // Each file with its bytes and its inode: a file replaced by the same bytes is a new inode.
    std::vector<std::tuple<std::string, std::string, ino_t>> kept;
    for (const char* name : {"quorvel.ini", "quorvel.eqp", "quorvel.pls", "Favourites.pls"}) {
        const std::string file = home.file(name);
        ASSERT_TRUE(giveToTheUser(file));
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        kept.emplace_back(file, ReadAll(file), Inode(file));
    }

    // "PlayList Tools", "Save PlayList", the name, and yes to replacing it.
    const std::string save =
        "pl=$(xdotool search --name '^Quorvel Audio Player Playlist Editor$')\n"
        "xdotool mousemove --window $pl 283 109 click 1; sleep 0.3; xdotool mousemove --window $pl 283 89 click 1\n"
        "for i in $(seq 50); do xdotool search --onlyvisible --name '^Save PlayList$' >/dev/null && break; sleep 0.1; done\n"
        "sleep 0.5; xdotool type '" + favourites + "'; xdotool key Return\n"
        "boxes() { xdotool search --onlyvisible --name '^Quorvel Audio Player v1.3$' | wc -l; }\n"
        "for i in $(seq 50); do [ $(xdotool search --onlyvisible --name '^Save PlayList$' | wc -l) -eq 2 ] && break; "
        "sleep 0.1; done\n"
        "sleep 0.3; xdotool key y\n"
        "for i in $(seq 50); do [ $(boxes) -gt 0 ] && break; sleep 0.1; done\n"
        "sleep 0.5; boxes >$H/boxes.txt\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", save, exe), 0) << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("boxes.txt")), "1\n") << "the save says it cannot";
    // Once terminated the player writes its boxes to the standard error.
    const std::string out = ReadAll(home.file("out.txt"));
    const std::string playlist = home.file("quorvel.pls"), presets = home.file("quorvel.eqp"),
                      settings = home.file("quorvel.ini");
    for (const std::string& said :
         {"Cannot create file " + playlist + ". " + playlist + ": Permission denied",
          "Cannot write the presets file " + presets + ": Permission denied",
          "Cannot write the settings file " + settings + ": Permission denied"})
        EXPECT_NE(out.find("[Quorvel Audio Player v1.3] " + said + "\n"), std::string::npos) << said << "\n" << out;
    for (const auto& [file, bytes, inode] : kept) {
        EXPECT_EQ(ReadAll(file), bytes) << file;
        EXPECT_EQ(Inode(file), inode) << file;
        EXPECT_FALSE(std::filesystem::exists(TemporaryFileName(file))) << file;
    }
}

// QUORVEL_HOME naming a folder that cannot be made: one box at start names it and says why;
// the player then runs as ever, and its close button ends it with no further word.
TEST(ProgramUnderXvfb, AProgramFolderThatCannotBeMadeIsNamedOnce)
{
    TempDir out, parent;
    parent.write("file", "");
    // Every box is answered and its window written to start.txt while the player starts, to
    // exit.txt once its close button was clicked.
    out.write("run.sh",
              "QUORVEL_HOME=$H XDG_MUSIC_DIR=$O SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \"$EXE\" >$O/out.txt 2>&1 &\n"
              "pid=$!; : >$O/start.txt; : >$O/exit.txt\n"
              "answer() {\n"
              "  for w in $(xdotool search --onlyvisible --name '^Quorvel Audio Player v1.3$'); do\n"
              "    grep -qx $w $O/start.txt $O/exit.txt || echo $w >>$O/$1.txt\n"
              "    xdotool windowfocus $w key Return\n"
              "  done\n"
              "}\n"
              "deck() { xwininfo -name 'Quorvel Audio Player Deck' 2>/dev/null | grep -q IsViewable; }\n"
              "for i in $(seq 100); do answer start; deck && break; sleep 0.1; done\n"
              "sleep 1; answer start\n"
              "for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname $w; done | sort >$O/windows.txt\n"
              "xdotool mousemove --window $(xdotool search --name '^Quorvel Audio Player Deck$') 292 7 click 1\n"
              "for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; answer exit; sleep 0.1; done\n"
              "kill -0 $pid 2>/dev/null && { kill -KILL $pid; exit 4; }\n"
              "wait $pid\n");
    const std::string exe = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel";
    ASSERT_EQ(RunShell("H='" + parent.file("file/home") + "' O='" + out.path() + "' EXE='" + exe +
                       "' xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + out.file("run.sh") + "'"),
              0)
        << ReadAll(out.file("out.txt"));
    const auto count = [&out](const char* name) {
        const std::string ids = ReadAll(out.file(name));
        return std::count(ids.begin(), ids.end(), '\n');
    };
    EXPECT_EQ(count("start.txt"), 1);
    EXPECT_EQ(ReadAll(out.file("windows.txt")),
              "Quorvel Audio Player Deck\nQuorvel Audio Player Equalizer\nQuorvel Audio Player Playlist Editor\n"
              "Quorvel Spectrum\n");
    EXPECT_EQ(count("exit.txt"), 0) << "no box at exit";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent.path()), {}), 1) << "nothing written";
}

// A skin of the program folder's own comes with the shipped ones: the Skins page lists it and
// both default skins, each of them loads by a click on its line and "Load Skin", and the last
// one loaded is the skin of the next start, also after the page was shown again.
TEST(ProgramUnderXvfb, ASkinOfOnesOwnComesWithTheShippedOnes)
{
    TempDir home;
    std::filesystem::create_directory(home.file("skins"));
    std::filesystem::copy("/usr/share/audacious/Skins/Debian", home.file("skins/Debian"),
                          std::filesystem::copy_options::recursive);
    // The deck's width into $H/widths.txt: 275 for a Winamp skin, 300 for the own format.
    const std::string width =
        "xwininfo -name 'Quorvel Audio Player Deck' | sed -n 's/.*Width: *//p' >>$H/widths.txt\n";
    // The dialog moved clear of the player's windows; its About and Skins tabs, the list's lines
    // and "Load Skin" at their places in it.
    const std::string clicks =
        "sleep 1\n"
        "deck=$(xdotool search --name '^Quorvel Audio Player Deck$')\n"
        "xdotool mousemove --window $deck 7 7 click 1; sleep 0.5\n"
        "p=$(xdotool search --onlyvisible --name '^Preferences Dialog$')\n"
        "xdotool windowmove $p 800 500; sleep 0.3\n"
        "xdotool mousemove --window $p 125 12 click 1; sleep 0.3\n"
        "for row in 1 2 3; do\n"
        "  xdotool mousemove --window $p 91 $((55 + 15 * row)) click 1 sleep 0.2 mousemove --window $p 92 279 click 1\n"
        "  sleep 0.7; " + width + "done\n" + ListWindows +
        "xdotool mousemove --window $p 20 12 click 1 sleep 0.3 mousemove --window $p 125 12 click 1; sleep 0.3\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", clicks), 0) << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("windows.txt")),
              "Preferences Dialog\nQuorvel Audio Player Deck\nQuorvel Audio Player Equalizer\n"
              "Quorvel Audio Player Playlist Editor\nQuorvel Spectrum\n");
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", "sleep 1\n" + width), 0)
        << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("widths.txt")), "275\n300\n275\n275\n") << "Debian, Default, WinampDefault; the next start";
    const std::vector<std::string> lines = SettingsLines(home);
    EXPECT_EQ(lines[2], BuiltProgramFolder() + "/skins");
    EXPECT_EQ(lines[3], "WinampDefault");
}

// A default skin of the program folder's own that does not load is reported once, and the
// windows wear the shipped default skin.
TEST(ProgramUnderXvfb, ABrokenDefaultSkinOfOnesOwnGivesWayToTheShippedOne)
{
    TempDir home;
    home.write("skins/Default/DeckMain.bmp", "not a bitmap");
    const std::string answer =
        "xdotool search --onlyvisible --name '^Quorvel Audio Player v1.3$' | wc -l >$H/boxes.txt\n"
        "for w in $(xdotool search --onlyvisible --name '^Quorvel Audio Player v1.3$'); do\n"
        "  xdotool mousemove --window $w 10 10 key Return; done\n"
        "for i in $(seq 100); do xwininfo -name 'Quorvel Audio Player Deck' 2>/dev/null | grep -q IsViewable && break\n"
        "  sleep 0.1; done; sleep 1\n" + ShootTheDeck + ListWindows;
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player v1.3", answer), 0) << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("boxes.txt")), "1\n");
    EXPECT_EQ(ReadAll(home.file("windows.txt")), PlayerWindows);
    ExpectTheDefaultSkin(home.file("shot.png"), home.file("deck.txt"));
}

// One program folder of one's own used by two installs in turn, the second then moved: each
// start finds its own install's skins and visualisation plug-in with no box, and the settings
// name the install that wrote them.
TEST(ProgramUnderXvfb, OneHomeForTwoInstallsInTurnAndOneMoved)
{
    namespace fs = std::filesystem;
    TempDir home, installs;
    for (const char* copy : {"first", "second"})
        fs::copy(BuiltProgramFolder(), installs.file(copy), fs::copy_options::recursive);
    for (const char* start : {"first", "second", "moved"}) {
        SCOPED_TRACE(start);
        if (std::string(start) == "moved")
            fs::rename(installs.file("second"), installs.file("moved"));
        const std::string install = installs.file(start);
        ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", "sleep 1\n" + ShootTheDeck + ListWindows,
                                            install + "/quorvel"),
                  0)
            << ReadAll(home.file("out.txt"));
        EXPECT_EQ(ReadAll(home.file("windows.txt")), PlayerWindows);
        ExpectTheDefaultSkin(home.file("shot.png"), home.file("deck.txt"));
        const std::vector<std::string> lines = SettingsLines(home);
        EXPECT_EQ(lines[2], install + "/skins");
        EXPECT_EQ(lines[51], install + "/VisPlugins/default/SoniqueVisTemplates.svp");
        EXPECT_EQ(lines[52], install + "/DSPPlugins/ ");
    }
}

// Names of old archives, Latin-1 bytes: a song added in the add-files dialog, a skin folder and
// a visualisation plug-in chosen in the preferences, by real clicks and keys. The next start
// paints the same skin, runs the same plug-in and plays the song, and the files written at its
// end still hold the names byte for byte.
TEST(ProgramUnderXvfb, Latin1NamesOfASongASkinAndAPlugInSurviveARestart)
{
    namespace fs = std::filesystem;
    const std::string program = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program";
    TempDir home;
    const std::string skin = home.file("skins/Caf\xE9"), song = home.file("Songs/Caf\xE9.wav");
    const std::string plugin = home.file("VisPlugins/Caf\xE9/Vis\xE9.svp");
    fs::create_directories(home.file("skins"));
    fs::create_directory_symlink(program + "/skins/Default", home.file("skins/Default"));
    fs::copy(program + "/skins/WinampDefault", skin);
    fs::create_directories(fs::path(plugin).parent_path());
    fs::copy(program + "/VisPlugins/default", home.file("VisPlugins/default"));
    fs::copy_file(program + "/VisPlugins/default/SoniqueVisTemplates.svp", plugin);
    fs::create_directories(home.file("Songs"));
    ASSERT_EQ(RunShell("sox -n -r 44100 -c 2 -b 16 '" + song + "' synth 20 sine 440 vol 0.5"), 0);
    ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
    TDeckSettingsBlock settings;
    settings.ResetSomeGeneralPurposeVariables();
    settings.SavedSongsFolder = home.file("Songs");
    settings.SetSavedSettingsINIStrings();
    ::unsetenv("QUORVEL_HOME");
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.ini"), settings.SettingsList));

    // Places in the default skin's playlist and in the preferences dialog.
    const std::string script = "H='" + home.path() + "' EXE='" + program +
        "/quorvel' xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"
        "start() { QUORVEL_HOME=$H XDG_MUSIC_DIR=$H SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \"$EXE\" >>$H/out.txt 2>&1 & "
        "  pid=$!; for i in $(seq 100); do xwininfo -name \"Quorvel Audio Player Deck\" 2>/dev/null | grep -q IsViewable "
        "    && break; sleep 0.1; done; sleep 1; "
        "  deck=$(xdotool search --name \"^Quorvel Audio Player Deck$\"); "
        "  list=$(xdotool search --name \"^Quorvel Audio Player Playlist Editor$\"); [ -n \"$deck\" ]; }; "
        "stop() { kill -TERM $pid; for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
        "  kill -0 $pid 2>/dev/null && { kill -KILL $pid; return 4; }; wait $pid; }; "
        "waitfor() { for i in $(seq 50); do w=$(xdotool search --onlyvisible --name \"$1\") && return 0; sleep 0.1; done; "
        "  return 1; }; "
        "start || exit 7; "
        "xdotool mousemove --window $list 14 109 click 1; sleep 0.3; xdotool mousemove --window $list 12 108 click 1; "
        "waitfor \"^Add Files To PlayList$\" || exit 5; sleep 0.5; "
        "xdotool windowfocus --sync $w; xdotool type --delay 30 \"Caf\303\251.wav\"; xdotool key Return; sleep 0.5; "
        "xdotool mousemove --window $deck 7 7 click 1; waitfor \"^Preferences Dialog$\" || exit 6; sleep 0.3; "
        "xdotool mousemove --window $w 124 11 click 1; sleep 0.3; "
        "xdotool mousemove --window $w 36 70 click --repeat 2 --delay 80 1; sleep 1; "
        "xdotool mousemove --window $w 160 11 click 1; sleep 0.3; "
        "xdotool mousemove --window $w 46 100 click 1; sleep 0.2; xdotool mousemove --window $w 64 73 click 1; sleep 1; "
        "stop || exit 1; "
        "start || { stop; exit 8; }; import -window root $H/shot.png; "
        "xwininfo -name \"Quorvel Audio Player Deck\" | sed -n \"s/.*Absolute upper-left [XY]: *//p\" >$H/deck.txt; "
        "for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname $w; done | sort >$H/windows.txt; "
        "xdotool mousemove --window $list 60 24 click --repeat 2 --delay 80 1; sleep 1.2; "
        "import -window $deck -crop 63x13+36+26 +repage $H/before.png; sleep 2; "
        "import -window $deck -crop 63x13+36+26 +repage $H/after.png; "
        "compare -metric AE $H/before.png $H/after.png null: 2>$H/changed.txt; "
        "stop || exit 2'";
    ASSERT_EQ(RunShell(script), 0) << ReadAll(home.file("out.txt"));

    EXPECT_EQ(ReadAll(home.file("windows.txt")),
              "Quorvel Audio Player Deck\nQuorvel Audio Player Equalizer\nQuorvel Audio Player Playlist Editor\n"
              "Quorvel Spectrum\n")
        << "no box; the plug-in runs";
    // The deck wears the skin of the Latin-1 folder, a copy of the Winamp default.
    const QImage sheet(QString::fromStdString(program + "/skins/WinampDefault/main.bmp")), shot(QString::fromStdString(home.file("shot.png")));
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(shot.isNull());
    int x = -1, y = -1;
    std::istringstream(ReadAll(home.file("deck.txt"))) >> x >> y;
    for (const QPoint at : {QPoint(4, 20), QPoint(130, 60), QPoint(260, 90)})
        EXPECT_EQ(shot.pixel(QPoint(x, y) + at), sheet.pixel(at) | 0xFF000000) << at.x() << "," << at.y();
    EXPECT_GT(std::atoi(ReadAll(home.file("changed.txt")).c_str()), 0) << "the song did not play";

    std::vector<std::string> lines;
    ASSERT_EQ(ReadOwnTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok);
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[2], home.file("skins"));
    EXPECT_EQ(lines[3], "Caf\xE9");
    EXPECT_EQ(lines[51], plugin);
    ASSERT_EQ(ReadOwnTextLines(home.file("quorvel.pls"), lines), TextReadResult::Ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(GetSongPath(lines[0]), song);
}

// Songs that fail in a row, double-clicked in the playlist under Xvfb with and without a window
// manager: each failure shows exactly one box, answered with Return, and then the deck shows
// the stopped state with no time, rates or channel lights of the song before.
TEST(ProgramUnderXvfb, EveryFailedSongShowsOneBoxAndTheDeckNoSong)
{
    TempDir home;
    LinkProgramFolders(home);
    for (const char* name : {"m1", "m2"})
        ASSERT_EQ(RunShell("sox -n -r 44100 -c 2 -b 16 -t wav - synth 30 sine 440 vol 0.3 | lame --quiet -b 128 - '" +
                           home.file(name) + ".mp3'"),
                  0);
    std::filesystem::create_symlink("/dev/zero", home.file("zero.mp3"));
    ASSERT_EQ(RunShell("mkfifo '" + home.file("fifo.mp3") + "'"), 0);
    std::filesystem::create_directory(home.file("adir.mp3"));
    std::vector<std::string> lines;
    for (const char* name : {"m1", "zero", "fifo", "adir", "m2"})
        lines.push_back(MakePlaylistLine(home.file(std::string(name) + ".mp3")));
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.pls"), lines));

    // Entries by index: 0 m1, 1 zero, 2 fifo, 3 adir, 4 m2; a failure first, the issue's order,
    // failures after a song, in a row and twice the same.
    const std::string order = "2 0 1 2 3 4 3 1 1 0";
    const std::string expected = "1 0 1 1 1 0 1 1 1 0 ";
    // Per entry: the boxes it showed (each answered with Return, then a little wait for one
    // more) and the deck's picture; the deck also at start-up and after the Stop button.
    const std::string script = R"(
QUORVEL_HOME=$H XDG_MUSIC_DIR=$H SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$EXE" >$H/out.txt 2>&1 & pid=$!
for i in $(seq 100); do xwininfo -name "Quorvel Audio Player Deck" 2>/dev/null | grep -q IsViewable && break; sleep 0.1; done
sleep 1
list=$(xdotool search --name "^Quorvel Audio Player Playlist Editor$")
deck=$(xdotool search --name "^Quorvel Audio Player Deck$")
box() { for i in $(seq $1); do w=$(xdotool search --onlyvisible --name "^Error$" | head -1); [ -n "$w" ] && break; sleep 0.1; done; echo $w; }
import -window $deck $H/start.png
step=0
for entry in $ORDER; do
  # The rows of the default skin's playlist are 15 pixels high.
  xdotool mousemove --window $list 60 $((26 + 15 * entry)) click --repeat 2 --delay 80 1
  boxes=0; wait=25  # a loaded machine may take a while to load and fail
  while w=$(box $wait); [ -n "$w" ] && [ $boxes -lt 5 ]; do
    boxes=$((boxes + 1)); wait=6
    sleep 0.2; xdotool mousemove --window $w 10 10 key Return
    for i in $(seq 30); do xwininfo -id $w 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
  done
  printf "%s " $boxes >>$H/boxes.txt
  sleep 0.1; import -window $deck $H/deck$step.png; step=$((step + 1))
done
xdotool mousemove --window $deck 165 118 click 1; sleep 0.5; import -window $deck $H/stopped.png
kill -TERM $pid; wait $pid
)";
    home.write("script.sh", script);
    const std::string exe = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel";
    const std::string openbox = std::string(std::getenv("QUORVEL_SOURCE_DIR")) + "/tests/app/with-openbox.sh";
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "under openbox" : "without a window manager");
        std::filesystem::remove(home.file("boxes.txt"));
        ASSERT_EQ(RunShell("H='" + home.path() + "' EXE='" + exe + "' ORDER='" + order +
                           "' xvfb-run -a -s '-screen 0 1280x1024x24' " + (withWindowManager ? "sh " + openbox : "") +
                           " sh '" + home.file("script.sh") + "'"),
                  0)
            << ReadAll(home.file("out.txt"));
        EXPECT_EQ(ReadAll(home.file("boxes.txt")), expected);

        // The status with its picture; the times, rates and channel lights (default skin).
        const QRect status(63, 43, 75, 13), times(138, 43, 111, 13), rates(57, 56, 174, 13);
        const QImage start(QString::fromStdString(home.file("start.png")));
        const QImage stopped(QString::fromStdString(home.file("stopped.png")));
        ASSERT_FALSE(start.isNull() || stopped.isNull());
        std::istringstream entries(order), boxes(expected);
        for (int step = 0; step < 10; ++step) {
            int entry = 0, shown = 0;
            entries >> entry;
            boxes >> shown;
            SCOPED_TRACE("entry " + std::to_string(entry) + " at step " + std::to_string(step));
            const QImage deck(QString::fromStdString(home.file("deck" + std::to_string(step) + ".png")));
            ASSERT_FALSE(deck.isNull());
            EXPECT_EQ(deck.copy(status) == stopped.copy(status), shown == 1) << "stopped once it failed, else playing";
            if (shown == 1) {
                EXPECT_TRUE(deck.copy(times) == start.copy(times)) << "no time of the song before";
                EXPECT_TRUE(deck.copy(rates) == start.copy(rates)) << "no rates or channel lights of the song before";
            }
        }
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
