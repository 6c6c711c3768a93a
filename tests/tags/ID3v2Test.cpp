/*
 * Checks the ID3v2 reader and writer on files built byte by byte. The tests put a tag and kAudio
 * into a fresh TempDir, load the file with ReadTag and, for the writer, edit, save and compare
 * both the raw bytes and a second read. ExpectFrames does the byte comparison, so frame order,
 * kept frames and zeroed padding count as well as decoded values. It finds the end of the tag
 * through the reader, so a reader fault can also fail the writing tests.
 */
#include "tags/ID3v2.h"

#include "TagTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace std::string_literals;

namespace {

const std::string kAudio = "\xFF\xFB\x90\x00" + std::string(400, '\x33');

std::string Latin1(const std::string& text)
{
    // Byte 0 names ISO-8859-1 as the encoding. Text with a NUL inside has to come as an s literal,
    // since a plain one would end at the NUL.
    return '\0' + text;
}

TID3v2 ReadTag(const std::string& file)
{
    TID3v2 tag;
    // EXPECT, because a fatal assertion cannot stand in a function that returns a value. A file
    // without a tag passes here too.
    EXPECT_TRUE(tag.ReadFromFile(file));
    return tag;
}

// The tag at the start of the file holds exactly these frames, then only padding.
void ExpectFrames(const std::string& file, const std::string& frames)
{
    const std::string bytes = ReadAll(file);
    const auto size = static_cast<std::size_t>(ReadTag(file).TagSize());
    // TagSize counts the 10-byte header and the padding. Without this stop the unsigned
    // subtraction below could wrap. It leaves only this function; the calling test goes on.
    ASSERT_GE(size, 10 + frames.size());
    EXPECT_EQ(bytes.substr(10, frames.size()), frames);
    EXPECT_EQ(bytes.substr(10 + frames.size(), size - 10 - frames.size()), std::string(size - 10 - frames.size(), '\0'));
}

TEST(ID3v2, DecodesEveryTextEncoding)
{
    // The data holds NUL bytes, hence the explicit lengths. In the first UTF-16 case 11 is the
    // encoding byte, two mark bytes and four 16-bit units: A, B, U+00FF and the terminator.
    struct Case {
        const char* name;
        std::string data, title;
    } cases[] = {
        {"ISO-8859-1", std::string("\0Caf\xE9", 5), "Caf\xC3\xA9"},
        {"UTF-16 little-endian, U+00FF kept", std::string("\x01\xFF\xFE" "A\0B\0\xFF\0\0\0", 11), "AB\xC3\xBF"},
        {"UTF-16 big-endian mark honoured", std::string("\x01\xFE\xFF\0A\0B", 7), "AB"},
        {"UTF-16 without mark", std::string("\x01" "A\0B\0", 5), "AB"},
        {"UTF-16 big-endian", std::string("\x02\0A\x01\0", 5), "A\xC4\x80"},
        {"UTF-16 surrogate pair", std::string("\x01\xFF\xFE\x3D\xD8\x00\xDE", 7), "\xF0\x9F\x98\x80"},
        {"UTF-8, first value of a list", std::string("\x03" "Caf\xC3\xA9\0Second", 13), "Caf\xC3\xA9"},
        {"invalid UTF-8 read as ISO-8859-1", std::string("\x03" "Caf\xE9", 5), "Caf\xC3\xA9"},
        {"blanks and controls trimmed", std::string("\0  Title \x01", 11), "Title"},
        {"unknown encoding ignored, fallback used", std::string("\x04Title", 6), "Group"},
    };
    // TIT1 supplies the title when TIT2 gives none. Only the last case, with encoding byte 4,
    // should get that far; "Group" elsewhere means that the TIT2 text was refused.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file =
            dir.write("a.mp3", Tag(3, Frame23("TIT2", c.data) + Frame23("TIT1", Latin1("Group"))) + kAudio);
        EXPECT_EQ(ReadTag(file).Title(), c.title) << c.name;
    }
}

