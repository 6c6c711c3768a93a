// The built program in a real X server, driven with keys and clicks as a user drives it: which
// keys act in the playlist and in the presets dialog's name box, right clicks on selected
// entries, and a middle double click. What the windows hold is read back from the files the
// player writes at exit, and playing from the deck's running time.
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Shell functions for the scripts run while the deck shows (with $H the home folder): the
// windows by name, bounded waits for one to show and to go, System Information opened from the
// Preferences dialog, and the deck's running time as a picture.
const std::string Windows =
    "win() { xdotool search --onlyvisible --name \"^$1$\" | head -1; }\n"
    "await() { for i in $(seq 50); do w=$(win \"$1\"); [ -n \"$w\" ] && { echo $w; return; }; sleep 0.1; done; }\n"
    "deck=$(win 'Quorvel Audio Player Deck')\n"
    "list=$(win 'Quorvel Audio Player Playlist Editor')\n"
    "eq=$(win 'Quorvel Audio Player Equalizer')\n"
    "gone() { for i in $(seq 30); do [ -z \"$(win \"$1\")\" ] && break; sleep 0.1; done; sleep 0.5; }\n"
    // The Preferences dialog's Options tab and its "System Information" button.
    "systeminfo() { xdotool mousemove --window $1 429 12 click 1 sleep 0.3 mousemove --window $1 253 267 click 1; }\n"
    "showtime() { import -window $deck -crop 44x14+145+42 +repage $H/$1.png; }\n"
    "samepictures() { compare -metric AE $H/$1.png $H/$2.png null: 2>&1; }\n";

// Entry I of the playlist, in the default skin, for xdotool's mousemove.
std::string Entry(int i)
{
    return "--window $list 60 " + std::to_string(27 + 15 * i);
}

// NAMES, each of the keys with NAME alone and with Shift, Ctrl and Alt held.
std::vector<std::string> WithModifiers(const std::vector<std::string>& names, bool shift = true)
{
    std::vector<std::string> keys;
    for (const std::string& name : names) {
        keys.push_back(name);
        if (shift)
            keys.push_back("shift+" + name);
        keys.push_back("ctrl+" + name);
        keys.push_back("alt+" + name);
    }
    return keys;
}

// Every key that must change nothing, as xdotool names them: the printable characters with
// Shift, Ctrl and Alt, the keypad, F1 to F12.
std::vector<std::string> KeysThatChangeNothing()
{
    std::vector<std::string> unshifted = {"space",        "apostrophe", "comma",     "minus",
                                          "period",       "slash",      "semicolon", "equal",
                                          "bracketleft",  "backslash",  "bracketright", "grave"};
    for (char c = 'a'; c <= 'z'; ++c)
        unshifted.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c)
        unshifted.push_back(std::string(1, c));
    std::vector<std::string> keys = WithModifiers(unshifted);
    // The shifted characters themselves: xdotool holds Shift for them.
    for (const char* shifted : {"exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "parenleft",
                                "parenright", "asterisk", "plus", "colon", "less", "greater", "question", "at",
                                "asciicircum", "underscore", "braceleft", "bar", "braceright", "asciitilde"})
        keys.push_back(shifted);
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back(std::string(1, c));
    // The keypad's typing keys; with Shift they stand for the keys they carry (its full stop
    // for Delete), so Shift is left out.
    std::vector<std::string> keypad = {"KP_Decimal", "KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide"};
    for (char c = '0'; c <= '9'; ++c)
        keypad.push_back(std::string("KP_") + c);
    for (const std::string& key : WithModifiers(keypad, false))
        keys.push_back(key);
    std::vector<std::string> functionKeys;
    for (int n = 1; n <= 12; ++n)
        functionKeys.push_back("F" + std::to_string(n));
    for (const std::string& key : WithModifiers(functionKeys))
        keys.push_back(key);
    return keys;
}

std::string Joined(const std::vector<std::string>& keys, const std::string& before = {})
{
    std::string joined;
    for (const std::string& key : keys)
        joined += " " + before + key;
    return joined;
}

