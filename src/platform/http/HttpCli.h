#pragma once
// An HTTP/1.0 client over libcurl for plain http URLs. A request runs on a worker thread; its
// end is raised through a dispatcher on the caller's thread, so the windows keep running.
// Replies with a status of 400 or above, over the body cap or past a timeout are failures.
#include "platform/http/HttpDispatcher.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

enum class THttpMethod { Get, Post };

struct THttpTransfer;

struct THttpReply {
    bool Ok = false;
    long StatusCode = 0;  // 0 when no answer arrived
    std::string Error;
};

class THttpCli {
public:
    // Without a dispatcher the client uses HttpDispatcher() at each request.
    explicit THttpCli(THttpDispatcher* dispatcher = nullptr);
    // Aborts a running request and waits for the workers.
    ~THttpCli();
    THttpCli(const THttpCli&) = delete;
    THttpCli& operator=(const THttpCli&) = delete;

    std::string URL;
    std::string SendStream;  // the body of a POST
    std::string RcvdStream;  // the body of the last reply
    long ConnectTimeoutMs = 10000;
    long TimeoutMs = 30000;
    std::size_t MaxBodySize = 1 << 20;

    // Called on the caller's thread for each header line the client adds (a POST's
    // "Content-Length: n"); the hook may change it, and text it appends after CR LF becomes
    // further header lines. A line holding another CR or LF refuses the request.
    std::function<void(std::string& line)> OnCommand;
    // Raised through the dispatcher when a request started with Start has ended.
    std::function<void(const THttpReply& reply)> OnRequestDone;

    // Starts a request; false (and Reply().Error) when it is refused before sending.
    bool Start(THttpMethod method);
    // Start, then run the dispatcher until the request ends; true when it succeeded.
    bool Get();
    bool Post();
    // Ends a running request at once as a failure; its worker stops on its own.
    void Abort();

    bool Busy() const { return busy_; }
    const THttpReply& Reply() const { return reply_; }

private:
    struct TWorker {
        std::shared_ptr<THttpTransfer> Transfer;
        std::thread Thread;
    };

    void Finish(THttpTransfer& transfer);
    void End(THttpReply reply);
    bool Run(THttpMethod method);
    THttpDispatcher& Dispatcher() const;

    THttpDispatcher* dispatcher_;
    std::shared_ptr<THttpCli*> self_;
    std::shared_ptr<THttpTransfer> transfer_;  // the running request
    std::vector<TWorker> workers_;             // joined when their requests have ended
    bool busy_ = false;
    THttpReply reply_;
};
