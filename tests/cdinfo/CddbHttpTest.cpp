/*
 * Runs TCddb's HTTP query, read, sites and submit requests against a loopback server and checks
 * what each leaves behind. A test stores one canned reply, calls a request, then compares the
 * return value, State, the parsed fields, the status texts and the request the server recorded.
 * That reply answers all requests until it is replaced, so a query followed by a read needs a new
 * one in between. Tests that loop over cases call SetUp again for a fresh TCddb, while the server
 * and its list of requests live through the whole test.
 */
#include "CddbFixture.h"
#include "LoopbackServer.h"

#include <chrono>
#include <mutex>

namespace {

// The numbers describe the fake disc: two tracks at frames 150 and 14280, 360 seconds long. At 75
// frames a second the tracks start at 2 s and 190 s, whose digits add up to 2 + 1 + 9 + 0 = 12, or
// 0c; 360 - 2 = 358 is 0166, and 02 is the track count. The address u@h goes out as u+h.
const std::string QueryPath = "/~cddb/cddb.cgi?cmd=cddb+query+0c016602+2+150+14280+360&hello=u+h+mirtek+1.3&proto=5";

// A complete read reply. Other tests cut it by position, so it has to end in the three bytes of
// the closing ".\r\n" and hold TTITLE1 after a whole TTITLE0 line.
const std::string Entry =
    "210 rock 0c016602 CD database entry follows (until terminating `.')\r\n"
    "# xmcd\r\n# Track frame offsets:\r\n#\t150\r\n#\t14280\r\n# Disc length: 360 seconds\r\n# Revision: 3\r\n"
    "DISCID=0c016602\r\nDTITLE=The Artist / The Title\r\nDYEAR=1999\r\nTTITLE0=One\r\nTTITLE1=Two\r\n"
    "EXTD=\r\nEXTT0=\r\nEXTT1=\r\nPLAYORDER=\r\n.\r\n";

}  // namespace

class CddbHttp : public CddbFixture {
protected:
    // Safe to call repeatedly within a test: it replaces the TCddb, and with it callbacks such as
    // OnDataExchange, and empties status. It leaves matchLists, chosen, reply and the files in the
    // folder as they were.
    void SetUp() override
    {
        // Has to come first, as it creates the object that the settings below are written to.
        CddbFixture::SetUp();
        cddb->ServerType = TServerType::HTTP;
        cddb->ServerAddr = server.Address();
        cddb->ClientName = "mirtek";
        cddb->ClientVersion = "1.3";
        cddb->EmailUser = "u@h";
        // Bounds the wait for a server that stays silent, which the time limit in
        // HostileServersNeitherHangNorWrite relies on.
        cddb->HttpClient.TimeoutMs = 1000;
        // Keeps a copy of each list offered and answers with the preset index, so a test can check
        // both how often a choice was asked for and what was on offer.
        cddb->OnMatch = [this](TCddb&, const TMatchArray& list, std::int32_t& rightOne) {
            matchLists.push_back(list);
            rightOne = chosen;
        };
    }

    // Sets the reply for the requests that follow, wrapped with the given HTTP status. With silent
    // set, the body is ignored and the server gets no reply to send.
    void Answer(int status, const std::string& body, bool silent = false)
    {
        std::lock_guard lock(mutex);
        reply = silent ? std::nullopt : std::optional(TLoopbackServer::Reply(status, body));
    }

    // The mutex guards reply, which the test writes and the server's handler reads. Both are
    // declared before the server, so they are destroyed after it and the handler can't outlive
    // them.
    std::mutex mutex;
    std::optional<std::string> reply;
    TLoopbackServer server{[this](const TLoopbackRequest&) {
        std::lock_guard lock(mutex);
        return reply;
    }};
    std::vector<TMatchArray> matchLists;
    // The index of the match to pick; -1 picks none.
    std::int32_t chosen = 0;
};

