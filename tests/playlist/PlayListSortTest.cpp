/*
 * Checks the sort keys made from playlist lines and the orders they lead to. Test lines are put
 * together as marked text, sorted in place by a kind and a source of random numbers, and then
 * mostly compared by their paths. Keys are compared as text, so sizes need zero padding to sort by
 * number, and packed dates can sort against the calendar. Sizes and dates are read from disk, so
 * those tests write real files into a temporary directory.
 */
#include "playlist/PlayListSort.h"

#include "playlist/PlaylistLine.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>

namespace {

// The title has no closing marker and runs to the end of the line. Lines built with the default
// artist and title differ only in their path, so the path decides between them.
std::string Line(const std::string& path, const std::string& artist = "A", const std::string& title = "T")
{
    return std::string(PL_SONGPATH_ID) + path + std::string(PL_SONGARTIST_ID) + artist + std::string(PL_SONGTITLE_ID) +
           title;
}

std::vector<std::string> Paths(const std::vector<std::string>& lines)
{
    std::vector<std::string> paths;
    for (const std::string& line : lines)
        paths.push_back(GetSongPath(line));
    return paths;
}

// Fills the random parameter where the order must not depend on it or the list is empty.
int NoRandom(int) { return 0; }

// Sets a file's modification time to the local date given.
void SetModified(const std::string& path, int year, int month, int day)
{
    std::tm t{};
    // tm counts years from 1900 and months from 0: 2012-03-04 is stored as 112, 2 and 4.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets mktime work out daylight saving for the date. A wrong fixed value
    // would shift the hour, which is part of the date key.
    t.tm_isdst = -1;
    // utimes takes the access time first and the modification time second.
    const timeval times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

} // namespace

TEST(PlayListSortKey, KeysByKind)
{
    const std::string line = Line("/m/Rock/abba - waterloo.MP3", "Abba", "Waterloo");
    // The extension key is the extension followed by the whole file name, so files with the same
    // extension fall into name order.
    const struct {
        TPlayListSortKind kind;
        const char* key;
    } cases[] = {
        {skFileName, "abba - waterloo.MP3"},
        {skFileExtension, ".MP3abba - waterloo.MP3"},
        {skSongArtist, "Abba"},
        {skSongTitle, "Waterloo"},
        {skFileSize, "00000000000000000000"},  // missing file
        {skFileDate, "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayListSortKey(line, c.kind), c.key) << int(c.kind);
    EXPECT_EQ(PlayListSortKey(Line("/m/noext"), skFileExtension), "noext");
    EXPECT_EQ(PlayListSortKey("no markers", skFileName), "");
}

TEST(PlayListSortKey, SizeAndDateOfRealFiles)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", std::string(4711, 'x'));
    // 4711 has four digits, so sixteen zeros bring it to the fixed width of 20.
    EXPECT_EQ(PlayListSortKey(Line(file), skFileSize), "00000000000000004711");
    SetModified(file, 2012, 3, 4);
    // 2012-03-04 12:00:00 packed: year 32, month 3, day 4, hour 12.
    EXPECT_EQ(PlayListSortKey(Line(file), skFileDate), std::to_string((32 << 25) | (3 << 21) | (4 << 16) | (12 << 11)));
}

TEST(SortPlayListLines, KeyedOrders)
{
    // Letter case is ignored: compared by bytes, "/X/a" would come before "/w/z" and ".MP3" before
    // ".mp3".
    const struct {
        TPlayListSortKind kind;
        std::vector<std::string> in;
        std::vector<std::string> out;  // paths
    } cases[] = {
        {skFileName, {Line("/x/b.mp3"), Line("/x/A.mp3")}, {"/x/A.mp3", "/x/b.mp3"}},
        // Equal file names: the whole line decides, path first.
        {skFileName, {Line("/z/a.mp3"), Line("/y/a.mp3")}, {"/y/a.mp3", "/z/a.mp3"}},
        {skFileExtension,
         {Line("/x/b.ogg"), Line("/x/c.mp3"), Line("/x/a.ogg"), Line("/x/d.MP3")},
         {"/x/c.mp3", "/x/d.MP3", "/x/a.ogg", "/x/b.ogg"}},
        {skPathAndFileName, {Line("/x/b"), Line("/X/a"), Line("/w/z")}, {"/w/z", "/X/a", "/x/b"}},
        {skSongTitle, {Line("/1", "", "beta"), Line("/2", "", "Alpha")}, {"/2", "/1"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = c.in;
        SortPlayListLines(lines, c.kind, NoRandom);
        EXPECT_EQ(Paths(lines), c.out) << int(c.kind);
    }
}

TEST(SortPlayListLines, ArtistPrefixAndEmptyArtistSortFirst)
{
    std::vector<std::string> lines = {Line("/1", "Abbacadabra"), Line("/2", "Abba"), Line("/3", ""), Line("/4", "abba")};
    SortPlayListLines(lines, skSongArtist, NoRandom);
    // "Abba" and "abba" are equal without case, so the whole line decides and /2 precedes /4. The
    // longer "Abbacadabra" follows both.
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{"/3", "/2", "/4", "/1"}));
}

TEST(SortPlayListLines, SizesNumericallyDatesAsText)
{
    TempDir dir;
    const std::string big = dir.write("big.mp3", std::string(1000, 'x'));
    const std::string small = dir.write("small.mp3", std::string(9, 'x'));
    const std::string y2012 = dir.write("2012.mp3", "x");
    const std::string y2005 = dir.write("2005.mp3", "x");
    SetModified(y2012, 2012, 1, 1);
    SetModified(y2005, 2005, 1, 1);

    std::vector<std::string> bySize = {Line(big), Line(small)};
    SortPlayListLines(bySize, skFileSize, NoRandom);
    EXPECT_EQ(Paths(bySize), (std::vector<std::string>{small, big}));

    // A 10-digit 2012 value sorts before a 9-digit 2005 one; a missing file ("-1") first.
    std::vector<std::string> byDate = {Line(y2005), Line(y2012), Line(dir.file("gone.mp3"))};
    // The keys are 1075929088 for 2012 and 841048064 for 2005. As text "1" comes before "8", and
    // "-" before any digit.
    SortPlayListLines(byDate, skFileDate, NoRandom);
    EXPECT_EQ(Paths(byDate), (std::vector<std::string>{dir.file("gone.mp3"), y2012, y2005}));
}

TEST(SortPlayListLines, KeyHoldingTheSeparatorKeepsItsLine)
{
    const std::string odd = Line("/b", std::string("x") + PL_SORTING_ID + "y");
    std::vector<std::string> lines = {odd, Line("/a", "a")};
    SortPlayListLines(lines, skSongArtist, NoRandom);
    // Whole lines are compared, since a line cut at the separator inside its artist could still
    // show the right path.
    EXPECT_EQ(lines, (std::vector<std::string>{Line("/a", "a"), odd}));
}

TEST(SortPlayListLines, RandomizeReverseAndEmpty)
{
    for (int kind = 0; kind <= 8; ++kind) {
        std::vector<std::string> empty;
        SortPlayListLines(empty, TPlayListSortKind(kind), NoRandom);
        EXPECT_TRUE(empty.empty()) << kind;
    }
    const std::vector<std::string> original = {Line("/1"), Line("/2"), Line("/3"), Line("/4")};
    std::vector<std::string> lines = original;
    SortPlayListLines(lines, skReverse, NoRandom);
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{"/4", "/3", "/2", "/1"}));
    SortPlayListLines(lines, skReverse, NoRandom);
    EXPECT_EQ(lines, original);

    // Each draw takes entry R of what is left.
    std::vector<int> draws = {2, 0, 1, 0};
    std::vector<int> sizes;
    auto scripted = [&](int n) {
        sizes.push_back(n);
        const int r = draws.front();
        draws.erase(draws.begin());
        return r;
    };
    // Draw 2 of 4 takes /3 and leaves /1, /2, /4; draw 0 takes /1; draw 1 of the remaining /2, /4
    // takes /4; the last draw takes /2.
    SortPlayListLines(lines, skRandomize, scripted);
    EXPECT_EQ(Paths(lines), (std::vector<std::string>{"/3", "/1", "/4", "/2"}));
    EXPECT_EQ(sizes, (std::vector<int>{4, 3, 2, 1}));

    std::vector<std::string> one = {Line("/1")};
    // n - 1 is the highest draw allowed, which for a single entry is 0.
    SortPlayListLines(one, skRandomize, [](int n) { return n - 1; });
    EXPECT_EQ(Paths(one), (std::vector<std::string>{"/1"}));
}
