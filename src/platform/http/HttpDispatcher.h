#pragma once
// Where the HTTP client's events run: work posted from its worker thread is run on the thread
// that waits in RunUntil (the GUI thread in the program, which maps this onto its event loop).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class THttpDispatcher {
public:
    virtual ~THttpDispatcher() = default;
    // Any thread: queue work for the dispatching thread.
    virtual void Post(std::function<void()> work) = 0;
    // The dispatching thread: run queued work (and, in a GUI, window events) until done().
    virtual void RunUntil(const std::function<bool()>& done) = 0;
};

// A plain queue, for programs and tests without an event loop of their own.
class TQueueDispatcher : public THttpDispatcher {
public:
    void Post(std::function<void()> work) override;
    void RunUntil(const std::function<bool()>& done) override;

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

// The dispatcher HTTP clients use: the one installed, else a process-wide queue.
THttpDispatcher& HttpDispatcher();
void SetHttpDispatcher(THttpDispatcher* dispatcher);
