/*
 * Drives THttpCli against a loopback server whose handler scripts each answer, and checks both the
 * client's outcome and the bytes the server recorded. Start returns while the request is still
 * running and its end comes through OnRequestDone, whereas Get and Post return the outcome
 * themselves. The tests that need a request in flight hold the connection open and wait until the
 * server has recorded the request before they abort it or destroy the client. Elapsed time is
 * bounded with a steady clock, so an end that comes only after a long wait fails the test.
 */
#include "platform/http/HttpCli.h"

#include "LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// The lambda captures by copy because the server calls it long after this function has returned
// and its arguments are gone.
TLoopbackServer::THandler Answer(int status, const std::string& body)
{
    return [=](const TLoopbackRequest&) { return TLoopbackServer::Reply(status, body); };
}

}  // namespace

TEST(HttpCli, GetRunsOnAWorkerAndRaisesItsEndOnTheCallersThread)
{
    TLoopbackServer server(Answer(200, "210 OK\r\n.\r\n"));
    TQueueDispatcher dispatcher;
    THttpCli client(&dispatcher);
    client.URL = "http://" + server.Address() + "/~cddb/cddb.cgi?cmd=sites";
    std::thread::id doneOn;
    int done = 0;
    client.OnRequestDone = [&](const THttpReply& reply) {
        doneOn = std::this_thread::get_id();
        ++done;
        EXPECT_TRUE(reply.Ok);
    };
    ASSERT_TRUE(client.Start(THttpMethod::Get));
    EXPECT_TRUE(client.Busy());
    EXPECT_EQ(done, 0);  // nothing happens until the caller's thread dispatches
    // The end is delivered by work run here, on the test's own thread, which is why doneOn must
    // match it although the request ran on a worker.
    dispatcher.RunUntil([&] { return !client.Busy(); });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    EXPECT_EQ(client.RcvdStream, "210 OK\r\n.\r\n");
    EXPECT_EQ(client.Reply().StatusCode, 200);
    ASSERT_EQ(server.Requests().size(), 1u);
    // The request line carries only path and query; the scheme and host part of the URL are left
    // out.
    EXPECT_EQ(server.Requests()[0].RequestLine, "GET /~cddb/cddb.cgi?cmd=sites HTTP/1.0");
}

TEST(HttpCli, FailuresAreReportedNotRaised)
{
    // 3 << 20 is 3,145,728 bytes. The case works only while the default MaxBodySize stays below
    // that.
    const std::string big(3 << 20, 'x');
    struct Case {
        const char* name;
        TLoopbackServer::THandler handler;
    } cases[] = {
        {"status 500", Answer(500, "oops")},
        {"status 404", Answer(404, "")},
        {"body over the cap", Answer(200, big)},
        {"no answer", [](const TLoopbackRequest&) { return std::nullopt; }},
    };
    for (auto& c : cases) {
        TLoopbackServer server(c.handler);
        THttpCli client;
        // This limit ends the "no answer" case, where the server never replies. The 5 seconds
        // allowed below leave ample slack over the 500 ms.
        client.TimeoutMs = 500;
        client.URL = "http://" + server.Address() + "/";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.Get()) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
        EXPECT_FALSE(client.Reply().Error.empty()) << c.name;
        EXPECT_LE(client.RcvdStream.size(), client.MaxBodySize) << c.name;
    }
}

TEST(HttpCli, OnlyPlainHttpUrlsAreRequested)
{
    // The last two URLs have the right scheme but contain a space or a line break, which would
    // split the request line or smuggle in a header line. Each URL must be refused by Start
    // itself, so the client never becomes busy.
    for (const char* url : {"https://127.0.0.1/", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x",
                            "http://127.0.0.1/a b", "http://127.0.0.1/\r\nX: y"}) {
        THttpCli client;
        client.URL = url;
        EXPECT_FALSE(client.Start(THttpMethod::Get)) << url;
        EXPECT_FALSE(client.Busy()) << url;
    }
}