// The user presets file with every slot empty but the first, named FIRST when not empty.
std::vector<std::string> PresetsFile(const std::string& first = {})
{
    std::vector<std::string> lines;
    for (int slot = 0; slot < 20; ++slot) {
        const bool saved = slot == 0 && !first.empty();
        lines.push_back(saved ? first : "User Preset <Empty>");
        lines.insert(lines.end(), 11, "50");
        lines.push_back(saved ? "True" : "False");
        lines.push_back("True");
    }
    return lines;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    EXPECT_EQ(ReadTextLines(path, lines), TextReadResult::Ok) << path;
    return lines;
}

// A home folder whose playlist holds the tones NAMES ("Artist - Title").
std::vector<std::string> MakeHome(const TempDir& home, const std::vector<std::string>& names)
{
    LinkProgramFolders(home);
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        const std::string file = home.file(name + ".wav");
        EXPECT_EQ(RunShell("sox -n -r 44100 -c 2 -b 16 '" + file + "' synth 5 sine 440 vol 0.5"), 0);
        lines.push_back(MakePlaylistLine(file));
    }
    EXPECT_TRUE(WriteTextLines(home.file("quorvel.pls"), lines));
    return lines;
}

// The built program started with openbox managing the windows, a script in HOME.
std::string ProgramUnderOpenbox(const TempDir& home)
{
    const std::string script = home.write(
        "quorvel-under-openbox",
        "openbox >/dev/null 2>&1 &\n"
        "for i in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done\n"
        "exec '" + std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel'\n");
    EXPECT_EQ(RunShell("chmod +x '" + script + "'"), 0);
    return script;
}

} // namespace

// Keys pressed on a selected playlist entry and in the presets dialog's name box: only Delete
// removes entries, only Return and Enter play, only Return and Enter alone save a preset.
TEST(ProgramInputUnderXvfb, OnlyDeleteReturnAndEnterActInThePlaylistAndTheNameBox)
{
    const std::vector<std::string> keys = KeysThatChangeNothing();
    const struct {
        const char* what;
        std::string playlistKeys, nameBoxKeys;  // End and Home select the first entry alone
        bool plays;
        std::vector<int> entriesLeft;
        std::string presetSaved;
    } cases[] = {
        {"every other key", Joined(keys, "End Home "), Joined(keys) + " shift+Return shift+KP_Enter ctrl+Return alt+Return",
         false, {0, 1, 2}, ""},
        {"Delete, then Enter; a name typed and Return", " End Home Delete End Home KP_Enter", " ctrl+a M i n e Return", true,
         {1, 2}, "Mine"},
        {"Return; a name typed and Enter", " End Home Return", " ctrl+a M i n e KP_Enter", true, {0, 1, 2}, "Mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home;
        const std::vector<std::string> lines = MakeHome(home, {"Alpha - One", "Beta - Two", "Gamma - Three"});
        const std::string script = Windows +
            "xdotool mousemove --window $eq 37 44 click 1\n"  // the equalizer's "Presets" button
            "dialog=$(await 'Equalizer Presets')\n"
            "xdotool windowmove $dialog 700 500\n"
            "sleep 0.3; showtime before\n"
            "xdotool mousemove " + Entry(0) + " click 1 sleep 0.1 key --delay 4" + c.playlistKeys + "\n"
            "xdotool mousemove --window $dialog 100 232 click 1 sleep 0.1 key --delay 4" + c.nameBoxKeys + "\n"
            "showtime after; sleep 1.2; showtime later\n"
            "samepictures before after >$H/after.txt; samepictures after later >$H/later.txt\n";
        ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script), 0)
            << ReadAll(home.file("out.txt"));
        if (!c.plays) {
            EXPECT_EQ(ReadAll(home.file("after.txt")), "0") << "the time before the keys and after them";
        }
        EXPECT_EQ(ReadAll(home.file("later.txt")) == "0", !c.plays) << "the time after the keys and later";
        std::vector<std::string> left;
        for (int i : c.entriesLeft)
            left.push_back(lines[std::size_t(i)]);
        EXPECT_EQ(Lines(home.file("quorvel.pls")), left);
        EXPECT_EQ(Lines(home.file("quorvel.eqp")), PresetsFile(c.presetSaved));
    }
}