TEST(ID3v2, ReadsEveryFieldWithItsRule)
{
    TempDir dir;
    const std::string utf16Comment = "\x01" "eng" "\xFF\xFE\0\0" "\xFF\xFE" "B\0/\0C\0"s;
    // The encoding byte governs only the description. The address after it is ISO-8859-1 in any
    // case, so E9 comes back as the UTF-8 pair C3 A9.
    const std::string link = std::string("\x01\xFF\xFE" "d\0\0\0" "http://x.example/\xE9", 25);
    // TOPE fills in for the absent TPE1, and the year is cut from the date in TDRC. TIT2 appears
    // twice to show that the later frame wins.
    const std::string frames = Frame23("TOPE", Latin1("Original Artist")) + Frame23("TALB", Latin1("Album")) +
                               Frame23("TRCK", Latin1("3/12")) + Frame23("TDRC", Latin1("2021-05-01")) +
                               Frame23("TCON", Latin1("(13)")) + Frame23("COMM", utf16Comment) +
                               Frame23("TCOM", Latin1("Composer")) + Frame23("TENC", Latin1("Encoder")) +
                               Frame23("TCOP", Latin1("Copyright")) + Frame23("TLAN", Latin1("eng")) +
                               Frame23("WXXX", link) + Frame23("TIT2", Latin1("First")) +
                               Frame23("TIT2", Latin1("Second"));
    const TID3v2 tag = ReadTag(dir.write("a.mp3", Tag(3, frames, 100) + kAudio));
    EXPECT_TRUE(tag.TagFound());
    EXPECT_EQ(tag.TagVersion(), 3);
    EXPECT_EQ(tag.TagSize(), 10 + static_cast<std::int64_t>(frames.size()) + 100);
    EXPECT_EQ(tag.Title(), "Second");
    EXPECT_EQ(tag.Artist(), "Original Artist");
    EXPECT_EQ(tag.Album(), "Album");
    EXPECT_EQ(tag.Track(), 3);
    EXPECT_EQ(tag.Year(), "2021");
    EXPECT_EQ(tag.Genre(), "Pop");
    EXPECT_EQ(tag.Comment(), "B/C");
    EXPECT_EQ(tag.Composer(), "Composer");
    EXPECT_EQ(tag.Encoder(), "Encoder");
    EXPECT_EQ(tag.Copyright(), "Copyright");
    EXPECT_EQ(tag.Language(), "eng");
    EXPECT_EQ(tag.Link(), "http://x.example/\xC3\xA9");
}