// Each kind of status code a query can meet, with the state it leads to: 3 for an exact match, 4
// for a list, 5 for no usable match and -1 for a server error.
TEST_F(CddbHttp, QueryRequestAndItsReplies)
{
    std::string lines211 = "211 Found inexact matches, list follows (until terminating `.')\r\n";
    // Longer than the highest slot checked: entry 99 has the identifier 0c016600 + 63
    // (hexadecimal) = 0c016663.
    for (int i = 0; i < 120; ++i)
        lines211 += "rock " + DiscIdText(0x0c016600 + i) + " Match " + std::to_string(i) + "\r\n";
    lines211 += ".\r\n";
    const struct {
        std::string body;
        std::int32_t state;
        // The two ways to a match leave different text: a 200 reply gives "rock" and the
        // identifier in capitals, a list gives "rock " with its trailing blank and the identifier
        // as the server wrote it. From a list, the disc takes the chosen match's identifier, so
        // 0c016600 replaces its own in the 211 case.
        std::string match0, match99, category, discId, status;
        // How often OnMatch is called. A 202 reply still calls it once, while the error codes
        // don't.
        std::size_t onMatch;
    } cases[] = {
        {"200 rock 0c016602 A / B\r\n", 3, "rock 0c016602 A / B", "", "rock", "0C016602", "Found exact match", 1},
        {"210 Found exact matches, list follows\r\nrock 0c016602 A / B\r\n.\r\n", 4, "rock 0c016602 A / B", "",
         "rock ", "0c016602", "Received matches", 1},
        {lines211, 4, "rock 0c016600 Match 0", "rock 0c016663 Match 99", "rock ", "0c016600", "Found inexact matches", 1},
        {"202 No match for disc ID 0c016602.\r\n", 5, "", "", "", "0c016602", "No match found", 1},
        {"403 Database entry is corrupt.\r\n", 5, "", "", "", "0c016602", "Database entry is corrupt", 0},
        {"409 No handshake.\r\n", 5, "", "", "", "0c016602", "No handshake", 0},
        {"530 Server error, server timeout.\r\n", -1, "", "", "", "0c016602", "Server error, server timeout", 0},
        {"230 Goodbye.\r\n", -1, "", "", "", "0c016602", "Command OK, connection will close", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        Answer(200, c.body);
        const std::string url = "http://" + server.Address() + QueryPath;
        std::vector<std::string> exchanged;
        cddb->OnDataExchange = [&](TCddb&, const std::string& text) { exchanged.push_back(text); };
        // The result is 0 even for a 530 reply: it tells that a CDDB reply arrived, and State
        // tells what the reply said.
        ASSERT_EQ(cddb->HttpQuery(), 0) << c.body;
        EXPECT_EQ(server.Requests().back().RequestLine, "GET " + QueryPath + " HTTP/1.0");
        EXPECT_EQ(exchanged.at(0), url + "\r\n");
        // One text for the address requested, then one for each line of the reply.
        EXPECT_EQ(exchanged.size(), 1 + StreamToLines(c.body).size());
        EXPECT_EQ(cddb->State, c.state) << c.body;
        EXPECT_EQ(cddb->Matches[0], c.match0) << c.body;
        EXPECT_EQ(cddb->Matches[99], c.match99) << c.body;
        EXPECT_EQ(cddb->CDInfo.Category, c.category) << c.body;
        EXPECT_EQ(cddb->CDInfo.DiscID, c.discId) << c.body;
        EXPECT_TRUE(Reported(c.status)) << c.body;
        EXPECT_EQ(matchLists.size(), c.onMatch) << c.body;
        // SetUp doesn't empty this list, and the count above is per case.
        matchLists.clear();
        status.clear();
    }
}

// Declining all matches must count as no match, even though the list itself was good.
TEST_F(CddbHttp, AMatchListWithNoChoiceEndsAsNoMatch)
{
    chosen = -1;
    Answer(200, "210 Found exact matches\r\nrock 0c016602 A / B\r\njazz 0c016602 C / D\r\n.\r\n");
    ASSERT_EQ(cddb->HttpQuery(), 0);
    EXPECT_EQ(cddb->State, 5);
    EXPECT_EQ(matchLists.at(0)[1], "jazz 0c016602 C / D");
    EXPECT_EQ(cddb->CDInfo.Category, "");
    EXPECT_EQ(cddb->HttpRead(), -1);
    EXPECT_EQ(status.back(), "Can't perform a CDDB READ without a successful CDDB QUERY!");
    // Still just the query: without a category the read is refused before anything is sent.
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Lines that aren't a plain category and an eight-digit identifier are dropped, among them paths,
// a capital in the category, and identifiers of nine (0c0166020) or seven (0c01660) digits. The
// query itself succeeds and ends as no match.
TEST_F(CddbHttp, AQueryWithoutAValidMatchFindsNothing)
{
    const std::string bodies[] = {
        "210 Found exact matches\r\n../../x 0c016602 A\r\nrock ../../../x B\r\nrock 0c016602/.. C\r\n"
        "Rock 0c016602 D\r\nrock 0c0166020 E\r\n<html><body>Oops</body></html>\r\n2x0 odd\r\n\r\n.\r\n",
        "211 Found inexact matches\r\n.\r\n",
        "200 ../x 0c016602 A / B\r\n",
        "200 rock 0c01660 A / B\r\n",
    };
    for (const std::string& body : bodies) {
        SetUp();
        Answer(200, body);
        EXPECT_EQ(cddb->HttpQuery(), 0) << body;
        EXPECT_EQ(cddb->State, 5) << body;
        EXPECT_EQ(status.back(), "No match found") << body;
        // OnMatch is called even when no line survived, with a list whose first slot is empty.
        ASSERT_EQ(matchLists.size(), 1u) << body;
        EXPECT_EQ(matchLists[0][0], "") << body;
        // Nothing the reply named can be read or saved.
        EXPECT_EQ(cddb->HttpRead(), -1);
        // The category is empty here, so misc is the one folder where the disc may be saved.
        cddb->SaveLocal();
        for (const std::string& file : Files())
            EXPECT_TRUE(file == "LocalCDDatabase/LocalCDDB.so" || file == "LocalCDDatabase/misc/0c016602") << file;
        matchLists.clear();
    }
}

TEST_F(CddbHttp, ACompletedRequestWithNothingUsableFails)
{
    // Builds the reply by hand so that a case can choose its own status and headers; the announced
    // length always fits the body.
    const auto raw = [](int status, const std::string& body, const std::string& headers = "") {
        return "HTTP/1.0 " + std::to_string(status) + " Status\r\n" + headers + "Content-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    // A body that would be a match under status 200, so the redirect case fails by its HTTP status
    // alone.
    const std::string exact = "200 rock 0c016602 A / B\r\n";
    // The two bodies with NUL bytes are given their lengths, 7 and 26, because a string built from
    // a plain literal would stop at the first NUL.
    const struct {
        std::string raw;
        const char* what;
    } cases[] = {
        {raw(200, ""), "an empty body"},
        {raw(204, ""), "no content"},
        {raw(302, exact, "Location: /moved\r\n"), "a redirect"},
        {raw(200, "2000000000000 Found exact match\r\nrock 0c016602 A / B\r\n.\r\n"), "a huge code"},
        {raw(200, "2101 Found exact matches\r\nrock 0c016602 A / B\r\n.\r\n"), "a four-digit code"},
        {raw(200, "2x0 odd\r\n"), "an unparsable code"},
        {raw(200, "<!DOCTYPE html>\r\n<html><head><title>500</title></head></html>\r\n"), "a web page"},
        {raw(200, std::string("\0\xff\x80 200", 7)), "binary bytes"},
        {raw(200, std::string("200 rock 0c016602 A\0 / B\r\n", 26)), "a NUL byte in a match"},
    };
    for (const auto& c : cases) {
        SetUp();
        {
            std::lock_guard lock(mutex);
            reply = c.raw;
        }
        // The server's list grows over all cases, so the count is compared with its size before
        // these two requests.
        const std::size_t sent = server.Requests().size();
        EXPECT_EQ(cddb->HttpQuery(), -1) << c.what;
        EXPECT_EQ(cddb->HttpSites(), -1) << c.what;
        EXPECT_EQ(status.back(), "CDDB Component Internal Error: THttpCli.Get failed") << c.what;
        EXPECT_EQ(cddb->State, -1) << c.what;
        EXPECT_EQ(cddb->Matches[0], "") << c.what;
        EXPECT_TRUE(matchLists.empty()) << c.what;
        EXPECT_EQ(server.Requests().size(), sent + 2) << c.what;  // a redirect is not followed
    }
    SetUp();
    // The text reads as a success, but the redirect status decides.
    Answer(302, "200 OK, submission has been sent.\r\n");
    EXPECT_EQ(cddb->HttpSubmit(), -1);
    EXPECT_EQ(status.back(), "CDDB Component Internal Error: THttpCli.Post failed");
}

// A reply without its closing "." line, or a submission reply without a full code, must fail as a
// whole and change none of the earlier results, however the connection's end is signalled.
TEST_F(CddbHttp, RepliesCutBeforeTheirEndFail)
{
    // Ends after the complete TTITLE0 line, so this cut can be told by the absent "." line alone.
    const std::string entryHead = Entry.substr(0, Entry.find("TTITLE1"));
    const struct {
        const char* what;
        std::int32_t (TCddb::*request)();
        std::string body;
    } cases[] = {
        {"a match list cut after a match", &TCddb::HttpQuery,
         "211 Found inexact matches, list follows (until terminating `.')\r\nrock 0c016602 A / B\r\n"},
        {"a match list cut inside a match", &TCddb::HttpQuery, "210 Found exact matches\r\nrock 0c016602 A / B\r\njazz 0c01"},
        {"a match list cut after its status", &TCddb::HttpQuery, "210 Found exact matches, list follows\r\n"},
        {"an entry cut after a line", &TCddb::HttpRead, entryHead},
        {"an entry cut inside a line", &TCddb::HttpRead, entryHead + "TTIT"},
        {"an entry cut before its closing line", &TCddb::HttpRead, Entry.substr(0, Entry.size() - 3)},
        {"a sites list cut", &TCddb::HttpSites,
         "210 OK, site information follows (until terminating `.')\r\n"
         "one.example http 80 /~cddb/cddb.cgi N000.00 W000.00 First server\r\n"},
        {"a submission reply cut inside its code", &TCddb::HttpSubmit, "20"},
        {"an empty submission reply", &TCddb::HttpSubmit, ""},
    };
    // The body as a whole reply, ended only by the closed connection, or shorter than announced.
    const auto sized = [](const std::string& body) { return TLoopbackServer::Reply(200, body); };
    const auto unsized = [](const std::string& body) { return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body; };
    // Announces 40 bytes more than it sends, so the connection closes before the promised length
    // is reached.
    const auto short_ = [](const std::string& body) {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size() + 40) + "\r\n\r\n" + body;
    };
    for (const auto& c : cases) {
        // The unary plus turns each lambda into a plain function pointer; their own types differ
        // and couldn't share one list.
        for (const auto& served : {+sized, +unsized, +short_}) {
            SetUp();
            // Lets HttpRead send its request without a query before it. The values that follow are
            // markers that a failed request must not overwrite.
            cddb->CDInfo.Category = "rock";
            cddb->State = 42;
            cddb->Matches[0] = "kept match";
            cddb->EntryLines[0] = "kept line";
            cddb->Servers[0].Addr = "kept.example";
            const TCDInfo before = cddb->CDInfo;
            {
                std::lock_guard lock(mutex);
                // Set directly, because Answer would wrap the body in a well-formed reply of its
                // own.
                reply = served(c.body);
            }
            // The outer parentheses are needed, since a call binds tighter than the .* operator.
            EXPECT_EQ(((*cddb).*c.request)(), -1) << c.what;
            const bool post = c.request == &TCddb::HttpSubmit;
            ASSERT_FALSE(status.empty());
            EXPECT_EQ(status.back(), post ? "CDDB Component Internal Error: THttpCli.Post failed"
                                          : "CDDB Component Internal Error: THttpCli.Get failed")
                << c.what;
            // HttpSubmit moves State to 14 even when it fails, while the other requests leave the
            // 42.
            EXPECT_EQ(cddb->State, post ? 14 : 42) << c.what;
            EXPECT_EQ(cddb->Matches[0], "kept match") << c.what;
            EXPECT_EQ(cddb->EntryLines[0], "kept line") << c.what;
            EXPECT_EQ(cddb->Servers[0].Addr, "kept.example") << c.what;
            EXPECT_EQ(cddb->CDInfo, before) << c.what;
            EXPECT_TRUE(matchLists.empty()) << c.what;
        }
    }
    // The folder is shared by all cases, so one look at the end covers them.
    EXPECT_EQ(Files(), std::vector<std::string>{"LocalCDDatabase/LocalCDDB.so"});
}

TEST_F(CddbHttp, RefusedAndFailedRequests)
{
    Answer(500, "Internal Server Error");
    EXPECT_EQ(cddb->HttpQuery(), -1);
    EXPECT_EQ(status.back(), "CDDB Component Internal Error: THttpCli.Get failed");
    EXPECT_EQ(cddb->State, -1);

    // With another server type, the three requests each report one refusal and send nothing.
    cddb->ServerType = TServerType::CDDBP;
    const std::size_t sent = server.Requests().size();
    status.clear();
    EXPECT_EQ(cddb->HttpQuery(), -1);
    EXPECT_EQ(cddb->HttpSites(), -1);
    EXPECT_EQ(cddb->HttpSubmit(), -1);
    EXPECT_EQ(status, std::vector<std::string>(3, "Selected server not an HTTP server"));
    EXPECT_EQ(server.Requests().size(), sent);
}

TEST_F(CddbHttp, HostileServersNeitherHangNorWrite)
{
    // Ten mebibytes without a line break or a closing "." line.
    const std::string huge(10 << 20, '#');
    for (const bool silent : {false, true}) {
        SetUp();
        Answer(200, "210 rock 0c016602\r\n" + huge, silent);
        cddb->CDInfo.Category = "rock";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(cddb->HttpRead(), -1);
        EXPECT_EQ(cddb->HttpQuery(), -1);
        // Two requests at a timeout of one second each leave ample room below this limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(cddb->State, -1);
        EXPECT_EQ(cddb->EntryLines[0], "");
        EXPECT_EQ(Files(), std::vector<std::string>{"LocalCDDatabase/LocalCDDB.so"});
    }
}

TEST_F(CddbHttp, ReadingAnEntry)
{
    Answer(200, "200 rock 0c016602 The Artist / The Title\r\n");
    ASSERT_EQ(cddb->HttpQuery(), 0);
    // Replaces the query's reply before the read asks for its own.
    Answer(200, Entry);
    ASSERT_EQ(cddb->HttpRead(), 0);
    // Category and identifier come from the match, hence the capitals in 0C016602; once the entry
    // is read, DiscID has the entry's lower case.
    EXPECT_EQ(server.Requests().back().RequestLine,
              "GET /~cddb/cddb.cgi?cmd=cddb+read+rock+0C016602&hello=u+h+mirtek+1.3&proto=5 HTTP/1.0");
    EXPECT_EQ(cddb->State, 12);
    EXPECT_EQ(cddb->EntryLines[0], "# xmcd");
    EXPECT_EQ(cddb->CDInfo.Artist, "The Artist");
    EXPECT_EQ(cddb->CDInfo.TrackTitles[1], "Two");
    EXPECT_EQ(cddb->CDInfo.Revision, 3);
    EXPECT_EQ(cddb->CDInfo.Category, "rock");
    EXPECT_EQ(cddb->CDInfo.DiscID, "0c016602");
    EXPECT_TRUE(Reported("Entry read"));
}

// A read replaces the disc's information only when the entry is complete, names this disc and is
// accepted; otherwise CDInfo stays equal to its earlier copy.
TEST_F(CddbHttp, AFailedReadLeavesTheInformationAlone)
{
    cddb->CDInfo.Category = "rock";
    cddb->CDInfo.Artist = "Mine";
    const TCDInfo before = cddb->CDInfo;
    for (const char* body : {"401 rock 0c016602 No such CD entry in database.\r\n",
                             "210 rock 0c016602 follows\r\n# xmcd\r\nDISCID=0c016602\r\nDTITLE=Cut / Off\r\n",
                             "402 Server error.\r\n"}) {
        Answer(200, body);
        EXPECT_EQ(cddb->HttpRead(), -1) << body;
        EXPECT_NE(cddb->State, 12) << body;
        EXPECT_EQ(cddb->CDInfo, before) << body;
    }
    // The log isn't emptied between the three replies, so this finds the text of the first one.
    EXPECT_TRUE(Reported("Specified CDDB entry not found"));
    EXPECT_EQ(cddb->State, 13);
    EXPECT_EQ(Files(), std::vector<std::string>{"LocalCDDatabase/LocalCDDB.so"});

    // Whole replies whose entry is empty, of another disc or refused by the library.
    const std::string head = "210 rock 0c016602 follows\r\n# xmcd\r\n";
    // The near miss lists one identifier of another disc and one with a ninth digit, so a match on
    // the first eight characters would wrongly accept it.
    for (const std::string& entry : {std::string(), std::string("DISCID=0c016603\r\nDTITLE=Other / Disc\r\n"),
                                     std::string("DISCID=zz\r\nDTITLE=Bad / Id\r\n"),
                                     std::string("DISCID=0c016603,0c0166021\r\nDTITLE=Near / Miss\r\n"),
                                     std::string("DISCID=0c016602\r\nTTITLE0=No disc title\r\n")}) {
        // Each case has to report the corrupt entry itself, not inherit the text from the one
        // before.
        status.clear();
        Answer(200, head + entry + ".\r\n");
        EXPECT_EQ(cddb->HttpRead(), -1) << entry;
        EXPECT_EQ(cddb->CDInfo, before) << entry;
        EXPECT_TRUE(Reported("The entry is corrupt")) << entry;
    }
    // DISCID may list several identifiers: the second one counts, despite the blank before it and
    // its capital C.
    Answer(200, head + "DISCID=0c016601, 0C016602\r\nDTITLE=Listed / Second\r\n.\r\n");
    EXPECT_EQ(cddb->HttpRead(), 0);
    EXPECT_EQ(cddb->CDInfo.Artist, "Listed");
}

TEST_F(CddbHttp, Sites)
{
    Answer(200,
           "210 OK, site information follows (until terminating `.')\r\n"
           "freedb.freedb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Random freedb server\r\n"
           "us.freedb.org cddbp 8880 - N037.21 W121.55  San Jose, CA USA \r\n"
           "bad.example http eighty /~cddb/cddb.cgi N0 W0 Port is no number\r\n"
           ".\r\n");
    ASSERT_EQ(cddb->HttpSites(), 0);
    EXPECT_EQ(server.Requests().back().RequestLine, "GET /~cddb/cddb.cgi?cmd=sites&hello=u+h+mirtek+1.3&proto=5 HTTP/1.0");
    EXPECT_EQ(cddb->State, 8);
    // The server lines are split at blanks into address, protocol, port, path, latitude and
    // longitude, and the remainder is the description.
    const TServer first = cddb->GetServer(0);
    EXPECT_EQ(first.Addr, "freedb.freedb.org");
    EXPECT_EQ(first.ServerType, TServerType::HTTP);
    EXPECT_EQ(first.Port, 80);
    EXPECT_EQ(first.AdditionalAddr, "/~cddb/cddb.cgi");
    EXPECT_EQ(first.Location.Latitude, "N000.00");
    EXPECT_EQ(first.Location.Longitude, "W000.00");
    EXPECT_EQ(first.Location.Description, "Random freedb server");
    const TServer second = cddb->GetServer(1);
    EXPECT_EQ(second.ServerType, TServerType::CDDBP);
    EXPECT_EQ(second.Port, 8880);
    // The blanks around the description in the reply, two before and one after, are gone.
    EXPECT_EQ(second.Location.Description, "San Jose, CA USA");
    // The line with the port "eighty" is dropped and takes up no slot.
    EXPECT_EQ(cddb->GetServer(2).Addr, "");
    EXPECT_TRUE(Reported("Got sites"));
}

TEST_F(CddbHttp, SubmissionByteForByte)
{
    cddb->SetNoteToUser("Submitted using Quorvel Audio Player v1.3");
    // The trailing blank is what a match list leaves in the category; the header below must go out
    // without it.
    cddb->CDInfo.Category = "rock ";
    // A line of blanks ends the submission, so the title after it must not reach the server.
    const std::vector<std::string> lines = {"# xmcd", "DISCID=0c016602", "DTITLE=A / B", "  ", "TTITLE0=never sent"};
    std::copy(lines.begin(), lines.end(), cddb->EntryLines.begin());
    // The three lines with their line ends make 8 + 17 + 14 = 39 bytes, the length the request has
    // to announce.
    const std::string body = "# xmcd\r\nDISCID=0c016602\r\nDTITLE=A / B\r\n";
    Answer(200, "200 OK, submission has been sent.\r\n");
    std::vector<std::string> exchanged;
    cddb->OnDataExchange = [&](TCddb&, const std::string& text) { exchanged.push_back(text); };
    ASSERT_EQ(cddb->HttpSubmit(), 0);
    // Compared as a whole, so the order of the headers matters too. Submit-Mode is test because
    // this test leaves SubmissionType alone.
    EXPECT_EQ(server.Requests().at(0).Raw,
              "POST /~cddb/submit.cgi HTTP/1.0\r\n"
              "Host: " + server.Address() + "\r\n"
              "Accept: */*\r\n"
              "Content-Length: " + std::to_string(body.size()) + "\r\n"
              "Category: rock\r\n"
              "Discid: 0C016602\r\n"
              "User-Email: u@h\r\n"
              "Submit-Mode: test\r\n"
              "X-Cddbd-Note: Submitted using Quorvel Audio Player v1.3\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\n"
              "\r\n" + body);
    EXPECT_EQ(exchanged.at(0), "http://" + server.Address() + "/~cddb/submit.cgi\r\n");
    EXPECT_EQ(cddb->State, 14);
    EXPECT_EQ(status, (std::vector<std::string>{"Test-submitting CD info", "OK, submission has been sent."}));
}

TEST_F(CddbHttp, SubmissionsTheServerDoesNotAccept)
{
    cddb->SubmissionType = TSubmissionType::SUBMIT;
    Answer(200, "501 Invalid header information.\r\n");
    EXPECT_EQ(cddb->HttpSubmit(), -1);  // a blank first line: an empty body, the headers all the same
    const TLoopbackRequest request = server.Requests().at(0);
    EXPECT_EQ(request.Body, "");
    // An empty category still gets its header, with no blank after the colon.
    EXPECT_NE(request.Raw.find("\r\nContent-Length: 0\r\nCategory:\r\nDiscid: 0C016602\r\n"), std::string::npos);
    EXPECT_NE(request.Raw.find("\r\nSubmit-Mode: submit\r\n"), std::string::npos);
    EXPECT_EQ(status.back(), "Invalid header information.");

    // A line break in the address would start a header of its own, so a CR or LF anywhere in it,
    // even a lone CR at the end, makes the submission fail.
    for (const char* email : {"u@h\r\nX-Evil: 1", "u@h\nX-Evil: 1", "u@h\r"}) {
        cddb->EmailUser = email;
        status.clear();
        EXPECT_EQ(cddb->HttpSubmit(), -1);
        EXPECT_EQ(status, std::vector<std::string>{"CDDB Component Internal Error: THttpCli.Post failed"});
    }
    // Just the first submission arrived; the three with line breaks failed before sending.
    EXPECT_EQ(server.Requests().size(), 1u);
}