// Entries selected with left clicks, then a right click on one of them and "File Info" in its
// menu, under openbox: the entry's tags show, and OK takes its artist and title from them; it
// stays selected with the other, and Delete then removes both.
TEST(ProgramInputUnderXvfb, FileInfoFromARightClickOnASelectedEntry)
{
    TempDir home;
    LinkProgramFolders(home);
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        const std::string file = home.file("Artist" + n + " - Title" + n + ".mp3");
        ASSERT_EQ(RunShell("ffmpeg -loglevel error -f lavfi -i sine=duration=1 -id3v2_version 3 -metadata artist=Tagged" + n +
                           " -metadata title=Song" + n + " '" + file + "'"),
                  0);
        lines.push_back(MakePlaylistLine(file));
    }
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.pls"), lines));
    const std::string underOpenbox = ProgramUnderOpenbox(home);
    // A right click on the entry and the first item of its menu; the dialog's OK button.
    const auto fileInfo = [](int entry) {
        return "xdotool mousemove " + Entry(entry) + " click 3 sleep 0.3 mousemove_relative 20 10 click 1\n"
               "info=$(await 'File Info'); [ -n \"$info\" ] && xdotool mousemove --window $info 45 330 click 1\n"
               "for i in $(seq 50); do [ -z \"$(win 'File Info')\" ] && break; sleep 0.1; done\n";
    };
    const std::string script = Windows + "xdotool mousemove " + Entry(1) + " click 1\n" + fileInfo(1) +
        "xdotool mousemove " + Entry(0) + " click 1 mousemove " + Entry(2) + " keydown ctrl click 1 keyup ctrl\n" +
        fileInfo(2) + "xdotool windowactivate --sync $list key Delete\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script, underOpenbox), 0)
        << ReadAll(home.file("out.txt"));
    const std::vector<std::string> written = Lines(home.file("quorvel.pls"));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(GetSongPath(written[0]), GetSongPath(lines[1]));
    EXPECT_EQ(GetSongArtist(written[0]), "Tagged1");
    EXPECT_EQ(GetSongTitle(written[0]), "Song1");
    EXPECT_EQ(written[1], lines[3]);
}

// A middle double click on an entry while another is selected plays nothing; a left one plays it.
TEST(ProgramInputUnderXvfb, AMiddleDoubleClickPlaysNothing)
{
    TempDir home;
    const std::vector<std::string> lines = MakeHome(home, {"Alpha - One", "Beta - Two"});
    const std::string script = Windows + "xdotool mousemove " + Entry(0) + " click 1\n"
        "xdotool mousemove " + Entry(1) + " click --repeat 2 --delay 80 2\n"
        "sleep 0.3; showtime middle; sleep 1.2; showtime middlelater\n"
        "xdotool mousemove " + Entry(1) + " click --repeat 2 --delay 80 1\n"
        "sleep 0.3; showtime left; sleep 1.2; showtime leftlater\n"
        "samepictures middle middlelater >$H/middle.txt; samepictures left leftlater >$H/left.txt\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script), 0) << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("middle.txt")), "0") << "the time after a middle double click";
    EXPECT_NE(ReadAll(home.file("left.txt")), "0") << "the time after a left double click";
    EXPECT_EQ(Lines(home.file("quorvel.pls")), lines);
}

