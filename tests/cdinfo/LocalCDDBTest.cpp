/*
 * Saves, reads, finds, builds and parses local disc entries, and judges the outcome by return
 * codes, status texts and the files left on disk. The fixture supplies the database object, the
 * collected status texts and a folder that holds the library. A typical test saves the disc
 * information, blanks it down to the disc identifier and reads it back, so that what it then sees
 * came from the database. The failure tests clear the collected texts between steps, so that a
 * message can be tied to one call.
 */
#include "cdinfo/LocalCDDB.h"

#include "CddbFixture.h"

namespace {

// Fills the texts with what is hard to store: UTF-8 bytes, a title longer than one line, and the
// newline, tab and backslash that an entry writes as escapes. The title holds a " / " and the
// artist does not, so the information survives only if the joined "artist / title" is split at its
// first " / ".
void FillInformation(TCDInfo& info)
{
    info.Artist = "Bj\xC3\xB6rk";
    info.Title = std::string(300, 't') + " / with a slash";  // longer than one xmcd line
    info.Year = "1997";
    info.Genre = "Art Pop";
    info.ExtData = "Live\nRemastered\tand \\ more";
    info.Category = "rock";
    info.TrackTitles[0] = "J\xC3\xB3ga";
    info.TrackTitles[1] = "Hunter";
    info.TrackExtData[1] = "Line one\nline two";
    info.TOC.Tracks[1].IsAudio = 0;  // a data track
    info.TOC.LeadOut.Frame = 33;     // xmcd keeps whole seconds only
}

}  // namespace

using LocalCDDB = CddbFixture;

TEST_F(LocalCDDB, WriteThenReadGivesTheSameInformation)
{
    FillInformation(cddb->CDInfo);
    ASSERT_EQ(cddb->SaveLocal(), 0);
    EXPECT_EQ(cddb->CDInfo.Revision, 1);
    // Copied after the save, which raises the revision to 1; an earlier copy would differ from
    // what is read back.
    const TCDInfo saved = cddb->CDInfo;
    EXPECT_EQ(ReadAll(Database() + "/rock/0c016602").substr(0, 8), "# xmcd\r\n");

    // With just the identifier left, the read has to find the category folder as well.
    cddb->CDInfo = TCDInfo{};
    cddb->CDInfo.DiscID = "0c016602";
    ASSERT_EQ(cddb->ReadLocal(), 0);
    EXPECT_EQ(cddb->CDInfo, saved);
    EXPECT_EQ(cddb->EntryLines[0], "# xmcd");
    EXPECT_NE(std::find(cddb->EntryLines.begin(), cddb->EntryLines.end(), "TTITLE1=Hunter"), cddb->EntryLines.end());
    EXPECT_TRUE(status.empty()) << status.front();
}

TEST_F(LocalCDDB, EverySaveRaisesTheRevisionAndAnEmptyCategoryIsMisc)
{
    ASSERT_EQ(cddb->SaveLocal(), 0);
    EXPECT_EQ(cddb->CDInfo.Category, "misc");
    ASSERT_EQ(cddb->SaveLocal(), 0);
    cddb->CDInfo = TCDInfo{};
    // Capitals in the identifier still find the file, whose name is in small letters.
    cddb->CDInfo.DiscID = "0C016602";
    ASSERT_EQ(cddb->ReadLocal(), 0);
    EXPECT_EQ(cddb->CDInfo.Revision, 2);
    EXPECT_EQ(cddb->CDInfo.Category, "misc");
    EXPECT_EQ(Files(), (std::vector<std::string>{"LocalCDDatabase/LocalCDDB.so", "LocalCDDatabase/misc/0c016602"}));
}

