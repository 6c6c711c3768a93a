/*
 * Operates the look-up, match and submission dialogs as a user would, against fake CD drives, a
 * loopback HTTP server and a recorder that answers message boxes. A modal dialog blocks its
 * caller, so a test first sets the server's replies and the expected messages, then queues its
 * clicks with WhenShown, and only then opens the dialog through LookUp or Bounded. Afterwards it
 * checks the results the dialogs leave behind: the global look-up state, the modal result, the
 * requests the server received and the files in the local database. Each test has its own home
 * folder, settings file and freshly created forms.
 */
#include "cdinfo/dialogs/FreeDBInterface.h"
#include "cdinfo/dialogs/freedbMatchesDialog.h"
#include "cdinfo/dialogs/freedbSubmitToServer.h"

#include "FakeDrive.h"
#include "LoopbackServer.h"
#include "MessageRecorder.h"
#include "TempDir.h"
#include "WhenShown.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

// A complete reply to a read. The last three bytes are the closing "." line, which the tests for
// cut replies take off.
const std::string Entry =
    "210 jazz 0c016602 CD database entry follows (until terminating `.')\r\n"
    "# xmcd\r\n# Track frame offsets:\r\n#\t150\r\n#\t14280\r\n# Disc length: 360 seconds\r\n# Revision: 3\r\n"
    "DISCID=0c016602\r\nDTITLE=The Artist / The Title\r\nDYEAR=1999\r\nTTITLE0=One\r\nTTITLE1=Two\r\n"
    "EXTD=\r\nEXTT0=\r\nEXTT1=\r\nPLAYORDER=\r\n.\r\n";

// The rows differ in category and identifier, so the read request that follows shows which row was
// chosen. The second row belongs to the two-track disc, and Entry is the reply that fits it.
const std::string TwoMatches =
    "211 Found inexact matches, list follows (until terminating `.')\r\n"
    "rock 0c016601 Someone / Else\r\njazz 0c016602 The Artist / The Title\r\n.\r\n";

