#pragma once
// A small HTTP server on 127.0.0.1 (a free port) for the tests: one connection at a time,
// requests read up to a size limit and a time limit, each answered by the test's handler.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TLoopbackRequest {
    std::string Raw;          // request line, headers and body as received
    std::string RequestLine;  // without CR LF
    std::string Body;
};

class TLoopbackServer {
public:
    // The bytes to send back for a request; nullopt holds the connection open unanswered.
    using THandler = std::function<std::optional<std::string>(const TLoopbackRequest&)>;

    explicit TLoopbackServer(THandler handler);
    ~TLoopbackServer();

    // "127.0.0.1:port"
    std::string Address() const;
    std::vector<TLoopbackRequest> Requests() const;

    // An HTTP/1.0 answer with the status and body.
    static std::string Reply(int status, const std::string& body);

private:
    void Serve();
    void Answer(int connection);

    THandler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<TLoopbackRequest> requests_;
    std::thread thread_;
};