TEST(ID3v2, TrackAndGenreTexts)
{
    // The track is the number before the slash, and text without a number gives 0. A genre may be
    // a name, a bare number or a number in brackets: 17 is Rock, 200 has no name and gives an
    // empty text, and in "(12)(13)" the last number counts.
    struct Case {
        std::string track;
        std::uint16_t number;
        std::string genre, name;
    } cases[] = {
        {"3/12", 3, "(13)Pop", "Pop"}, {"12", 12, "(17)", "Rock"}, {"A", 0, "(200)", ""},
        {"0", 0, "Rock", "Rock"},      {" 7 ", 7, "17", "Rock"},   {"", 0, "(12)(13)", "Pop"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const TID3v2 tag = ReadTag(
            dir.write("a.mp3", Tag(3, Frame23("TRCK", Latin1(c.track)) + Frame23("TCON", Latin1(c.genre))) + kAudio));
        EXPECT_EQ(tag.Track(), c.number) << c.track;
        EXPECT_EQ(tag.Genre(), c.name) << c.genre;
    }
}

TEST(ID3v2, ReadsEveryVersionAndLayout)
{
    const std::string title = Latin1("Title"), artist = Latin1("Artist");
    // The 2.3 size field leaves itself out: 6 means 4 + 6 = 10 bytes before the first frame.
    const std::string extended = Tag(3, Be32(6) + std::string(6, '\0') + Frame23("TIT2", title) + Frame23("TPE1", artist), 0, 0x40);
    // The 2.4 size field is synchsafe and counts itself: 6 is its own 4 bytes plus 2 more. The 2.3
    // rule would skip 4 bytes too many, the name of the TIT2 frame.
    const std::string extended24 = Tag(4, Synchsafe(6) + std::string(2, '\x01') + Frame24("TIT2", title) + Frame24("TPE1", artist), 0, 0x40);
    // Whole-tag unsynchronisation: FF E0 in a frame is stored as FF 00 E0.
    const std::string plain23 = Frame23("TIT2", std::string("\0Ti\xFF\xE0tle", 8)) + Frame23("TPE1", artist);
    // Offset 14 is the 10-byte frame header plus 00, T, i and FF, so the extra zero lands between
    // FF and E0. The frame size was written before that and still counts 8 bytes, not the 9
    // stored.
    const std::string unsync = Tag(3, std::string(plain23).insert(14, 1, '\0'), 0, 0x80);
    // Per-frame unsynchronisation with a data length indicator in 2.4.
    const std::string perFrame = Frame24("TIT2", Be32(8) + std::string("\0Ti\xFF\0\xE0tle", 9), 0x0003) + Frame24("TPE1", artist);
    // Synchsafe 01 48 is 1 * 128 + 72 = 200. Taken as a plain number it would be 328, and the
    // reader would run past the artist frame that follows.
    const std::string big = Latin1(std::string(199, 'b'));  // 200 bytes: size 00 00 01 48
    // With the encoding byte this is 801 bytes of data. The reader decodes 500 of them, the
    // encoding byte and 499 letters, but must step over all 801 to find the artist.
    const std::string over500 = Latin1(std::string(800, 'x'));
    struct Case {
        const char* name;
        std::string bytes, title, artist;
    } cases[] = {
        {"2.2", Tag(2, Frame22("TT2", title) + Frame22("TP1", artist)), "Title", "Artist"},
        {"2.3 extended header", extended, "Title", "Artist"},
        {"2.4 extended header", extended24, "Title", "Artist"},
        {"2.3 unsynchronised", unsync, "Ti\xC3\xBF\xC3\xA0tle", "Artist"},
        {"2.4 frame unsynchronised", Tag(4, perFrame), "Ti\xC3\xBF\xC3\xA0tle", "Artist"},
        {"2.4 synchsafe size", Tag(4, Frame24("TIT2", big) + Frame24("TPE1", artist)), std::string(199, 'b'), "Artist"},
        {"frame over 500 bytes", Tag(3, Frame23("TIT2", over500) + Frame23("TPE1", artist)), std::string(499, 'x'), "Artist"},
        {"footer", Tag(4, Frame24("TIT2", title), 0, 0x10) + "3DI" + std::string(7, '\0'), "Title", ""},
        // Encrypted bytes are no text (the method byte would pass for an encoding), and a
        // compressed 2.2 tag has no frames to read.
        {"2.3 encrypted frame", Tag(3, Frame23("TIT2", title) + Frame23("TPE1", "\x01" + artist, 0x0040)), "Title", ""},
        {"2.4 encrypted frame", Tag(4, Frame24("TIT2", title) + Frame24("TPE1", "\x01" + artist, 0x0004)), "Title", ""},
        {"2.2 compressed tag", Tag(2, Frame22("TT2", title) + Frame22("TP1", artist), 0, 0x40), "", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const TID3v2 tag = ReadTag(dir.write("a.mp3", c.bytes + kAudio));
        EXPECT_EQ(tag.Title(), c.title) << c.name;
        EXPECT_EQ(tag.Artist(), c.artist) << c.name;
    }
    // Holds the helper to bytes written by hand, so that the 2.4 cases do not rest on an encoder
    // and a decoder sharing one mistake.
    EXPECT_EQ(Synchsafe(200), std::string("\0\0\x01\x48", 4));
}

TEST(ID3v2, FilesWithoutUsableTag)
{
    TempDir dir;
    TID3v2 tag;
    EXPECT_FALSE(tag.ReadFromFile(dir.write("short.mp3", "ID3\x03")));
    EXPECT_FALSE(tag.ReadFromFile(dir.file("missing.mp3")));

    // Having no tag is no error: the read succeeds with TagFound false, while removal returns
    // false because there is nothing to take out.
    ASSERT_TRUE(tag.ReadFromFile(dir.write("plain.mp3", kAudio)));
    EXPECT_FALSE(tag.TagFound());
    EXPECT_FALSE(tag.RemoveFromFile(dir.file("plain.mp3")));

    std::string tooBig = Tag(3, Frame23("TIT2", Latin1("Title")));
    // Bytes 6 to 9 of the header hold the tag size, and 100000 points past the end of the file.
    // Such a tag counts as found, but with size 0 and no fields.
    tooBig.replace(6, 4, Synchsafe(100000));
    ASSERT_TRUE(tag.ReadFromFile(dir.write("big.mp3", tooBig + kAudio)));
    EXPECT_TRUE(tag.TagFound());
    EXPECT_EQ(tag.TagSize(), 0);
    EXPECT_EQ(tag.Title(), "");
}

TEST(ID3v2, SaveKeepsEveryFrameItDoesNotEdit)
{
    TempDir dir;
    const std::string picture = Frame23("APIC", std::string("\0image/png\0\x03\0\x89PNG\r\n\x1A\n\0\0\xFF", 25));
    const std::string kept = Frame23("TXXX", Latin1("replaygain\0-6 dB"s)) + Frame23("TSSE", Latin1("LAME")) +
                             Frame23("COMM", Latin1("engfirst\0First comment"s)) + picture +
                             Frame23("WOAR", "http://artist.example/");
    const std::string frames = Frame23("TIT2", Latin1("Old title")) + kept +
                               Frame23("COMM", Latin1("eng\0AC/DC\tlive"s)) + Frame23("TPE1", Latin1("Artist"));
    const std::string file = dir.write("a.mp3", Tag(3, frames, 2048 - 10 - frames.size()) + kAudio);

    TID3v2 tag = ReadTag(file);
    EXPECT_EQ(tag.Comment(), "AC/DC\tlive");
    tag.SetTitle("New title");
    // Setting a field to the value it already has must leave its frame as it is.
    tag.SetArtist(tag.Artist());
    ASSERT_TRUE(tag.SaveToFile(file));

    const std::string saved = ReadAll(file);
    ASSERT_EQ(saved.size(), 2048 + kAudio.size()) << "written in place";
    EXPECT_EQ(saved.substr(2048), kAudio);
    ExpectFrames(file, Frame23("TIT2", Latin1("New title")) + kept + Frame23("COMM", Latin1("eng\0AC/DC\tlive"s)) +
                                  Frame23("TPE1", Latin1("Artist")));
}

TEST(ID3v2, SaveKeepsVersion4)
{
    TempDir dir;
    // One encoding byte, 5 for the description with its NUL and 194 letters make 200 bytes. Sizes
    // above 127 are where synchsafe and plain numbers differ, so a copy with a wrongly written
    // size would show.
    const std::string big = Frame24("TXXX", Latin1(std::string("note\0", 5) + std::string(194, 'n')));
    ASSERT_EQ(big.substr(4, 4), std::string("\0\0\x01\x48", 4));
    const std::string file = dir.write("a.mp3", Tag(4, Frame24("TYER", Latin1("1999")) + big, 500) + kAudio);
    TID3v2 tag = ReadTag(file);
    EXPECT_EQ(tag.Year(), "1999");
    tag.SetYear("2024");
    tag.SetTitle("\xCE\xA9mega");
    ASSERT_TRUE(tag.SaveToFile(file));

    const std::string saved = ReadAll(file);
    EXPECT_EQ(saved[3], 4);
    // TDRC takes the place of TYER, since 2.4 has a recording time instead of the year frame.
    // Omega is outside ISO-8859-1, so the title becomes little-endian UTF-16 with a mark; as a new
    // frame it goes to the end.
    ExpectFrames(file, Frame24("TDRC", Latin1("2024")) + big + Frame24("TIT2", "\x01\xFF\xFE\xA9\x03m\0e\0g\0a\0"s));
    const TID3v2 again = ReadTag(file);
    EXPECT_EQ(again.Year(), "2024");
    EXPECT_EQ(again.Title(), "\xCE\xA9mega");
}

TEST(ID3v2, SaveWritesVersion3WhereThereWasNoneOr22)
{
    TempDir dir;
    const std::string plain = dir.write("plain.mp3", kAudio);
    const std::string old = dir.write("old.mp3", Tag(2, Frame22("TT2", Latin1("Title")) + Frame22("TP1", Latin1("Artist"))) + kAudio);
    // One file has no tag, the other a 2.2 tag whose three-letter frame names do not exist in 2.3.
    // Both must come out as version 3 in a tag of 4096 bytes, the second with its old title
    // converted.
    for (const std::string& file : {plain, old}) {
        TID3v2 tag = ReadTag(file);
        tag.SetAlbum("Album");
        tag.SetTrack(5);
        tag.SetComment("Line one\r\nLine two");
        tag.SetLink("http://example.org/\xE2\x82\xAC");
        ASSERT_TRUE(tag.SaveToFile(file));
        const std::string saved = ReadAll(file);
        ASSERT_EQ(saved.size(), 4096 + kAudio.size()) << file;
        EXPECT_EQ(saved.substr(0, 4), std::string("ID3\x03", 4));
        EXPECT_EQ(saved.substr(4096), kAudio);
        const TID3v2 again = ReadTag(file);
        EXPECT_EQ(again.Title(), file == old ? "Title" : "");
        EXPECT_EQ(again.Album(), "Album");
        EXPECT_EQ(again.Track(), 5);
        EXPECT_EQ(again.Comment(), "Line one\r\nLine two");
        EXPECT_EQ(again.Link(), "http://example.org/%E2%82%AC");
    }
}

TEST(ID3v2, SaveInPlaceOrRebuilt)
{
    // The edited tag needs 10 + 10 + 1 + 250 = 271 bytes. That fits into 2048 and 4096, which keep
    // their size; 40 is too small and grows to 4096, and 8192 has room but shrinks to 4096. An old
    // size must be at least 24, the header and the first frame, or the padding computed below
    // would wrap.
    struct Case {
        std::size_t oldTagSize, newTagSize;
    } cases[] = {{2048, 2048}, {4096, 4096}, {8192, 4096}, {40, 4096}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::string frames = Frame23("TIT2", Latin1("Old"));
        const std::string file = dir.write("a.mp3", Tag(3, frames, c.oldTagSize - 10 - frames.size()) + kAudio);
        TID3v2 tag = ReadTag(file);
        tag.SetTitle(std::string(250, 't'));
        ASSERT_TRUE(tag.SaveToFile(file)) << c.oldTagSize;
        const std::string saved = ReadAll(file);
        EXPECT_EQ(saved.size(), c.newTagSize + kAudio.size()) << c.oldTagSize;
        EXPECT_EQ(saved.substr(c.newTagSize), kAudio) << c.oldTagSize;
        EXPECT_EQ(ReadTag(file).TagSize(), static_cast<std::int64_t>(c.newTagSize));
        EXPECT_FALSE(std::filesystem::exists(file + "~"));
    }
}

TEST(ID3v2, LargeKeptFramesGrowTheRebuiltTag)
{
    TempDir dir;
    // This frame alone takes 10 + 14 + 10000 bytes, more than the 4096 of the smaller rebuilt
    // tags, so the new tag must be sized by its content. The test leaves the exact size open and
    // finds the audio through TagSize.
    const std::string picture = Frame23("APIC", std::string("\0image/jpeg\0\x03\0", 14) + std::string(10000, '\xD8'));
    const std::string file = dir.write("a.mp3", Tag(3, picture) + kAudio);
    TID3v2 tag = ReadTag(file);
    tag.SetTitle("Title");
    ASSERT_TRUE(tag.SaveToFile(file));
    ExpectFrames(file, picture + Frame23("TIT2", Latin1("Title")));
    EXPECT_EQ(ReadAll(file).substr(ReadTag(file).TagSize()), kAudio);
}

TEST(ID3v2, ValuesCutByTheReadLimitAreNotWrittenBack)
{
    TempDir dir;
    const std::string longTitle = Frame23("TIT2", Latin1(std::string(800, 'x')));
    const std::string file = dir.write("a.mp3", Tag(3, longTitle + Frame23("TPE1", Latin1("Artist")), 200) + kAudio);
    TID3v2 tag = ReadTag(file);
    ASSERT_EQ(tag.Title().size(), 499u);
    // The object holds only 499 of the 800 letters. Setting that same text is no edit, so the full
    // frame stays; taking it for one would cut the stored title for good.
    tag.SetTitle(tag.Title());
    tag.SetArtist("Other");
    ASSERT_TRUE(tag.SaveToFile(file));
    ExpectFrames(file, longTitle + Frame23("TPE1", Latin1("Other")));
}

TEST(ID3v2, ClearedFieldsLoseTheirFrames)
{
    TempDir dir;
    // This comment has a description, so it is neither the one shown nor the one cleared.
    const std::string first = Frame23("COMM", Latin1("engdesc\0Kept"s));
    const std::string file = dir.write(
        "a.mp3", Tag(3, first + Frame23("TRCK", Latin1("4")) + Frame23("COMM", Latin1("eng\0Last"s)) + Frame23("TIT2", Latin1("T")), 100) + kAudio);
    TID3v2 tag = ReadTag(file);
    EXPECT_EQ(tag.Comment(), "Last");
    tag.SetComment("");
    tag.SetTrack(0);
    ASSERT_TRUE(tag.SaveToFile(file));
    ExpectFrames(file, first + Frame23("TIT2", Latin1("T")));
}

TEST(ID3v2, CommentIsTheFrameWithoutDescription)
{
    TempDir dir;
    // Placed after the main comment, so a reader that simply took the last COMM frame would show
    // these numbers.
    const std::string normalisation = Frame23("COMM", Latin1("engiTunNORM\0 000001A4 00000190"s));
    const std::string file = dir.write("a.mp3", Tag(3, Frame23("COMM", Latin1("eng\0Main"s)) + normalisation, 200) + kAudio);
    TID3v2 tag = ReadTag(file);
    EXPECT_EQ(tag.Comment(), "Main");
    tag.SetComment("Caf\xC3\xA9 \xE2\x98\x83");
    ASSERT_TRUE(tag.SaveToFile(file));
    // The snowman forces UTF-16 on the frame, so the empty description ends in two zero bytes,
    // here without a mark, and the text starts with its own mark.
    ExpectFrames(file, Frame23("COMM", "\x01" "eng\0\0\xFF\xFE" "C\0a\0f\0\xE9\0 \0\x03\x26"s) + normalisation);
    EXPECT_EQ(ReadTag(file).Comment(), "Caf\xC3\xA9 \xE2\x98\x83");
}

TEST(ID3v2, RemoveFromFileLeavesTheAudio)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", Tag(3, Frame23("TIT2", Latin1("T")), 300) + kAudio);
    // The object has read nothing yet, so removal has to find the tag by itself. The second call
    // returns false, as the tag is gone by then.
    TID3v2 tag;
    ASSERT_TRUE(tag.RemoveFromFile(file));
    EXPECT_EQ(ReadAll(file), kAudio);
    EXPECT_FALSE(std::filesystem::exists(file + "~"));
    EXPECT_FALSE(tag.RemoveFromFile(file));
}

TEST(ID3v2, RebuildReplacesTheLinkTargetAndKeepsTheMode)
{
    TempDir dir;
    const std::string target = dir.write("real.mp3", kAudio);
    ::chmod(target.c_str(), 0640);
    const std::string link = dir.file("link.mp3");
    std::filesystem::create_symlink(target, link);
    // The target has no tag to write into, so saving must rebuild the file. The link has to stay a
    // link, with the new content in real.mp3.
    TID3v2 tag;
    tag.SetTitle("Title");
    ASSERT_TRUE(tag.SaveToFile(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadTag(target).Title(), "Title");
    struct stat st {};
    ::stat(target.c_str(), &st);
    // The mask drops the file type bits. Under a umask of 022 a newly made file would usually get
    // 0644, so 0640 shows that the mode was carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(std::filesystem::exists(target + "~"));
    EXPECT_FALSE(std::filesystem::exists(link + "~"));
}

TEST(ID3v2, AStaleTemporaryLinkIsRemovedNotItsTarget)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio);
    const std::string other = dir.write("other", "keep me");
    TID3v2 tag;
    // The order matters: the first write meets a file without a tag and rebuilds it, the second
    // fits into the tag this left, and the third takes that tag out again.
    const struct {
        const char* name;
        std::function<bool()> write;
    } writes[] = {
        {"rebuilt", [&] { tag.SetTitle("First"); return tag.SaveToFile(file); }},
        {"in place", [&] { tag.SetTitle("Second"); return tag.SaveToFile(file); }},
        {"removed", [&] { return tag.RemoveFromFile(file); }},
    };
    for (const auto& w : writes) {
        // The link sits at the writer's temporary name. Creating it throws if the write before
        // left one there.
        std::filesystem::create_symlink(other, file + "~");
        ASSERT_TRUE(w.write()) << w.name;
        // symlink_status looks at the link itself; exists on the bare path would follow it and
        // find the other file.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file + "~"))) << w.name;
        EXPECT_EQ(ReadAll(other), "keep me") << w.name;
    }
    EXPECT_EQ(ReadAll(file), kAudio);
}