// Creates the global forms anew for each test and frees them afterwards. The forms read the home
// folder and the settings as they are created, so both have to be in place before CreateForms
// runs.
class FreeDBDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // The identifier 0c016602 follows from this disc. Its tracks start at 2 and 190 seconds,
        // whose digits add up to 2 + 1 + 9 + 0 = 12, or 0c. The lead-out at 360 less the first
        // start at 2 gives 358 seconds, or 0166. The last byte is the number of tracks, 02.
        transport.Drives["/dev/sr0"] = {"VENDOR  PRODUCT", TwoTrackDisc()};
        transport.Drives["/dev/sr1"] = {"VENDOR  PRODUCT", DiscOfTenTracks()};
        ::setenv("QUORVEL_HOME", dir.path().c_str(), 1);
        // The database starts with the library alone, so a disc is found locally only if the test
        // itself has stored it.
        std::filesystem::create_directories(dir.file("LocalCDDatabase"));
        std::filesystem::copy_file(std::string(CDINFO_TEST_BUILD_DIR) + "/program/LocalCDDatabase/LocalCDDB.so",
                                   dir.file("LocalCDDatabase/LocalCDDB.so"));
        // The server's address goes through the settings file, the same way a user's choice of
        // server reaches the forms.
        ASSERT_TRUE(WriteTextLines(FreeDBSettingsFileName(), {"Email=u@h", "Server=" + server.Address()}));
        CreateForms();
    }
    void TearDown() override
    {
        // The forms go first, while the home folder, the fake drives and the server still exist;
        // the fixture's members are destroyed after this function.
        FreeForms();
        ::unsetenv("QUORVEL_HOME");
    }
    void CreateForms()
    {
        FreeDBInterfaceForm = new TFreeDBInterfaceForm();
        FreeDBInterfaceForm->Create();
        freedbMatchesDialogForm = new TfreedbMatchesDialogForm();
        freedbMatchesDialogForm->Create();
        freedbSubmitToServerForm = new TfreedbSubmitToServerForm();
        freedbSubmitToServerForm->Create();
        // A request that gets no reply gives up after 1.5 seconds, well inside the five seconds
        // that Bounded allows a step.
        cddb().HttpClient.TimeoutMs = 1500;
    }
    void FreeForms()
    {
        freedbSubmitToServerForm->Free();
        freedbMatchesDialogForm->Free();
        FreeDBInterfaceForm->Free();
    }

    // Belongs to the look-up form, so it is valid only between CreateForms and FreeForms, and a
    // reference to it must not be kept across the two.
    static TCddb& cddb() { return *FreeDBInterfaceForm->freedb; }
    // Nested dialogs come before the look-up dialog that opens them, so the guard in Bounded
    // closes from the inside out.
    static std::array<TForm*, 3> Dialogs()
    {
        return {freedbSubmitToServerForm, freedbMatchesDialogForm, FreeDBInterfaceForm};
    }
    // Runs one modal step. A dialog still open after five seconds fails the test and is closed,
    // and actions waiting for a dialog that never showed are dropped, so each step ends on its
    // own and leaves nothing to the next.
    template <class Step>
    static auto Bounded(Step step)
    {
        // The event loop of the open dialog fires this timer, so it works although step() has not
        // returned. Being local, it cannot fire in a later step.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "a dialog stayed open";
            for (TForm* form : Dialogs())
                form->close();
        });
        guard.start(5000);
        // The result is kept until the leftover actions are deleted, so a step has to return a
        // value.
        const auto result = step();
        for (TForm* form : Dialogs())
            qDeleteAll(form->findChildren<QTimer*>("WhenShown", Qt::FindDirectChildrenOnly));
        return result;
    }
    // GetCDInfo with freedb support, as the playlist editor calls it.
    static bool LookUp(const std::string& drive = "/dev/sr0/")
    {
        return Bounded([&] { return GetCDInfo(drive, true); });
    }
    // The reply to requests whose line holds KEY ("query", "read", "sites", "submit").
    void Answer(const std::string& key, int status, const std::string& body)
    {
        // The handler reads the replies under the same lock, so a reply can be replaced while the
        // server is running.
        std::lock_guard lock(mutex);
        replies[key] = TLoopbackServer::Reply(status, body);
    }
    void Hold(const std::string& key)
    {
        std::lock_guard lock(mutex);
        // An empty optional makes the server hold the request without an answer, whereas a missing
        // key gets a 404.
        replies[key] = std::nullopt;
    }
    std::vector<std::string> RequestLines() const
    {
        std::vector<std::string> lines;
        for (const TLoopbackRequest& request : server.Requests())
            lines.push_back(request.RequestLine);
        return lines;
    }
    // Stores the disc's information in the local database, as a found disc.
    void StoreLocally(const std::string& device)
    {
        // Selecting the drive sets the identifier and the track table that the save below needs,
        // so it comes before the texts are filled in.
        ASSERT_TRUE(cddb().SelectDrive(device));
        cddb().CDInfo.Artist = "Local Artist";
        cddb().CDInfo.Title = "Local Title";
        cddb().CDInfo.Category = "rock";
        for (int k = 0; k < cddb().CDInfo.TOC.NumTracks; ++k)
            cddb().CDInfo.TrackTitles[static_cast<std::size_t>(k)] = "Song " + std::to_string(k + 1);
        ASSERT_EQ(cddb().SaveLocal(), 0);
        // Blanked, so that a later look-up has to take its texts from the stored file.
        cddb().CDInfo = TCDInfo{};
    }
    // Announces a message box and the button that is pressed on it. It has to come before the step
    // that raises the box.
    static void Expect(const std::string& text, TMessageResult answer = TMessageResult::mrOK)
    {
        Messages().Expect(ApplicationTitle(), text, answer);
    }

    TFakeTransport transport;
    TempDir dir;
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>> replies;
    // Declared after the mutex and the replies that its handler uses, so it is built after them
    // and destroyed before them.
    TLoopbackServer server{[this](const TLoopbackRequest& request) -> std::optional<std::string> {
        std::lock_guard lock(mutex);
        // The map is ordered, so the alphabetically first key that occurs in the request line
        // wins. A new key must not be part of the lines meant for another one.
        for (const auto& [key, reply] : replies)
            if (request.RequestLine.find(key) != std::string::npos)
                return reply;
        // A request no test has prepared fails at once instead of waiting for the timeout.
        return TLoopbackServer::Reply(404, "");
    }};
};

} // namespace

// No action is queued for a dialog, so if one opened, the guard in Bounded would fail the test.
TEST_F(FreeDBDialogs, ALocalDiscNeverShowsTheDialog)
{
    StoreLocally("/dev/sr1");
    ASSERT_TRUE(LookUp("/dev/sr1/"));
    EXPECT_TRUE(CDInfoRetrieved);
    // The index counts from 0 whatever the disc's own numbering: this disc starts at track 3, and
    // index 3 is its fourth track, number 6. An index below 0 counts as not audio.
    EXPECT_FALSE(IsAudioTrack(3));  // the data track
    EXPECT_TRUE(IsAudioTrack(0));
    EXPECT_FALSE(IsAudioTrack(-1));
    FillCDTrackList();
    // The data track gets a line too, so the list has ten entries. File names count from 1 by
    // position, which makes the disc's track 12 Track10.
    ASSERT_EQ(CDTrackList.size(), 10u);
    EXPECT_EQ(GetSongPath(CDTrackList[0]), "/dev/sr1/Track01.cda");
    EXPECT_EQ(GetSongPath(CDTrackList[9]), "/dev/sr1/Track10.cda");
    EXPECT_EQ(GetSongArtist(CDTrackList[9]), "Local Artist");
    EXPECT_EQ(GetSongTitle(CDTrackList[9]), "Song 10");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FreeDBDialogs, WithoutFreedbOrDriveTheTracksKeepTheirFileNames)
{
    // The return value says that the disc could be read; CDInfoRetrieved says whether its texts
    // were found. Here the first is true and the second false.
    ASSERT_TRUE(GetCDInfo("/dev/sr0/", false));
    EXPECT_FALSE(CDInfoRetrieved);
    FillCDTrackList();
    ASSERT_EQ(CDTrackList.size(), 2u);
    EXPECT_EQ(GetSongArtist(CDTrackList[1]), "Unknown Artist");
    EXPECT_EQ(GetSongTitle(CDTrackList[1]), "Track02");
    EXPECT_FALSE(LookUp("/dev/sr7/"));  // not a CD drive: no dialog
    EXPECT_FALSE(CDReady);
    ASSERT_TRUE(ReadCDTrackCount("/dev/sr1/"));
    EXPECT_EQ(NumberOfCDTracks, 10);
    EXPECT_FALSE(ReadCDTrackCount("/dev/sr7"));
}

