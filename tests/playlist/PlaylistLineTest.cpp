/*
 * Covers the text form of a playlist line, from guessing artist and title out of a file name to
 * reading, changing and protecting the marked fields. A line is one string in which markers
 * introduce path, artist and title, so a value holding a marker or a line break would damage it.
 * The tests therefore pair the readers and setters with the checks that keep such values out.
 * Lengths and positions count UTF-8 characters, not bytes. Padding of text and the text form of
 * the display options are tested as well.
 */
#include "playlist/PlaylistLine.h"

#include <gtest/gtest.h>

TEST(SplitFileNameToArtistTitle, GuessesFromArtistDashTitle)
{
    // The name is split at its first dash, so "a-b-c" gives "A" and "B-c". Both parts are trimmed
    // and get a capital first letter, though a leading "é" stays as it is. An empty part becomes
    // "Unknown Artist" or "Untitled". A dot in a folder name does not start an extension.
    const struct {
        const char* path;
        const char* artist;
        const char* title;
    } cases[] = {
        {"/music/abba - waterloo.mp3", "Abba", "Waterloo"},
        {"/dev/sr0/Track01.cda", "Unknown Artist", "Track01"},
        {"/x/-intro.mp3", "Unknown Artist", "Intro"},
        {"/x/a-b-c.mp3", "A", "B-c"},
        {"/x/song - .mp3", "Song", "Untitled"},
        {"/x/.mp3", "Unknown Artist", "Untitled"},
        {"/x/name.", "Unknown Artist", "Name"},
        {"/x/name", "Unknown Artist", "Name"},
        {"/x/   - title.mp3", "Unknown Artist", "Title"},
        {"/x/\xC3\xA9lan - ok.mp3", "\xC3\xA9lan", "Ok"},
        {"/x/C:\\a\\b - c.mp3", "C:\\a\\b", "C"},  // "\" and ":" are part of a Linux name
        {"/x.dir/track", "Unknown Artist", "Track"},
        {"plain - name.ogg", "Plain", "Name"},
    };
    for (const auto& c : cases) {
        std::string artist, title;
        SplitFileNameToArtistTitle(c.path, artist, title);
        EXPECT_EQ(artist, c.artist) << c.path;
        EXPECT_EQ(title, c.title) << c.path;
    }
}

TEST(PlaylistLine, MakeAndReadBack)
{
    const std::string line = MakePlaylistLine("/Music/abba - waterloo.mp3");
    // Spells the markers out instead of using the constants, so a change to the stored format
    // shows up here.
    EXPECT_EQ(line, ";PL_SONGPATH_ID=/Music/abba - waterloo.mp3;PL_SONGARTIST_ID=Abba;PL_SONGTITLE_ID=Waterloo");
    EXPECT_EQ(GetSongPath(line), "/Music/abba - waterloo.mp3");
    EXPECT_EQ(GetSongArtist(line), "Abba");
    EXPECT_EQ(GetSongTitle(line), "Waterloo");
}