// The shipped library is only read: its entries go to the folder it is handed, made when
// missing, as the player hands it the program folder's.
TEST_F(LocalCDDB, EntriesGoToTheirOwnFolderNotTheLibrarys)
{
    TempDir home;
    // Neither folder level exists yet, so the save has to make both, and the category folder below
    // them.
    cddb->LocalCDDBDir = home.file("new/LocalCDDatabase");
    ASSERT_EQ(cddb->SaveLocal(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(home.file("new/LocalCDDatabase/misc/0c016602")));
    EXPECT_EQ(Files(), std::vector<std::string>{"LocalCDDatabase/LocalCDDB.so"});
    cddb->CDInfo = TCDInfo{};
    cddb->CDInfo.DiscID = "0c016602";
    EXPECT_EQ(cddb->ReadLocal(), 0);
    EXPECT_EQ(cddb->CDInfo.Category, "misc");
}

// A disc is kept in one category: saving it under jazz removes the rock file. In the match list an
// empty FirstWord marks the first unused entry.
TEST_F(LocalCDDB, TheNewestCategoryHoldsTheDisc)
{
    cddb->CDInfo.Category = "rock";
    ASSERT_EQ(cddb->SaveLocal(), 0);
    cddb->CDInfo.Category = "jazz";
    ASSERT_EQ(cddb->SaveLocal(), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"LocalCDDatabase/LocalCDDB.so", "LocalCDDatabase/jazz/0c016602"}));
    TMatchList matches;
    cddb->FindLocalMatches(matches);
    EXPECT_EQ(matches[0].FirstWord, "jazz");
    EXPECT_EQ(matches[0].Remainder, "0c016602");
    EXPECT_EQ(matches[1].FirstWord, "");
    EXPECT_TRUE(Reported("Match(es) found from local CD database"));
}

TEST_F(LocalCDDB, ReadsAndWritesThatFail)
{
    TMatchList matches;
    cddb->FindLocalMatches(matches);
    EXPECT_EQ(status, std::vector<std::string>{"No match(es) found from local CD database"});

    // A read that finds no file blanks the information, so this artist is gone afterwards; a read
    // whose library cannot be loaded leaves it alone.
    cddb->CDInfo.Artist = "kept?";
    status.clear();
    EXPECT_EQ(cddb->ReadLocal(), -2);
    EXPECT_EQ(status.at(0), "Couldn't find the file");
    EXPECT_EQ(cddb->CDInfo.Artist, "");

    // Each text is tried as the identifier of a read and as the category of a save. Both are
    // turned down with -1, and the file list after the loop shows that nothing was written.
    for (const char* hostile : {"../../x", "rock/../../x", "0c01660", "0c016602/.."}) {
        status.clear();
        cddb->CDInfo.DiscID = hostile;
        EXPECT_EQ(cddb->ReadLocal(), -1) << hostile;
        EXPECT_EQ(status.at(0), "Invalid arguments") << hostile;
        // A valid identifier again, so that the category alone can cause the refusal.
        cddb->CDInfo.DiscID = "0c016602";
        cddb->CDInfo.Category = hostile;
        status.clear();
        EXPECT_EQ(cddb->SaveLocal(), -1) << hostile;
        EXPECT_EQ(status, std::vector<std::string>{"Invalid arguments"}) << hostile;
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"LocalCDDatabase/LocalCDDB.so"});

    dir.write("LocalCDDatabase/jazz", "a file where the category folder belongs");
    cddb->CDInfo.Category = "jazz";
    status.clear();
    EXPECT_EQ(cddb->SaveLocal(), -2);
    EXPECT_EQ(status, std::vector<std::string>{"Error creating the directory"});
}

TEST_F(LocalCDDB, ALibraryThatCannotBeUsedIsReportedByEveryOperation)
{
    TempDir other;
    const std::string notALibrary = other.write("LocalCDDB.so", "not an ELF file");
    // A library that lacks one export, a path with no file, and a file that cannot be loaded at
    // all.
    for (const std::string& path : {BuildFile("tests/cdinfo/IncompleteLocalCDDB.so"), other.file("missing.so"), notALibrary}) {
        cddb->LocalCDDBPath = path;
        FillInformation(cddb->CDInfo);
        cddb->EntryLines[0] = "# xmcd";
        const TCDInfo before = cddb->CDInfo;
        TMatchList matches;
        status.clear();
        EXPECT_EQ(cddb->SaveLocal(), -1);
        EXPECT_EQ(cddb->ReadLocal(), -1);
        EXPECT_EQ(cddb->CreateEntryLines(), -1);
        EXPECT_EQ(cddb->ParseEntryLines(), -1);
        cddb->FindLocalMatches(matches);
        EXPECT_EQ(status, std::vector<std::string>(5, "LocalCDDB.dll not found or invalid")) << path;
        EXPECT_EQ(cddb->CDInfo, before) << path;
        EXPECT_EQ(cddb->EntryLines[0], "# xmcd");
    }
    // Built directly, the library object throws; the calls above turn the same failure into a
    // status text.
    EXPECT_THROW(TLocalCDDB(BuildFile("tests/cdinfo/IncompleteLocalCDDB.so"), other.path()), ELocalCDDBError);
}