TEST_F(FreeDBDialogs, AChosenMatchIsReadSavedAndGivesTheTrackLines)
{
    Answer("query", 200, TwoMatches);
    Answer("read", 200, Entry);
    // Both actions are queued before the look-up starts: this click opens the match dialog, and it
    // does not return until that dialog has closed.
    WhenShown(FreeDBInterfaceForm, [] {
        EXPECT_EQ(FreeDBInterfaceForm->Edit4->Text(), "u@h");
        FreeDBInterfaceForm->Button1->Click();
    });
    WhenShown(freedbMatchesDialogForm, [] {
        TListBox* list = freedbMatchesDialogForm->ListBox1;
        EXPECT_EQ(list->Items(), (std::vector<std::string>{"rock 0c016601 Someone / Else",
                                                             "jazz 0c016602 The Artist / The Title"}));
        EXPECT_TRUE(list->Selected(0));
        // Row 0 is selected beforehand, so moving to row 1 proves that the choice, and not the
        // default, reaches the read request.
        list->SetSelected(1, true);
        freedbMatchesDialogForm->Button1->Click();
    });
    ASSERT_TRUE(LookUp());
    EXPECT_TRUE(CDInfoRetrieved);
    EXPECT_EQ(SelectedMatchIndex, 1);
    EXPECT_EQ(FreeDBInterfaceForm->ModalResult(), mrOK);
    const std::string prefix = "GET /~cddb/cddb.cgi?cmd=cddb+";
    // The query carries the identifier, the track count, the start of each track in frames and the
    // length in seconds. At 75 frames a second, the start 3:10:30 is 190 * 75 + 30 = 14280, and
    // the lead-out at 6:00:00 gives 360. The e-mail address from the settings is split at its @
    // into the first two parts of the hello field. The category in the read request comes from the
    // chosen row.
    EXPECT_EQ(RequestLines(),
              (std::vector<std::string>{
                  prefix + "query+0c016602+2+150+14280+360&hello=u+h+mirtek+1.3&proto=5 HTTP/1.0",
                  prefix + "read+jazz+0c016602&hello=u+h+mirtek+1.3&proto=5 HTTP/1.0"}));
    FillCDTrackList();
    EXPECT_EQ(GetSongArtist(CDTrackList[0]), "The Artist");
    EXPECT_EQ(GetSongTitle(CDTrackList[1]), "Two");

    // Saved locally: the next look-up needs no server.
    ASSERT_TRUE(LookUp());
    EXPECT_TRUE(CDInfoRetrieved);
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(FreeDBDialogs, ServedTextsBecomeTrackLinesAPlaylistFileCanHold)
{
    std::string entry = Entry;
    // The artist gets an escaped tab and a playlist field marker. In the track line the tab
    // becomes a space and the text from the marker on is dropped, as otherwise it would be read as
    // a field of its own.
    entry.replace(entry.find("The Artist"), 10, "The\\tArtist;PL_SONGTITLE_ID=");
    entry.replace(entry.find("TTITLE0=One"), 11, "TTITLE0=One\\nInjected");
    // A single exact match, given in the reply line itself, still goes through the match dialog.
    Answer("query", 200, "200 jazz 0c016602 The Artist / The Title\r\n");
    Answer("read", 200, entry);
    WhenShown(FreeDBInterfaceForm, [] { FreeDBInterfaceForm->Button1->Click(); });
    WhenShown(freedbMatchesDialogForm, [] { freedbMatchesDialogForm->Button1->Click(); });
    ASSERT_TRUE(LookUp());
    ASSERT_TRUE(CDInfoRetrieved);
    EXPECT_EQ(cddb().CDInfo.TrackTitles[0], "One\nInjected");  // the disc's information keeps it
    FillCDTrackList();
    EXPECT_EQ(GetSongArtist(CDTrackList[0]), "The Artist");
    EXPECT_EQ(GetSongTitle(CDTrackList[0]), "One Injected");
    EXPECT_EQ(GetSongTitle(CDTrackList[1]), "Two");
    const std::string playlist = dir.file("saved.pls");
    // A newline left in a title would come back from the file as an additional line, and the
    // comparison below would fail.
    ASSERT_TRUE(WriteTextLines(playlist, CDTrackList));
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(playlist, lines), TextReadResult::Ok);
    EXPECT_EQ(lines, CDTrackList);
}

