/*
 * Checks TID3v1 against 128-byte tag blocks laid out by hand after some fake audio. Block() builds
 * the bytes, TempDir puts them in a file, and the tests read, edit, save or remove the tag.
 * Results are compared both through the getters and as raw file bytes, which shows that the audio
 * in front stays untouched.
 */
#include "tags/ID3v1.h"

#include "TagTestSupport.h"

#include <cstring>

namespace {

// Longer than the 128 bytes of a tag and without "TAG" in it, so the end of the bare audio is not
// taken for a tag.
const std::string kAudio(300, '\x55');

// Offsets: title 3, artist 33, album 63, year 93, comment 97, genre 127. Each replace swaps equal
// lengths, so the block stays 128 bytes and unused bytes stay zero. b125 and b126 are written
// after the comment and overwrite its last two bytes.
std::string Block(const std::string& title, const std::string& comment30, char b125, char b126, unsigned char genre)
{
    std::string b(128, '\0');
    std::memcpy(b.data(), "TAG", 3);
    b.replace(3, title.size(), title);
    b.replace(33, 6, "Artist");
    b.replace(63, 5, "Album");
    b.replace(93, 4, "1999");
    b.replace(97, comment30.size(), comment30);
    b[125] = b125;
    b[126] = b126;
    b[127] = static_cast<char>(genre);
    return b;
}

TEST(ID3v1, ReadsVersionCommentAndTrackByTheBytesBeforeTheGenre)
{
    // The two bytes before the genre decide the version. Zero or blank followed by a non-zero byte
    // makes the second one a track: 0x20, 0x41 gives version 2 and track 65. With 'x', 'y' they
    // belong to the comment, 28 + 2 = 30 characters, and the blanks in its middle stay.
    struct Case {
        const char* name;
        char b125, b126;
        std::uint8_t version, track;
        std::string stored, comment;
    } cases[] = {
        {"zero and zero: 1.0, trailing zeros vanish", 0, 0, 1, 0, "Comment", "Comment"},
        {"zero and a track: 1.1", 0, 5, 2, 5, "Comment", "Comment"},
        {"blank and a letter: 1.1 cut to 28", 0x20, 0x41, 2, 65, "Comment", "Comment"},
        {"two letters: 1.0 with 30 characters", 'x', 'y', 1, 0, "Comment" + std::string(21, ' '),
         "Comment" + std::string(21, ' ') + "xy"},
        {"text ends at a zero byte", 0, 0, 1, 0, std::string("Comment\0junk", 12), "Comment"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The title ends in two blanks and a control character, which the reader has to trim.
        const std::string file = dir.write("a.mp3", kAudio + Block("Title  \x01", c.stored, c.b125, c.b126, 17));
        TID3v1 tag;
        ASSERT_TRUE(tag.ReadFromFile(file)) << c.name;
        EXPECT_TRUE(tag.TagFound()) << c.name;
        EXPECT_EQ(tag.Version(), c.version) << c.name;
        EXPECT_EQ(tag.Track(), c.track) << c.name;
        EXPECT_EQ(tag.Comment(), c.comment) << c.name;
        EXPECT_EQ(tag.Title(), "Title") << c.name;
        EXPECT_EQ(tag.Year(), "1999") << c.name;
        EXPECT_EQ(tag.GenreNumber(), 17) << c.name;
    }
}

TEST(ID3v1, TextsAreLatin1)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio + Block("Caf\xE9 \xFF", "", 0, 0, 255));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    // Each byte is one code point: E9 becomes C3 A9 and FF becomes C3 BF in UTF-8.
    EXPECT_EQ(tag.Title(), "Caf\xC3\xA9 \xC3\xBF");
    tag.SetTitle("Caf\xC3\xA9 \xE2\x82\xAC");  // the euro sign has no Latin-1 byte
    ASSERT_TRUE(tag.SaveToFile(file));
    EXPECT_EQ(ReadAll(file).substr(kAudio.size() + 3, 7), std::string("Caf\xE9 ?\0", 7));
}

TEST(ID3v1, FileShorterThanATagFailsEveryOperation)
{
    TempDir dir;
    // 100 bytes cannot hold a 128-byte tag. Even saving fails here, and the file must stay as it
    // was.
    const std::string file = dir.write("short.mp3", std::string(100, 'x'));
    TID3v1 tag;
    EXPECT_FALSE(tag.ReadFromFile(file));
    EXPECT_FALSE(tag.RemoveFromFile(file));
    EXPECT_FALSE(tag.SaveToFile(file));
    EXPECT_FALSE(tag.ReadFromFile(dir.file("missing.mp3")));
    EXPECT_EQ(ReadAll(file), std::string(100, 'x'));
}