// Return on an entry after a song failed or after Stop: the deck shows the song playing, as a
// double click on it does.
TEST(ProgramInputUnderXvfb, ReturnOnAnEntryShowsItsSongPlaying)
{
    TempDir home;
    std::vector<std::string> lines = MakeHome(home, {"Alpha - One"});
    lines.insert(lines.begin(), MakePlaylistLine(home.write("Broken.mp3", std::string(3000, 'x'))));
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.pls"), lines));
    // The deck's status, "Playing" or "Stopped" with its light, in the default skin.
    const std::string script = Windows +
        "status() { import -window $deck -crop 75x13+63+43 +repage $H/$1.png; }\n"
        "xdotool mousemove " + Entry(1) + " click --repeat 2 --delay 80 1; sleep 0.5; status playing\n"
        "xdotool mousemove " + Entry(0) + " click --repeat 2 --delay 80 1\n"
        "box=$(await Error); xdotool mousemove --window $box 10 10 key Return; sleep 0.5; status failed\n"
        "xdotool mousemove " + Entry(1) + " click 1 sleep 0.3 key Return; sleep 0.5; status afterfailure\n"
        "xdotool mousemove --window $deck 165 118 click 1; sleep 0.5; status stopped\n"
        "xdotool mousemove " + Entry(1) + " click 1 sleep 0.3 key Return; sleep 0.5; status afterstop\n"
        "for shot in failed afterfailure stopped afterstop; do samepictures playing $shot; echo; done >$H/status.txt\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script), 0) << ReadAll(home.file("out.txt"));
    std::istringstream status(ReadAll(home.file("status.txt")));
    for (const char* shot : {"failed", "afterfailure", "stopped", "afterstop"}) {
        std::string differs;
        std::getline(status, differs);
        EXPECT_EQ(differs == "0", std::string(shot).rfind("after", 0) == 0) << shot << ": " << differs;
    }
}

// Under openbox a closed box or dialog gives the keys back to the window that opened it: after
// the box of a song that failed on Return, Down and Delete act in the playlist; after System
// Information the Preferences dialog is the active window, and after the add-files dialog the
// playlist.
TEST(ProgramInputUnderXvfb, AClosedBoxOrDialogGivesTheKeysBackToItsOpener)
{
    TempDir home;
    std::vector<std::string> lines = MakeHome(home, {"Alpha - One", "Beta - Two"});
    lines.insert(lines.begin(), MakePlaylistLine(home.write("Broken.mp3", std::string(3000, 'x'))));
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.pls"), lines));
    // System Information's OK button; the playlist's "Add Files".
    const std::string script = Windows +
        "active() { xdotool getwindowname $(xdotool getactivewindow); }\n"
        "xdotool mousemove " + Entry(0) + " click 1 sleep 0.3 key Return\n"
        "box=$(await Error); sleep 0.3; xdotool key Return; gone Error\n"
        "active >$H/active.txt; xdotool key Down Delete; sleep 0.3\n"
        "xdotool mousemove --window $deck 7 7 click 1; prefs=$(await 'Preferences Dialog'); sleep 0.5; systeminfo $prefs\n"
        "info=$(await 'System Information'); sleep 0.5; xdotool mousemove --window $info 165 106 click 1\n"
        "gone 'System Information'; active >>$H/active.txt\n"
        "xdotool mousemove --window $list 14 109 click 1 sleep 0.3 mousemove --window $list 12 108 click 1\n"
        "await 'Add Files To PlayList' >/dev/null; sleep 0.5; xdotool key Escape\n"
        "gone 'Add Files To PlayList'; active >>$H/active.txt\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script, ProgramUnderOpenbox(home)), 0)
        << ReadAll(home.file("out.txt"));
    EXPECT_EQ(ReadAll(home.file("active.txt")),
              "Quorvel Audio Player Playlist Editor\nPreferences Dialog\nQuorvel Audio Player Playlist Editor\n");
    EXPECT_EQ(Lines(home.file("quorvel.pls")), (std::vector<std::string>{lines[0], lines[2]}));
}