TEST_F(FreeDBDialogs, BadAnswersEndTheLookUpWithTheirMessageAndSaveNothing)
{
    const std::string failedQuery = "Error: \rQuerying CD Info at freedb Servers Failed";
    const std::string noMatch = "No Match(es) found at freedb Servers, Sumbit New?";
    const std::string failedRead = "Error While retrieving Matches";
    const std::string head = "210 jazz 0c016602 CD database entry follows\r\n";
    std::string withNul = Entry;
    // A zero byte in the middle of an otherwise complete entry.
    withNul.insert(withNul.find("TTITLE1"), 1, '\0');
    const auto reply = [](const std::string& body) { return TLoopbackServer::Reply(200, body); };
    // A body that only the closed connection ends.
    const auto unsized = [](const std::string& body) { return "HTTP/1.0 200 OK\r\n\r\n" + body; };
    // Whole but for their closing "." lines: a status bar tells the request failed.
    const std::string cutMatches = TwoMatches.substr(0, TwoMatches.size() - 3);
    // Takes off the closing "." and its line end, three bytes, so the last line left is a whole
    // PLAYORDER line.
    const std::string cutEntry = Entry.substr(0, Entry.size() - 3);
    const std::string getFailed = "CDDB Component Internal Error: THttpCli.Get failed";
    // The cases fall into groups. A reply that is empty, redirected, cut short or starts with an
    // overlong code fails the query. A match list whose rows all have an unusable category or
    // identifier counts as no match. An entry that is empty, cut short, holds a zero byte or
    // belongs to another disc fails the read. The cuts are tried with a stated length and with a
    // closed connection as the end, and both within a line and between lines.
    const struct {
        std::string query, read, message;
        std::string status = {};  // the status bar's last text, when given
    } cases[] = {
        {reply(""), "", failedQuery},
        {"HTTP/1.0 302 Found\r\nLocation: /moved\r\nContent-Length: 0\r\n\r\n", "", failedQuery},
        {reply("2000000000000 Found exact match\r\njazz 0c016602 The Artist / The Title\r\n.\r\n"), "", failedQuery},
        {reply("211 Found inexact matches\r\n../x 0c016601 A / B\r\nrock 0c01660 C / D\r\n.\r\n"), "", noMatch},
        {reply("200 ../x 0c016602 A / B\r\n"), "", noMatch},
        {reply(TwoMatches), reply(head + ".\r\n"), failedRead},
        {reply(TwoMatches), reply(head + "DISCID=0c016603\r\nDTITLE=Other / Disc\r\n.\r\n"), failedRead},
        {reply(TwoMatches), reply(withNul), failedRead},
        {reply(cutMatches), "", failedQuery, getFailed},
        {unsized(cutMatches), "", failedQuery, getFailed},
        {unsized(TwoMatches.substr(0, 60)), "", failedQuery, getFailed},
        {reply(TwoMatches), reply(cutEntry), failedRead, getFailed},
        {reply(TwoMatches), unsized(cutEntry), failedRead, getFailed},
        {reply(TwoMatches), unsized(cutEntry.substr(0, cutEntry.size() - 5)), failedRead, getFailed},
    };
    // Drops the HTTP header for the trace text. For an empty reply find gives npos, and npos + 4
    // wraps round to 3; the minimum with the size 0 then keeps substr in range.
    const auto body = [](const std::string& raw) { return raw.substr(std::min(raw.find("\r\n\r\n") + 4, raw.size())); };
    for (const auto& c : cases) {
        SCOPED_TRACE("query: " + body(c.query) + " read: " + body(c.read));
        {
            std::lock_guard lock(mutex);
            // Stored directly, because the rows are already complete HTTP responses, which Answer
            // would wrap a second time.
            replies["query"] = c.query;
            replies["read"] = c.read;
        }
        // The answer matters for the "Sumbit New?" question, where a yes would open the submission
        // dialog.
        Expect(c.message, TMessageResult::mrNo);
        WhenShown(FreeDBInterfaceForm, [] { FreeDBInterfaceForm->Button1->Click(); });
        // A case without a read reply never reaches the match dialog, so no action may be queued
        // for it.
        if (!c.read.empty())
            WhenShown(freedbMatchesDialogForm, [] {
                freedbMatchesDialogForm->ListBox1->SetSelected(1, true);
                freedbMatchesDialogForm->Button1->Click();
            });
        // The look-up succeeds even so, because the disc itself was readable; the failure shows in
        // the next two checks.
        EXPECT_TRUE(LookUp());
        EXPECT_FALSE(CDInfoRetrieved);
        EXPECT_EQ(FreeDBInterfaceForm->ModalResult(), mrCancel);
        // Checked once per case, so that a missing message is reported with the replies that
        // caused it.
        Messages().VerifyAndClear();
        if (!c.status.empty()) {
            EXPECT_EQ(FreeDBInterfaceForm->StatusBar1->SimpleText(), c.status);
        }
        // The library alone: the next look-up asks freedb again.
        EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir.file("LocalCDDatabase")), {}), 1);
    }
}