TEST(ID3v2, AfterASaveTheObjectHoldsWhatTheFileHolds)
{
    TempDir dir;
    const std::string old = Tag(3, Frame23("TIT2", Latin1("Old")) + Frame23("TPE1", Latin1("Artist")), 500);
    const std::string file = dir.write("a.mp3", old + kAudio);
    TID3v2 tag = ReadTag(file);
    tag.SetTitle("New");
    tag.SetTrack(4);
    ASSERT_TRUE(tag.SaveToFile(file));
    EXPECT_EQ(tag.Title(), "New");
    // The saved values must have become the new baseline. Measured against the first read, "Old"
    // would look unchanged and the file would keep "New".
    tag.SetTitle("Old");  // back to the value first read
    tag.SetTrack(0);
    ASSERT_TRUE(tag.SaveToFile(file));
    EXPECT_EQ(ReadTag(file).Title(), "Old");
    EXPECT_EQ(ReadTag(file).Track(), 0);

    // A link is stored percent-encoded: the object then holds the stored form.
    tag.SetLink("http://example.org/\xE2\x82\xAC");
    ASSERT_TRUE(tag.SaveToFile(file));
    EXPECT_EQ(tag.Link(), "http://example.org/%E2%82%AC");
    // old is the tag without the audio, 10 + 14 + 17 + 500 = 541 bytes. The unchanged size shows
    // that the edits found room in the first padding.
    EXPECT_EQ(tag.TagSize(), static_cast<std::int64_t>(old.size()));

    ASSERT_TRUE(tag.RemoveFromFile(file));
    EXPECT_FALSE(tag.TagFound());
    EXPECT_EQ(tag.Title(), "");
    EXPECT_EQ(tag.Artist(), "");
}