TEST_F(LocalCDDB, EntryTextsOfEverySize)
{
    cddb->CDInfo.TOC.NumTracks = 99;
    for (auto& title : cddb->CDInfo.TrackTitles)
        title = std::string(100, 'x');  // about 10500 bytes: the third buffer size
    ASSERT_EQ(cddb->CreateEntryLines(), 0);
    EXPECT_EQ(cddb->EntryLines[0], "# xmcd");
    EXPECT_NE(std::find(cddb->EntryLines.begin(), cddb->EntryLines.end(), "TTITLE98=" + std::string(100, 'x')),
              cddb->EntryLines.end());
    for (auto& text : cddb->CDInfo.TrackExtData)
        text = std::string(600, 'e');  // kept to 511 bytes each, still more than 16384 in all
    // 99 texts of 511 bytes come to 50589 bytes, far more than the largest buffer of 16384.
    EXPECT_EQ(cddb->CreateEntryLines(), -1);
    EXPECT_EQ(status, std::vector<std::string>{"The buffer is too small"});
}

TEST_F(LocalCDDB, ParsingAnEntryKeepsTheCategoryAndTheDrivesTable)
{
    const std::vector<std::string> lines = {
        "# xmcd",
        "# Track frame offsets:",
        "#\t150",
        "#\t9000",
        "#\t20000",
        "# Disc length: 400 seconds",
        "# Revision: 7",
        "DISCID=0c016602,12345678",
        "DTITLE=The Ar",
        "DTITLE=tist / The Title",
        "DYEAR=2001",
        "TTITLE0=First",
        "TTITLE1=Sec",
        "TTITLE1=ond",
        "TTITLE150=out of range",
        "EXTD=one\\ntwo\\\\",
        "EXTT1=x\\ty",
        "PLAYORDER=",
    };
    // Lines with the same key are joined before use: "The Ar" and "tist / The Title" make one text
    // that is then split into artist and title. Track number 150 has no slot and is skipped. The
    // entry lists three offsets while the drive's disc has two tracks, so the table check below
    // would notice if the entry's offsets replaced the drive's.
    std::copy(lines.begin(), lines.end(), cddb->EntryLines.begin());
    cddb->CDInfo.Category = "folk";
    const TCDTOC drive = cddb->CDInfo.TOC;
    ASSERT_EQ(cddb->ParseEntryLines(), 0);
    const TCDInfo& info = cddb->CDInfo;
    EXPECT_EQ(info.Artist, "The Artist");
    EXPECT_EQ(info.Title, "The Title");
    EXPECT_EQ(info.Year, "2001");
    EXPECT_EQ(info.TrackTitles[1], "Second");
    EXPECT_EQ(info.ExtData, "one\ntwo\\");
    EXPECT_EQ(info.TrackExtData[1], "x\ty");
    EXPECT_EQ(info.Revision, 7);
    EXPECT_EQ(info.Category, "folk");
    EXPECT_EQ(info.TOC, drive);  // the drive is read again after the parse
    EXPECT_EQ(info.DiscID, "0c016602");

    // Without a DISCID line the entry is refused, even though it has a title.
    cddb->EntryLines.fill({});
    cddb->EntryLines[0] = "DTITLE=no identifier";
    EXPECT_EQ(cddb->ParseEntryLines(), -4);
    EXPECT_EQ(status, std::vector<std::string>{"The entry is corrupt"});
}