TEST_F(FreeDBDialogs, CancelledMatchesKeepTheDialogOpen)
{
    Answer("query", 200, TwoMatches);
    WhenShown(FreeDBInterfaceForm, [] { FreeDBInterfaceForm->Button1->Click(); });
    WhenShown(freedbMatchesDialogForm, [] {
        // Cancelling leads back to the look-up dialog, which is still open and shows the result of
        // the query. The second action then closes it, as nothing else would.
        freedbMatchesDialogForm->Button2->Click();
        WhenShown(FreeDBInterfaceForm, [] {
            EXPECT_EQ(FreeDBInterfaceForm->StatusBar1->SimpleText(), "Match(es) found at freedb Servers");
            FreeDBInterfaceForm->Button2->Click();
        });
    });
    ASSERT_TRUE(LookUp());
    EXPECT_FALSE(CDInfoRetrieved);
    EXPECT_EQ(server.Requests().size(), 1u);  // no read
}

TEST_F(FreeDBDialogs, NoMatchOffersASubmission)
{
    Answer("query", 200, "202 No match for disc ID 0c016602.\r\n");
    // Nothing is saved in the first round, so the second round queries the server again. The
    // look-up ends as cancelled whichever answer is given.
    for (const TMessageResult answer : {TMessageResult::mrNo, TMessageResult::mrYes}) {
        bool submissionShown = false;
        Expect("No Match(es) found at freedb Servers, Sumbit New?", answer);
        WhenShown(FreeDBInterfaceForm, [] { FreeDBInterfaceForm->Button1->Click(); });
        // Queued only for a yes; the flag then proves that the submission dialog opened, and stays
        // false for a no.
        if (answer == TMessageResult::mrYes)
            WhenShown(freedbSubmitToServerForm, [&] {
                submissionShown = true;
                EXPECT_EQ(freedbSubmitToServerForm->Edit3->Text(), "0c016602");
                freedbSubmitToServerForm->Button2->Click();
            });
        ASSERT_TRUE(LookUp());
        EXPECT_EQ(FreeDBInterfaceForm->ModalResult(), mrCancel);
        EXPECT_EQ(submissionShown, answer == TMessageResult::mrYes);
    }
}

TEST_F(FreeDBDialogs, FailedRequestsShowTheirMessages)
{
    Answer("query", 500, "");
    Expect("Error: \rQuerying CD Info at freedb Servers Failed");
    WhenShown(FreeDBInterfaceForm, [] { FreeDBInterfaceForm->Button1->Click(); });
    ASSERT_TRUE(LookUp());
    EXPECT_EQ(FreeDBInterfaceForm->ModalResult(), mrCancel);

    Answer("query", 200, TwoMatches);
    // The HTTP request succeeds here and the refusal is in the body, yet the user sees the same
    // message as for a damaged entry.
    Answer("read", 200, "401 Specified CDDB entry not found.\r\n");
    Expect("Error While retrieving Matches");
    WhenShown(FreeDBInterfaceForm, [] { FreeDBInterfaceForm->Button1->Click(); });
    WhenShown(freedbMatchesDialogForm, [] { freedbMatchesDialogForm->Button1->Click(); });
    ASSERT_TRUE(LookUp());
    EXPECT_FALSE(CDInfoRetrieved);
    EXPECT_EQ(FreeDBInterfaceForm->ModalResult(), mrCancel);

    // A refused reply (409) leaves the dialog open with the last status text.
    Answer("query", 200, "409 No handshake.\r\n");
    WhenShown(FreeDBInterfaceForm, [] {
        // The click returns once the reply has been handled, so the checks can follow it directly.
        // The status text is the reply without its code and its full stop.
        FreeDBInterfaceForm->Button1->Click();
        EXPECT_EQ(FreeDBInterfaceForm->StatusBar1->SimpleText(), "No handshake");
        EXPECT_TRUE(FreeDBInterfaceForm->Visible());
        FreeDBInterfaceForm->Button2->Click();
    });
    ASSERT_TRUE(LookUp());
}

TEST_F(FreeDBDialogs, TheDialogClosesWhileARequestWaits)
{
    Hold("query");
    WhenShown(FreeDBInterfaceForm, [] {
        // Set before the click, because the click does not return while the request waits. At 100
        // ms the request is under way and its timeout of 1500 ms is still far off.
        QTimer::singleShot(100, FreeDBInterfaceForm, [] {
            EXPECT_TRUE(cddb().HttpClient.Busy());
            EXPECT_FALSE(FreeDBInterfaceForm->Button1->Enabled());  // no second search meanwhile
            FreeDBInterfaceForm->Button2->Click();
            EXPECT_FALSE(FreeDBInterfaceForm->Visible());
        });
        FreeDBInterfaceForm->Button1->Click();
    });
    ASSERT_TRUE(LookUp());
    EXPECT_EQ(FreeDBInterfaceForm->ModalResult(), mrCancel);
    EXPECT_FALSE(CDInfoRetrieved);
}

