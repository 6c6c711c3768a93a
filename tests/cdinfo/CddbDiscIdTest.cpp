/*
 * Feeds hand-built tables of contents to the disc identifier and query functions, then checks the
 * text helpers and the defaults of a new TCddb. The identifier packs three values: the digit sums
 * of the track starts modulo 255 in the top byte, the playing time in seconds in the middle 16
 * bits and the track count in the lowest byte. The query text repeats it, followed by the count,
 * the starts in frames and the lead-out in seconds.
 */
#include "cdinfo/Cddb.h"

#include "FakeDrive.h"

#include <gtest/gtest.h>

namespace {

TCDTOC Toc(std::vector<TCDTOCEntry> tracks, TCDTOCEntry leadOut)
{
    TCDTOC toc;
    toc.NumTracks = static_cast<std::uint8_t>(tracks.size());
    std::copy(tracks.begin(), tracks.end(), toc.Tracks.begin());
    toc.LeadOut = leadOut;
    return toc;
}

// 40 tracks: 00:02, then 07:59, 11:59, ... 159:59; digit sums 908 in all, 143 after mod 255.
TCDTOC FortyTracks()
{
    std::vector<TCDTOCEntry> tracks = {{0, 2, 0, -1}};
    for (int i = 1; i < 40; ++i)
        tracks.push_back({static_cast<std::uint8_t>(i * 4 + 3), 59, 10, -1});
    return Toc(tracks, {165, 0, 0, 0});
}

}  // namespace

TEST(CddbDiscId, IdentifierAndQueryText)
{
    // For "two tracks", the starts at 2 s and 190 s have digit sums 2 and 10, giving 0c; 360 - 2 =
    // 358 s gives 0166. In frames the second start is 190 * 75 + 30 = 14280.
    const struct {
        const char* name;
        TCDTOC toc;
        std::uint32_t id;
        std::string text;
        std::string query;
    } cases[] = {
        {"two tracks", Toc({{0, 2, 0, -1}, {3, 10, 30, -1}}, {6, 0, 0, 0}), 0x0C016602, "0c016602",
         "cddb query 0c016602 2 150 14280 360"},
        {"no tracks", Toc({}, {10, 0, 5, 0}), 0x00025800, "00025800", "cddb query 00025800 0 600"},
        {"empty drive", Toc({{0, 0, 0, -1}}, {0, 0, 0, 0}), 0x00000001, "00000001", "cddb query 00000001 1 0 0"},
        {"start at 00:00:xx", Toc({{0, 0, 40, -1}, {0, 10, 0, -1}}, {0, 20, 0, 0}), 0x01001402, "01001402",
         "cddb query 01001402 2 40 750 20"},
        // 17 tracks of digit sum 15 (at 02:39 = 159 s): n = 255 gives 0 in the top byte.
        {"digit sum of 255", Toc(std::vector<TCDTOCEntry>(17, {2, 39, 0, -1}), {2, 49, 0, 0}), 0x00000A11,
         "00000a11", "cddb query 00000a11 17" + [] {
             // Each start is 159 * 75 = 11925 frames.
             std::string offsets;
             for (int i = 0; i < 17; ++i)
                 offsets += " 11925";
             return offsets;
         }() + " 169"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CddbDiscId(c.toc), c.id) << c.name;
        EXPECT_EQ(DiscIdText(CddbDiscId(c.toc)), c.text) << c.name;
        EXPECT_EQ(CddbQueryText(c.toc), c.query) << c.name;
    }
    EXPECT_EQ(DiscIdText(0x0C016602, true), "0C016602");
}

TEST(CddbDiscId, FortyTracksWrapTheDigitSumPast255)
{
    const TCDTOC toc = FortyTracks();
    // 143 is 8F, 9900 - 2 = 9898 s is 26AA, and 40 tracks are 28.
    EXPECT_EQ(CddbDiscId(toc), 0x8F26AA28u);
    const std::string query = CddbQueryText(toc);
    EXPECT_EQ(query.substr(0, 32), "cddb query 8f26aa28 40 150 35935");
    EXPECT_EQ(query.substr(query.size() - 12), " 719935 9900");
}

TEST(CddbDiscId, TextHelpers)
{
    EXPECT_EQ(FirstSpacePos("rock 0c016602 A"), 5u);
    // With no space in the text, the result is its length.
    EXPECT_EQ(FirstSpacePos("rock"), 4u);
    EXPECT_EQ(RightPart("abc", 5), "abc");
    EXPECT_EQ(RightPart("abcdef", 2), "ef");
    EXPECT_EQ(LeftPart("abc", 5), "abc");
    EXPECT_EQ(DigitSum(0), 0);
    EXPECT_EQ(DigitSum(-5), 0);
    EXPECT_EQ(DigitSum(190), 10);
}

TEST(CddbDiscId, UrlEncodingAndHello)
{
    EXPECT_EQ(UrlEncode("cddb query 0c016602 2"), "cddb+query+0c016602+2");
    // '-', '_' and '~' are escaped too; '.' stays.
    EXPECT_EQ(UrlEncode("a-b_c.d~e/f"), "a%2Db%5Fc.d%7Ee%2Ff");
    EXPECT_EQ(UrlEncode("\xC3\xA9&="), "%C3%A9%26%3D");
    EXPECT_EQ(HelloUserHost("user@example.org"), "user example.org");
    // The last '@' separates user from host; without one the result is empty.
    EXPECT_EQ(HelloUserHost("a@b@c.org"), "a@b c.org");
    EXPECT_EQ(HelloUserHost("nobody"), "");
    EXPECT_EQ(HelloUserHost(""), "");
}

TEST(CddbDiscId, ReplyLines)
{
    EXPECT_EQ(StreamToLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // An empty line inside the text is kept, but the final line break adds none.
    EXPECT_EQ(StreamToLines("a\n\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(StreamToLines("DTITLE=Bj\xF6rk"), std::vector<std::string>{"DTITLE=Bj\xC3\xB6rk"});  // Latin-1 read as such
}

TEST(CddbDiscId, ComponentDefaultsAndNote)
{
    TFakeTransport transport;
    TCddb cddb;
    EXPECT_EQ(cddb.State, -1);
    EXPECT_EQ(cddb.ServerAdditionalAddr, "/~cddb/cddb.cgi");
    EXPECT_EQ(cddb.SubmissionType, TSubmissionType::TEST);
    EXPECT_EQ(cddb.EmailUser, "");
    EXPECT_TRUE(cddb.GetServer(0).Addr.empty());
    EXPECT_TRUE(cddb.GetServer(100).Addr.empty());
    const std::string seventy(70, 'n');
    cddb.SetNoteToUser(seventy);
    EXPECT_EQ(cddb.NoteToUser(), seventy);
    cddb.SetNoteToUser(seventy + "x");
    EXPECT_EQ(cddb.NoteToUser(), seventy);
    // The limit of 70 counts characters, not bytes: 69 letters and one two-byte character make 71
    // bytes.
    cddb.SetNoteToUser(std::string(69, 'n') + "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(cddb.NoteToUser(), std::string(69, 'n') + "\xC3\xA9");
}