// The dialogs have fixed borders: as the X server tells it, each one's least and greatest size
// are its size, also once System Information was widened for its texts, and under openbox a
// maximised Preferences dialog keeps its size.
TEST(ProgramInputUnderXvfb, TheDialogsCannotBeResized)
{
    TempDir home;
    LinkProgramFolders(home);
    // Per dialog: its width and height, then its least and greatest size ("W by H").
    const std::string script = Windows +
        "hints() { w=$(await \"$1\"); sleep 0.3; xwininfo -id $w | sed -n 's/.*\\(Width\\|Height\\): *//p' | tr '\\n' ' '\n"
        "  xprop -id $w WM_NORMAL_HINTS | sed -n 's/.*program specified \\(minimum\\|maximum\\) size: //p' | tr '\\n' ' '\n"
        "  echo; }\n"
        "xdotool mousemove --window $deck 7 7 click 1; hints 'Preferences Dialog' >>$H/hints.txt\n"
        "wmctrl -r 'Preferences Dialog' -b add,maximized_vert,maximized_horz; sleep 0.5\n"
        "hints 'Preferences Dialog' >>$H/hints.txt; systeminfo $(win 'Preferences Dialog')\n"
        "hints 'System Information' >>$H/hints.txt; xdotool mousemove --window $(win 'System Information') 165 106 click 1\n"
        "xdotool mousemove --window $eq 37 44 click 1; hints 'Equalizer Presets' >>$H/hints.txt\n";
    ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script, ProgramUnderOpenbox(home)), 0)
        << ReadAll(home.file("out.txt"));
    std::istringstream hints(ReadAll(home.file("hints.txt")));
    for (const char* dialog : {"Preferences Dialog", "Preferences Dialog maximised", "System Information",
                               "Equalizer Presets"}) {
        std::string line, by;
        std::getline(hints, line);
        int width = 0, height = 0, minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
        std::istringstream(line) >> width >> height >> minWidth >> by >> minHeight >> maxWidth >> by >> maxHeight;
        EXPECT_GT(width, 0) << dialog;
        EXPECT_EQ(std::vector<int>({minWidth, minHeight, maxWidth, maxHeight}),
                  std::vector<int>({width, height, width, height}))
            << dialog;
        if (std::string(dialog).rfind("Preferences", 0) == 0) {
            EXPECT_EQ(width, 451) << dialog;
            EXPECT_EQ(height, 338) << dialog;
        }
    }
}

// A box opens centred over the window the user works in: the box of a song that failed on
// Return, over the playlist, the box itself without a window manager and its frame under
// openbox, the first box too.
TEST(ProgramInputUnderXvfb, ABoxOpensCentredOverItsWindow)
{
    TempDir home;
    LinkProgramFolders(home);
    ASSERT_TRUE(WriteTextLines(home.file("quorvel.pls"), {MakePlaylistLine(home.write("One.mp3", std::string(3000, 'x'))),
                                                         MakePlaylistLine(home.write("Two.mp3", std::string(3000, 'y')))}));
    // Per box: the playlist's place and size, the box's, and the box's frame extents.
    const std::string script = Windows +
        "place() { xwininfo -id $1 | sed -n 's/.*\\(Absolute upper-left [XY]\\|Width\\|Height\\): *//p' | tr '\\n' ' '; }\n"
        "for entry in 0 1; do\n"
        "  xdotool mousemove --window $list 60 $((27 + 15 * entry)) click 1 sleep 0.3 key Return\n"
        "  box=$(await Error); sleep 0.5\n"
        "  echo $(place $list) $(place $box) $(xprop -id $box _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)"
        " >>$H/places.txt\n"
        "  xdotool key Return; gone Error\n"
        "done\n";
    for (const bool underOpenbox : {false, true}) {
        SCOPED_TRACE(underOpenbox ? "under openbox" : "without a window manager");
        std::filesystem::remove(home.file("places.txt"));
        ASSERT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck", script,
                                            underOpenbox ? ProgramUnderOpenbox(home) : std::string()),
                  0)
            << ReadAll(home.file("out.txt"));
        std::istringstream places(ReadAll(home.file("places.txt")));
        for (int box = 1; box <= 2; ++box) {
            std::string line;
            std::getline(places, line);
            int lx = 0, ly = 0, lw = 0, lh = 0, bx = 0, by = 0, bw = 0, bh = 0, left = 0, right = 0, top = 0, bottom = 0;
            std::istringstream(line) >> lx >> ly >> lw >> lh >> bx >> by >> bw >> bh >> left >> right >> top >> bottom;
            SCOPED_TRACE("box " + std::to_string(box) + ": " + line);
            ASSERT_GT(bw, 0);
            EXPECT_EQ(top > 0, underOpenbox);
            // Twice the centres, the frame's and the playlist's, apart.
            const int dx = (2 * (bx - left) + bw + left + right) - (2 * lx + lw);
            const int dy = (2 * (by - top) + bh + top + bottom) - (2 * ly + lh);
            EXPECT_LE(std::abs(dx), 2);
            EXPECT_LE(std::abs(dy), 2);
        }
    }
}
