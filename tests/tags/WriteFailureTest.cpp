/*
 * Limits how large a file may grow while a tag is saved or removed, and checks that the failed
 * operation returns false, leaves the bytes unchanged and leaves no temporary file beside them.
 */
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

#include "TagTestSupport.h"

#include <filesystem>

namespace {

const std::string kAudio(5000, '\x44');

// Three bytes of marker, 9 of title and 116 zeros make 128. The last byte is the genre.
std::string Id3v1Block()
{
    std::string block = "TAGOld title" + std::string(116, '\0');
    block[127] = 1;
    return block;
}

// Every write is cut short by the file size limit; the file must stay byte-identical.
TEST(WriteFailure, TagWritersLeaveTheFileAsItWas)
{
    const std::string in23 = Tag(3, Frame23("TIT2", std::string("\0Old", 4)), 1000);
    struct Case {
        const char* name;
        std::string bytes;
        // Each limit lies where the write still has work to do: a 128-byte block starting at 5000
        // crosses 5050, and a rebuilt file needs more than its 5000 audio bytes.
        std::uint64_t limit;
        bool v2;
    } cases[] = {
        {"ID3v1 appended", kAudio, kAudio.size() + 50, false},
        {"ID3v1 in place", kAudio + Id3v1Block(), kAudio.size() + 50, false},
        {"ID3v2 in place", in23 + kAudio, 200, true},
        {"ID3v2 rebuilt", kAudio, 3000, true},
        {"ID3v2 rebuilt, limit past the tag", kAudio, 4096 + 100, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.write("a.mp3", c.bytes);
        // Just the save runs under the limit; writing the fixture and reading it back do not.
        const bool saved = WithFileSizeLimit(c.limit, [&] {
            if (c.v2) {
                TID3v2 tag;
                tag.SetTitle(std::string(300, 'n'));
                return tag.SaveToFile(file);
            }
            TID3v1 tag;
            tag.SetTitle("New title");
            return tag.SaveToFile(file);
        });
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(ReadAll(file), c.bytes) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file + "~")) << c.name;
    }
}

TEST(WriteFailure, RemovalThatCannotWriteLeavesTheFile)
{
    TempDir dir;
    const std::string bytes = Tag(3, Frame23("TIT2", std::string("\0Old", 4)), 100) + kAudio;
    const std::string file = dir.write("a.mp3", bytes);
    // Without its tag the file still has 5000 bytes, well above the limit.
    EXPECT_FALSE(WithFileSizeLimit(1000, [&] { return TID3v2().RemoveFromFile(file); }));
    EXPECT_EQ(ReadAll(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(file + "~"));
}

}  // namespace