// The list of servers only fills the fields of the dialog: choosing one shows its details, but the
// query still goes to the server from the settings. The row with the cddbp protocol is left out of
// the list.
TEST_F(FreeDBDialogs, AChosenServerIsShownButTheConfiguredOneQueried)
{
    Answer("sites", 200,
           "210 OK, site information follows (until terminating `.')\r\n"
           "one.example http 80 /~cddb/cddb.cgi N000.00 W000.00 First server\r\n"
           "two.example cddbp 8880 - N037.21 W121.55 Not http\r\n"
           "three.example http 8080 /cgi/cddb N001.00 W001.00 Third server\r\n.\r\n");
    Answer("query", 200, "409 No handshake.\r\n");
    WhenShown(FreeDBInterfaceForm, [] {
        FreeDBInterfaceForm->Button3->Click();
        TComboBox* servers = FreeDBInterfaceForm->ComboBox2;
        EXPECT_EQ(servers->Items(), (std::vector<std::string>{"one.example", "three.example"}));
        servers->SetItemIndex(1);
        // Changing the index from code does not emit activated in Qt, so the signal a user's
        // choice would send is emitted by hand.
        emit servers->Widget()->activated(1);
        EXPECT_EQ(FreeDBInterfaceForm->Edit1->Text(), "Third server");
        EXPECT_EQ(FreeDBInterfaceForm->Edit3->Text(), "/cgi/cddb");
        EXPECT_EQ(FreeDBInterfaceForm->Edit5->Text(), "8080");
        EXPECT_EQ(FreeDBInterfaceForm->ComboBox1->ItemIndex(), 1);
        FreeDBInterfaceForm->Button1->Click();
        FreeDBInterfaceForm->Button2->Click();
    });
    ASSERT_TRUE(LookUp());
    const auto lines = RequestLines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 looks only at the start of the line, so this tests a prefix.
    EXPECT_EQ(lines[1].rfind("GET /~cddb/cddb.cgi?cmd=cddb+query", 0), 0u);  // still the configured server
}