TEST(ID3v2, AnEditLeavesNoOtherFrameTheReaderWouldTakeForTheField)
{
    const std::string title = Frame23("TIT2", Latin1("Song")), group = Frame23("TIT1", Latin1("Group"));
    const std::string tail = Frame23("TSSE", Latin1("LAME"));
    // The reader takes the last link, so an edit changes link2 and keeps its description. Clearing
    // must drop both, or link1 would turn up on the next read.
    const std::string link1 = Frame23("WXXX", "\0one\0http://one.example/"s);
    const std::string link2 = Frame23("WXXX", "\0two\0http://two.example/"s);
    const std::string wideLink = Frame23("WXXX", "\x01\xFF\xFE" "d\0" "\0\0" "http://wide.example/"s);
    // After a clear, a fallback frame left behind would be read as the value: with TIT1 still
    // there, an emptied title would read "Group". After a change, TIT1 may stay because TIT2
    // outranks it. A value that came from a fallback moves instead: TDRC goes, and TYER is added
    // at the end.
    struct Case {
        const char* name;
        std::string frames;
        std::function<void(TID3v2&)> edit;
        std::string after;
    } cases[] = {
        {"title cleared", title + group + tail, [](TID3v2& t) { t.SetTitle(""); }, tail},
        {"title changed: the group stays", title + group + tail, [](TID3v2& t) { t.SetTitle("New"); },
         Frame23("TIT2", Latin1("New")) + group + tail},
        {"title read from the group moves to its own frame", group + tail, [](TID3v2& t) { t.SetTitle("New"); },
         tail + Frame23("TIT2", Latin1("New"))},
        {"artist cleared", Frame23("TOPE", Latin1("Original")) + tail, [](TID3v2& t) { t.SetArtist(""); }, tail},
        {"album cleared", Frame23("TALB", Latin1("A")) + Frame23("TOAL", Latin1("B")) + tail,
         [](TID3v2& t) { t.SetAlbum(""); }, tail},
        {"year cleared", Frame23("TYER", Latin1("1999")) + Frame23("TDRC", Latin1("1998-01-02")) + tail,
         [](TID3v2& t) { t.SetYear(""); }, tail},
        {"year from a recording time", Frame23("TDRC", Latin1("1998-01-02")) + tail, [](TID3v2& t) { t.SetYear("2001"); },
         tail + Frame23("TYER", Latin1("2001"))},
        {"link cleared", link1 + tail + link2, [](TID3v2& t) { t.SetLink(""); }, tail},
        {"link changed: its description stays", link1 + tail + link2, [](TID3v2& t) { t.SetLink("http://new.example/"); },
         link1 + tail + Frame23("WXXX", "\0two\0http://new.example/"s)},
        {"link with a 16-bit description changed", tail + wideLink, [](TID3v2& t) { t.SetLink("http://new.example/"); },
         tail + Frame23("WXXX", "\x01\xFF\xFE" "d\0" "\0\0" "http://new.example/"s)},
        {"link added", tail, [](TID3v2& t) { t.SetLink("http://new.example/"); },
         tail + Frame23("WXXX", "\0\0http://new.example/"s)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.write("a.mp3", Tag(3, c.frames, 300) + kAudio);
        TID3v2 tag = ReadTag(file);
        c.edit(tag);
        // Copied before the save, because saving can change the object to the stored form. The
        // loop below then checks all text fields, not just the edited one.
        const TID3v2 edited = tag;
        ASSERT_TRUE(tag.SaveToFile(file)) << c.name;
        ExpectFrames(file, c.after);
        const TID3v2 again = ReadTag(file);
        for (int f = 0; f < TID3v2::tfCount; ++f)
            EXPECT_EQ(again.Text(TID3v2::TextField(f)), edited.Text(TID3v2::TextField(f))) << c.name << " field " << f;
    }
}

TEST(ID3v2, TheCommentIsTheOneOtherToolsShowAndIsWrittenInItsPlace)
{
    const auto comm = [](const std::string& language, const std::string& description, const std::string& text) {
        return Frame23("COMM", '\0' + language + description + '\0' + text);
    };
    const std::string other = Frame23("TSSE", Latin1("LAME"));
    const std::string described = comm("eng", "iTunNORM", " 000001A4");
    // The comment is a COMM frame without description: an English one if there is any, even empty,
    // else the first. The new text keeps that language but goes where the first such frame stood,
    // so English moves ahead of German in the first case. A second frame of the same language
    // goes, other languages stay. With none to replace, an English frame is added at the end.
    struct Case {
        const char* name;
        std::string frames, read, after;
    } cases[] = {
        {"english preferred", other + comm("deu", "", "Deutsch") + comm("eng", "", "English") + described, "English",
         other + comm("eng", "", "New") + comm("deu", "", "Deutsch") + described},
        {"else the first, in its language", comm("deu", "", "Deutsch") + comm("fra", "", "Francais"), "Deutsch",
         comm("deu", "", "New") + comm("fra", "", "Francais")},
        {"an empty one in english", comm("deu", "", "Deutsch") + comm("eng", "", ""), "",
         comm("eng", "", "New") + comm("deu", "", "Deutsch")},
        {"two in one language become one", comm("eng", "", "One") + other + comm("eng", "", "Two"), "One",
         comm("eng", "", "New") + other},
        {"one with a description is not the comment", described + other, "", described + other + comm("eng", "", "New")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.write("a.mp3", Tag(3, c.frames, 300) + kAudio);
        TID3v2 tag = ReadTag(file);
        EXPECT_EQ(tag.Comment(), c.read) << c.name;
        tag.SetComment("New");
        ASSERT_TRUE(tag.SaveToFile(file)) << c.name;
        ExpectFrames(file, c.after);
        EXPECT_EQ(ReadTag(file).Comment(), "New") << c.name;

        // Clearing must not let another language step in: once the English text is gone, the
        // German one must not show as the comment.
        tag.SetComment("");
        ASSERT_TRUE(tag.SaveToFile(file)) << c.name;
        EXPECT_EQ(ReadTag(file).Comment(), "") << c.name;
        // Searches the raw file, padding included: the old text has to be overwritten, not just
        // dropped from the frames.
        EXPECT_EQ(ReadAll(file).find("New"), std::string::npos) << c.name;
    }
}

}  // namespace