TEST(HttpCli, PostHeaderLinesAddedByTheHookFollowContentLength)
{
    TLoopbackServer server(Answer(200, "200 OK\r\n"));
    THttpCli client;
    client.URL = "http://" + server.Address() + "/submit";
    client.SendStream = "a=b\r\n";
    std::vector<std::string> seen;
    // The hook receives the line by reference and may append further header lines, each introduced
    // by CR LF. It is called once here, with the length of "a=b\r\n": three characters plus two
    // for the line break.
    client.OnCommand = [&](std::string& line) {
        seen.push_back(line);
        line += "\r\nCategory: rock\r\nUser-Email: \r\nX-Note: n";
    };
    ASSERT_TRUE(client.Post());
    EXPECT_EQ(seen, std::vector<std::string>{"Content-Length: 5"});
    const std::string raw = server.Requests().at(0).Raw;
    // The match starts and ends with CR LF, so the four lines must be adjacent and in this order.
    // The hook's "User-Email: " arrives without its trailing space.
    EXPECT_NE(raw.find("\r\nContent-Length: 5\r\nCategory: rock\r\nUser-Email:\r\nX-Note: n\r\n"), std::string::npos) << raw;
    EXPECT_EQ(server.Requests()[0].Body, "a=b\r\n");
    EXPECT_EQ(server.Requests()[0].RequestLine, "POST /submit HTTP/1.0");
}

TEST(HttpCli, AHeaderLineWithALoneLineBreakIsRefused)
{
    TLoopbackServer server(Answer(200, ""));
    // In turn: a bare LF between two headers, a bare CR at the end, and a line that has no colon.
    // Post must fail before anything is sent, hence the empty request list after the loop.
    for (const char* added : {"\r\nX-A: 1\nX-B: 2", "\r\nX-A: 1\r", "\r\nno colon"}) {
        THttpCli client;
        client.URL = "http://" + server.Address() + "/submit";
        client.OnCommand = [&](std::string& line) { line += added; };
        EXPECT_FALSE(client.Post());
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpCli, DestroyingAClientAbortsItsRequest)
{
    TLoopbackServer server([](const TLoopbackRequest&) { return std::nullopt; });
    const auto start = std::chrono::steady_clock::now();
    {
        THttpCli client;
        client.URL = "http://" + server.Address() + "/";
        ASSERT_TRUE(client.Start(THttpMethod::Get));
        // Waiting for the server to record the request makes sure the destructor, run at the end
        // of this block, meets one that is in flight and unanswered.
        while (server.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(HttpCli, AnAbortedRequestEndsAtOnceAndTheNextOneRunsUndisturbed)
{
    std::atomic<int> seen{0};
    TLoopbackServer server([&](const TLoopbackRequest&) -> std::optional<std::string> {
        if (seen++ == 0)
            return std::nullopt;  // the first is held
        return TLoopbackServer::Reply(200, "210 OK\r\n.\r\n");
    });
    TQueueDispatcher dispatcher;
    THttpCli client(&dispatcher);
    client.URL = "http://" + server.Address() + "/held";
    std::vector<bool> ends;
    client.OnRequestDone = [&](const THttpReply& reply) { ends.push_back(reply.Ok); };
    ASSERT_TRUE(client.Start(THttpMethod::Get));
    while (server.Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Abort raises the end itself: the dispatcher is not run between this call and the checks, yet
    // ends already holds its one false.
    client.Abort();
    EXPECT_FALSE(client.Busy());
    EXPECT_FALSE(client.Reply().Ok);
    EXPECT_EQ(ends, std::vector<bool>{false});

    // The held connection is closed, so the server takes the next one.
    client.URL = "http://" + server.Address() + "/next";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(client.Get()) << client.Reply().Error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(client.RcvdStream, "210 OK\r\n.\r\n");
    // Exactly one entry was added. A late result from the aborted request would show up here as an
    // extra one.
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    client.Abort();  // nothing runs: no end is raised
    EXPECT_EQ(ends.size(), 2u);
}