// A complete list is fetched first, so that there is something to keep when the two cut ones
// arrive.
TEST_F(FreeDBDialogs, ACutSitesListFailsAndKeepsTheServerList)
{
    const std::string sites = "210 OK, site information follows (until terminating `.')\r\n"
                              "one.example http 80 /~cddb/cddb.cgi N000.00 W000.00 First server\r\n"
                              "two.example http 80 /~cddb/cddb.cgi N000.00 W000.00 Second server\r\n";
    Answer("sites", 200, sites + ".\r\n");
    WhenShown(FreeDBInterfaceForm, [&] {
        QPushButton* getSites = FreeDBInterfaceForm->Button3->Widget();
        // A simulated mouse click takes the path of a real one, which a disabled button would
        // ignore. The count of three requests at the end therefore shows that the button works
        // again after a failure.
        QTest::mouseClick(getSites, Qt::LeftButton);
        const std::vector<std::string> listed = FreeDBInterfaceForm->ComboBox2->Items();
        EXPECT_EQ(listed, (std::vector<std::string>{"one.example", "two.example"}));
        // The first reply has whole rows but no closing "." line. The second also states no length
        // and stops 20 bytes early, inside the row of the second server.
        for (const std::string& cut : {TLoopbackServer::Reply(200, sites), "HTTP/1.0 200 OK\r\n\r\n" + sites.substr(0, sites.size() - 20)}) {
            {
                std::lock_guard lock(mutex);
                replies["sites"] = cut;
            }
            QTest::mouseClick(getSites, Qt::LeftButton);
            EXPECT_EQ(FreeDBInterfaceForm->StatusBar1->SimpleText(), "CDDB Component Internal Error: THttpCli.Get failed");
            EXPECT_EQ(FreeDBInterfaceForm->ComboBox2->Items(), listed);
        }
        FreeDBInterfaceForm->Button2->Click();
    });
    EXPECT_TRUE(LookUp());
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(FreeDBDialogs, TheTypedAddressIsKeptAsTheUsersSetting)
{
    // Leaves out the e-mail line. The forms have to be created again, because they read the
    // settings only at that point.
    ASSERT_TRUE(WriteTextLines(FreeDBSettingsFileName(), {"Server=" + server.Address()}));
    FreeForms();
    CreateForms();
    EXPECT_EQ(FreeDBInterfaceForm->Edit4->Text(), "");  // no built-in address
    WhenShown(FreeDBInterfaceForm, [] {
        QLineEdit* edit = FreeDBInterfaceForm->Edit4->Widget();
        QTest::keyClicks(edit, "me@example.org");
        // The dialog is cancelled, and still the typed address has to be stored.
        FreeDBInterfaceForm->Button2->Click();
    });
    LookUp();
    EXPECT_EQ(cddb().EmailUser, "me@example.org");
    EXPECT_EQ(LoadFreeDBSettings().Email, "me@example.org");
    // Storing the address must not lose the server line that was already in the file.
    EXPECT_EQ(LoadFreeDBSettings().Server, server.Address());
}

// Opens the submission dialog directly, without a failed look-up before it. PrepareTenTracks has
// to run before the dialog is shown, because the fields are filled from the disc's information at
// that moment.
class SubmissionDialog : public FreeDBDialogs {
protected:
    // The ten-track disc, not found anywhere, as the dialog's information.
    void PrepareTenTracks()
    {
        ASSERT_TRUE(cddb().SelectDrive("/dev/sr1"));
        for (int k = 0; k < 10; ++k)
            cddb().CDInfo.TrackTitles[static_cast<std::size_t>(k)] = "T" + std::to_string(k + 1);
        cddb().CDInfo.Artist = "Artist";
        cddb().CDInfo.Title = "Title";
        cddb().CDInfo.Category = "jazz";
    }
    void ShowOnTenTracks()
    {
        PrepareTenTracks();
        // Shown without a modal loop, so the test can go on with its own statements while the
        // dialog is open.
        form()->show();
    }
    static TfreedbSubmitToServerForm* form() { return freedbSubmitToServerForm; }
};

TEST_F(SubmissionDialog, FieldsComeFromTheDiscAndFollowTheEdits)
{
    ShowOnTenTracks();
    EXPECT_EQ(form()->Edit1->Text(), "Artist");
    EXPECT_EQ(form()->Edit10->Text(), "10");
    EXPECT_EQ(form()->Edit7->Text(), "0");
    EXPECT_EQ(form()->ComboBox1->Text(), "jazz");
    EXPECT_EQ(form()->ComboBox1->ItemIndex(), 5);
    EXPECT_EQ(form()->ListBox1->Count(), 10);
    EXPECT_EQ(form()->Edit8->Text(), "T1");

    // The first title is displayed although no track is selected, so typing here must not rename
    // track 1.
    form()->Edit8->SetText("Typed with no track selected");
    EXPECT_EQ(form()->ListBox1->Item(0), "T1");
    form()->ListBox1->SetSelected(2, true);
    // The handler is called by hand to load the selected track into the fields. Row 2 then appears
    // as track 3.
    form()->ListBox1Click(form()->ListBox1);
    EXPECT_EQ(form()->Edit11->Text(), "3");
    form()->Edit8->SetText("Third");
    EXPECT_EQ(form()->ListBox1->Item(2), "Third");

    form()->hide();
    // A category that is not in the list leaves the earlier choice standing, whereas an empty one
    // clears it. Hiding and showing the dialog makes it load the information again.
    cddb().CDInfo.Category = "unknown";
    form()->show();
    EXPECT_EQ(form()->ComboBox1->Text(), "jazz");  // kept from the last showing
    form()->hide();
    cddb().CDInfo.Category = "";
    form()->show();
    EXPECT_EQ(form()->ComboBox1->ItemIndex(), -1);
}

TEST_F(SubmissionDialog, KeysAndDragsInTheTrackListPickTheTrackThatTypingRenames)
{
    ShowOnTenTracks();
    TListBox* list = form()->ListBox1;
    QWidget* view = list->viewport();
    // The centre of a row in viewport coordinates, which is where the simulated mouse events are
    // sent.
    const auto at = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    QLineEdit* title = form()->Edit8->Widget();
    // Selects the old title first, so that the keys replace it instead of adding to it.
    const auto type = [&](const char* text) {
        title->selectAll();
        QTest::keyClicks(title, text);
    };
    QTest::mouseClick(view, Qt::LeftButton, {}, at(0));
    EXPECT_EQ(form()->Edit11->Text(), "1");
    // Moving by keyboard has to load the track like a click does; otherwise the typing below would
    // rename track 1.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(form()->Edit11->Text(), "2");
    EXPECT_EQ(form()->Edit8->Text(), "T2");
    type("Second");
    EXPECT_EQ(list->Item(0), "T1");
    EXPECT_EQ(list->Item(1), "Second");
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(form()->Edit11->Text(), "10");
    EXPECT_EQ(form()->Edit8->Text(), "T10");

    // Pressed on the first track, dragged to the fourth.
    QTest::mousePress(view, Qt::LeftButton, {}, at(0));
    // Moves row by row, as a real drag would, so the selection passes over the tracks in between.
    // The track under the release is the one that counts.
    for (int row = 1; row <= 3; ++row)
        QTest::mouseMove(view, at(row));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(3));
    EXPECT_EQ(form()->Edit11->Text(), "4");
    EXPECT_EQ(form()->Edit8->Text(), "T4");
    type("Fourth");
    EXPECT_EQ(list->Item(0), "T1");
    EXPECT_EQ(list->Item(3), "Fourth");
    // The middle button picks no track.
    QTest::mouseClick(view, Qt::MiddleButton, {}, at(5));
    type("Still fourth");
    EXPECT_EQ(list->Item(3), "Still fourth");
    EXPECT_EQ(list->Item(5), "T6");
}