TEST(ID3v1, FileWithoutTag)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio);
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    EXPECT_FALSE(tag.TagFound());
    // 255 stands for no genre; 0 would mean "Blues".
    EXPECT_EQ(tag.GenreNumber(), 255);
    EXPECT_TRUE(tag.RemoveFromFile(file));
    EXPECT_EQ(ReadAll(file), kAudio);

    tag.SetTitle("New");
    ASSERT_TRUE(tag.SaveToFile(file));
    // The second save must find the block of the first and overwrite it: the size stays 300 + 128
    // = 428.
    ASSERT_TRUE(tag.SaveToFile(file));
    const std::string saved = ReadAll(file);
    ASSERT_EQ(saved.size(), kAudio.size() + 128);
    EXPECT_EQ(saved.substr(0, kAudio.size()), kAudio);
    EXPECT_EQ(saved.substr(kAudio.size(), 6), "TAGNew");

    ASSERT_TRUE(tag.RemoveFromFile(file));
    EXPECT_EQ(ReadAll(file), kAudio);
}

TEST(ID3v1, SaveWritesTheBlockOverTheOldOne)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio + Block("Old", "Old comment", 0, 0, 3));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    tag.SetComment("123456789012345678901234567890");
    // A track takes the last two comment bytes, so the 30 characters set above are cut to 28 and
    // the version becomes 2.
    tag.SetTrack(7);
    tag.SetGenreNumber(200);
    ASSERT_TRUE(tag.SaveToFile(file));
    ASSERT_EQ(ReadAll(file).size(), kAudio.size() + 128);

    TID3v1 again;
    ASSERT_TRUE(again.ReadFromFile(file));
    EXPECT_EQ(again.Version(), 2);
    EXPECT_EQ(again.Comment(), "1234567890123456789012345678");
    EXPECT_EQ(again.Track(), 7);
    EXPECT_EQ(again.GenreNumber(), 200);
    EXPECT_EQ(again.Title(), "Old");
    EXPECT_EQ(again.Artist(), "Artist");
}

TEST(ID3v1, AfterASaveOrRemovalTheObjectHoldsWhatTheFileHolds)
{
    TempDir dir;
    const std::string file = dir.write("a.mp3", kAudio);
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    tag.SetComment("123456789012345678901234567890");
    tag.SetTrack(7);
    ASSERT_TRUE(tag.SaveToFile(file));
    EXPECT_TRUE(tag.TagFound());
    EXPECT_EQ(tag.Version(), 2);
    EXPECT_EQ(tag.Comment(), "1234567890123456789012345678");

    tag.SetArtist("Artist");
    ASSERT_TRUE(tag.RemoveFromFile(file));
    EXPECT_FALSE(tag.TagFound());
    EXPECT_EQ(tag.Artist(), "");
    EXPECT_EQ(tag.Track(), 0);
    tag.SetTitle("Only");
    ASSERT_TRUE(tag.SaveToFile(file));
    // 7 + 121 = 128 bytes, all zero after the title except the genre byte, which is 255 again
    // after the removal.
    std::string only = "TAGOnly" + std::string(121, '\0');
    only[127] = '\xFF';
    EXPECT_EQ(ReadAll(file).substr(kAudio.size()), only);  // nothing of the removed tag comes back
}

TEST(ID3v1, SettersTrimTheEndAndLimitTheLength)
{
    TID3v1 tag;
    tag.SetTitle("Title   ");
    EXPECT_EQ(tag.Title(), "Title");
    tag.SetTitle("  12345678901234567890123456789012345");
    // Leading blanks are kept and count: 2 blanks and 28 digits fill the 30 characters.
    EXPECT_EQ(tag.Title(), "  1234567890123456789012345678");
    tag.SetYear("19999");
    EXPECT_EQ(tag.Year(), "1999");
    tag.SetArtist(std::string(29, 'a') + "\xC3\xA9\xC3\xA9");  // 31 characters, 33 bytes
    // The limit counts characters, not UTF-8 bytes: 29 letters and one accented letter are 30
    // characters in 31 bytes.
    EXPECT_EQ(tag.Artist(), std::string(29, 'a') + "\xC3\xA9");
}

TEST(ID3v1, GenreNamesArePublishedList)
{
    const std::pair<int, const char*> names[] = {{0, "Blues"}, {17, "Rock"}, {40, "AlternRock"},
                                                 {67, "Psychadelic"}, {85, "Bebob"}, {92, "Progessive Rock"},
                                                 {123, "A capella"}, {144, "Trash Metal"}, {147, "Synthpop"}};
    // Compared letter by letter, so unusual spellings such as "Psychadelic" have to stay.
    for (const auto& [number, name] : names)
        EXPECT_STREQ(GenreNames[static_cast<std::size_t>(number)], name);
}

}  // namespace
