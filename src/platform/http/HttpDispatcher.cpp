/*
 * Runs posted work in posting order on the thread inside RunUntil. The condition is tested only
 * between items, so it has to become true through posted work.
 */
#include "platform/http/HttpDispatcher.h"

namespace {
THttpDispatcher* installedDispatcher = nullptr;
}

void TQueueDispatcher::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    ready_.notify_one();
}

void TQueueDispatcher::RunUntil(const std::function<bool()>& done)
{
    while (!done()) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !queue_.empty(); });
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // The mutex is free here, so the work may call Post itself.
        work();
    }
}

THttpDispatcher& HttpDispatcher()
{
    static TQueueDispatcher queue;
    return installedDispatcher ? *installedDispatcher : queue;
}

void SetHttpDispatcher(THttpDispatcher* dispatcher)
{
    installedDispatcher = dispatcher;
}