TEST_F(SubmissionDialog, EveryFailingCheckHasItsMessage)
{
    ShowOnTenTracks();
    form()->Edit1->SetText("");
    form()->Edit2->SetText("");
    // Rows count from 0 and messages from 1, so row 2 is reported as track 3 and row 6 as track 7.
    // Checking goes on after the first empty field, which is why four messages are expected from
    // one call.
    form()->ListBox1->SetItem(2, "");
    form()->ListBox1->SetItem(6, "");
    Expect("The Artist field is Empty");
    Expect("The Title field is Empty");
    Expect("Track 3 field is Empty");
    Expect("Track 7 field is Empty");
    EXPECT_FALSE(form()->ValidateFields());
    Messages().VerifyAndClear();

    form()->Edit1->SetText("A");
    form()->Edit2->SetText("B");
    form()->ListBox1->SetItem(2, "x");
    form()->ListBox1->SetItem(6, "y");
    // A year is valid when it is empty or a number of four characters, so "-999" passes. "19x9" is
    // no number and the field is emptied; "199" is a number of the wrong length and stays for the
    // user to correct.
    const struct {
        const char* year;
        bool valid;
        const char* after;
    } years[] = {{"19x9", false, ""}, {"199", false, "199"}, {"", true, ""}, {"1999", true, "1999"}, {"-999", true, "-999"}};
    for (const auto& c : years) {
        form()->Edit4->SetText(c.year);
        if (!c.valid)
            Expect("The Year field is Invalid");
        EXPECT_EQ(form()->ValidateFields(), c.valid) << c.year;
        EXPECT_EQ(form()->Edit4->Text(), c.after);
        Messages().VerifyAndClear();
    }

    const std::filesystem::path database = dir.file("LocalCDDatabase");
    // Counted before the click, so that a file or folder made by a refused save would show as a
    // difference.
    const auto filesBefore = std::distance(std::filesystem::recursive_directory_iterator(database), {});
    form()->ComboBox1->SetItemIndex(-1);
    Expect("The Category field is Empty");
    form()->Button3->Click();  // refused before the database's own default applies
    EXPECT_TRUE(form()->Visible());
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(database), {}), filesBefore);
}

TEST_F(SubmissionDialog, SaveLocalKeepsTheExtendedTextAsTyped)
{
    PrepareTenTracks();
    Expect("CD Information Successfully Saved to Local Database");
    WhenShown(form(), [] {
        // The slash and the tab check that the extended text is neither split like a title nor
        // changed by escaping.
        form()->Memo1->SetLines({"Live/1999", "Remastered\tagain"});
        form()->ListBox1->SetSelected(0, true);
        // Picks the track that the second memo belongs to; Memo2Exit then stores the text for it,
        // as leaving the field would.
        form()->ListBox1Click(form()->ListBox1);
        form()->Memo2->SetLines({"Track one / notes"});
        form()->Memo2Exit(form()->Memo2);
        form()->Button3->Click();
    });
    EXPECT_EQ(Bounded([] { return form()->ShowModal(); }), mrOK);
    // The lines of the memo are joined by newlines, and the same two lines have to come back when
    // the stored entry is loaded further down.
    EXPECT_EQ(cddb().CDInfo.ExtData, "Live/1999\nRemastered\tagain");
    EXPECT_EQ(cddb().CDInfo.TrackExtData[0], "Track one / notes");

    // Blanked and read again, so that the texts shown next come from the database and not from
    // memory.
    cddb().CDInfo = TCDInfo{};
    ASSERT_TRUE(cddb().SelectDrive("/dev/sr1"));
    ASSERT_GE(cddb().ReadLocal(), 0);
    form()->show();
    EXPECT_EQ(form()->Memo1->Lines(), (std::vector<std::string>{"Live/1999", "Remastered\tagain"}));
    EXPECT_EQ(form()->Edit1->Text(), "Artist");
}

TEST_F(SubmissionDialog, SubmitPostsTheEntryWithTheUsersAddress)
{
    Answer("submit", 200, "200 OK, submission has been sent.\r\n");
    PrepareTenTracks();
    Expect("CD Information Successfully Submitted to freedb Servers");
    WhenShown(form(), [] { form()->Button1->Click(); });
    EXPECT_EQ(Bounded([] { return form()->ShowModal(); }), mrOK);
    // The successful submission closed the dialog, so it is shown again for the two attempts that
    // fail.
    form()->show();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& raw = requests[0].Raw;
    EXPECT_EQ(requests[0].RequestLine, "POST /~cddb/submit.cgi HTTP/1.0");
    // The line ends on both sides make sure that a whole header line matches and not a part of a
    // longer one.
    for (const char* header : {"\r\nCategory: jazz\r\n", "\r\nUser-Email: u@h\r\n", "\r\nSubmit-Mode: submit\r\n",
                               "\r\nX-Cddbd-Note: Submitted using Quorvel Audio Player v1.3\r\n"})
        EXPECT_NE(raw.find(header), std::string::npos) << header;
    EXPECT_NE(requests[0].Body.find("DTITLE=Artist / Title"), std::string::npos);
    EXPECT_NE(requests[0].Body.find("TTITLE9=T10"), std::string::npos);

    // The HTTP status is 200 and the refusal is in the body, so the dialog has to look at the
    // reply's own code. It stays open to allow another try.
    Answer("submit", 200, "501 Invalid header information.\r\n");
    Expect("Submittion Failed due to an Internal Error");
    form()->Button1->Click();
    EXPECT_TRUE(form()->Visible());

    // Cleared in the component, where the submission takes the address from.
    cddb().EmailUser.clear();
    Expect("Submittion needs your e-mail address: type it under \"freedb options\" in \"Retrieve CD Information\"");
    form()->Button1->Click();
    // The accepted and the refused submission make two; the third click ends at the message.
    EXPECT_EQ(server.Requests().size(), 2u);  // nothing sent without an address
}