TEST(PlaylistLine, ReadersOnDamagedLines)
{
    // A path is read only up to the artist marker and an artist only up to the title marker;
    // without that closing marker the result is empty. The title marker is 17 characters long, so
    // a search that finds nothing, position 0, plus 17 gives the 17th character. The path marker
    // has 16, which is why the title of ";PL_SONGPATH_ID=/a.mp3" reads as "/a.mp3".
    const struct {
        std::string line;
        std::string path, artist, title;
    } cases[] = {
        // No marker: the title starts at the 17th character.
        {"0123456789abcdefTITLE", "", "", "TITLE"},
        {"\xC3\xA9" "123456789abcdefT", "", "", "T"},  // counted in characters, not bytes
        {";PL_SONGPATH_ID=/a.mp3", "", "", "/a.mp3"},
        {";PL_SONGPATH_ID=/a.mp3;PL_SONGARTIST_ID=x", "/a.mp3", "", "/a.mp3;PL_SONGARTIST_ID=x"},
        {";PL_SONGPATH_ID=/a;PL_SONGARTIST_ID=b;PL_SONGTITLE_ID=", "/a", "b", ""},
        {";PL_SONGPATH_ID=;PL_SONGARTIST_ID=;PL_SONGTITLE_ID=t", "", "", "t"},
        {";PL_SONGPATH_ID=/a;PL_SONGARTIST_ID=\xC3\xA9;PL_SONGTITLE_ID=\xE2\x82\xAC", "/a", "\xC3\xA9", "\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSongPath(c.line), c.path) << c.line;
        EXPECT_EQ(GetSongArtist(c.line), c.artist) << c.line;
        EXPECT_EQ(GetSongTitle(c.line), c.title) << c.line;
    }
}

TEST(PlaylistLine, SettersRewriteOnlyTheirField)
{
    const std::string base = ";PL_SONGPATH_ID=/a.mp3;PL_SONGARTIST_ID=Old;PL_SONGTITLE_ID=Song";
    // An empty value leaves the marker in place, so the field can be filled again later. The last
    // case replaces two two-byte characters by a single letter, which goes wrong if bytes and
    // characters are mixed up.
    const struct {
        std::string line;
        bool artist;  // which setter
        std::string value;
        std::string result;
    } cases[] = {
        {base, true, "New One", ";PL_SONGPATH_ID=/a.mp3;PL_SONGARTIST_ID=New One;PL_SONGTITLE_ID=Song"},
        {base, true, "", ";PL_SONGPATH_ID=/a.mp3;PL_SONGARTIST_ID=;PL_SONGTITLE_ID=Song"},
        {base, false, "T\xC3\xAEtre", ";PL_SONGPATH_ID=/a.mp3;PL_SONGARTIST_ID=Old;PL_SONGTITLE_ID=T\xC3\xAEtre"},
        {";PL_SONGPATH_ID=/a;PL_SONGARTIST_ID=b;PL_SONGTITLE_ID=", false, "x",
         ";PL_SONGPATH_ID=/a;PL_SONGARTIST_ID=b;PL_SONGTITLE_ID=x"},
        // A line lacking the setter's marker stays as it is.
        {";PL_SONGPATH_ID=/music/long path.mp3", true, "X", ";PL_SONGPATH_ID=/music/long path.mp3"},
        {";PL_SONGPATH_ID=/music/long path.mp3", false, "X", ";PL_SONGPATH_ID=/music/long path.mp3"},
        {";PL_SONGPATH_ID=/\xC3\xA9;PL_SONGARTIST_ID=\xC3\xA9\xC3\xA9;PL_SONGTITLE_ID=t", true, "a",
         ";PL_SONGPATH_ID=/\xC3\xA9;PL_SONGARTIST_ID=a;PL_SONGTITLE_ID=t"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        if (c.artist)
            SetSongArtist(c.value, line);
        else
            SetSongTitle(c.value, line);
        EXPECT_EQ(line, c.result) << c.line;
    }
}

TEST(PlaylistLine, StorablePaths)
{
    // ";" and "=" are harmless by themselves; what is refused is a complete marker or a line
    // break.
    EXPECT_TRUE(IsStorableInPlaylistLine("/m/a;b=c.mp3"));
    EXPECT_FALSE(IsStorableInPlaylistLine("/m/a\nb.mp3"));
    EXPECT_FALSE(IsStorableInPlaylistLine("/m/a\rb.mp3"));
    EXPECT_FALSE(IsStorableInPlaylistLine("/m/x;PL_SONGTITLE_ID=y.mp3"));
    EXPECT_FALSE(IsStorableInPlaylistLine("/m/;PL_SONGPATH_ID=.mp3"));
}

TEST(PlaylistLine, StorableTexts)
{
    // Control characters become one space apiece, so "\r\n" leaves two. Removal of markers has to
    // repeat: taking the artist marker out of ";PL_SONG;PL_SONGARTIST_ID=PATH_ID=x" joins the rest
    // into a path marker, which must go too. The explicit length 8 keeps the text after the NUL,
    // where a plain literal would end.
    const struct {
        std::string text, storable;
    } cases[] = {
        {"One\nInjected", "One Injected"},
        {"a\r\nb\tc\x7f", "a  b c "},
        {std::string("nul\0byte", 8), "nul byte"},
        {"The;PL_SONGTITLE_ID=Artist", "TheArtist"},
        {";PL_SONG;PL_SONGARTIST_ID=PATH_ID=x", "x"},  // taking one out joins another
        {"Caf\xC3\xA9 ;PL_ 99%", "Caf\xC3\xA9 ;PL_ 99%"},
    };
    for (const auto& c : cases) {
        const std::string storable = StorableInPlaylistLine(c.text);
        EXPECT_EQ(storable, c.storable) << c.text;
        std::string line = MakePlaylistLine("/dev/sr0/Track01.cda");
        SetSongTitle(storable, line);
        // Reading the title back shows that the cleaned text passes through a line unchanged.
        EXPECT_EQ(GetSongTitle(line), c.storable) << c.text;
    }
}

TEST(PadWithSpaces, AppendsNeverCuts)
{
    // The two-byte "é" counts as one character, so a length of 2 adds one space. A length below
    // the present one, even a negative one, changes nothing.
    const struct {
        std::string in;
        int len;
        std::string out;
    } cases[] = {
        {"abc", 2, "abc"}, {"", 3, "   "}, {"ab", 4, "ab  "}, {"\xC3\xA9", 2, "\xC3\xA9 "}, {"x", -1, "x"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        PadWithSpaces(s, c.len);
        EXPECT_EQ(s, c.out);
    }
}

TEST(DisplayOptions, TextFormBothWays)
{
    // The result holds one name option: doFullSongFileName is the fallback and gives way to the
    // others wherever it stands in the text. Names match by exact case, and text between the
    // brackets is skipped.
    const struct {
        std::string text;
        TPlayListDisplayOptions options;
    } readCases[] = {
        {"", {doFullSongFileName}},
        {"[doSongArtistTitle][doFullSongFileName]", {doSongArtistTitle}},
        {"[dosongartisttitle]", {doFullSongFileName}},
        {"[doHideCounter]", {doFullSongFileName, doHideCounter}},
        {"x[doOnlySongFileName]y[doHideCounter]", {doOnlySongFileName, doHideCounter}},
        {"[doOnlySongFileName][doFullSongFileName]", {doOnlySongFileName}},
    };
    for (const auto& c : readCases)
        EXPECT_EQ(StringToDisplayOptions(c.text), c.options) << c.text;

    const TPlayListDisplayOptions sets[] = {
        {doFullSongFileName}, {doOnlySongFileName, doHideCounter}, {doSongArtistTitle}, {doSongArtistTitle, doHideCounter}};
    for (const auto& set : sets)
        EXPECT_EQ(StringToDisplayOptions(DisplayOptionsToString(set)), set);
    EXPECT_EQ(DisplayOptionsToString({doOnlySongFileName, doHideCounter}), "[doOnlySongFileName][doHideCounter]");
    // The empty set does not survive the round trip, since "" is read back as doFullSongFileName.
    EXPECT_EQ(DisplayOptionsToString({}), "");
}
