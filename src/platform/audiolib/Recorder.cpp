/*
 * Passes sound from the mixing thread to a record callback on another thread, through a buffer
 * guarded by mutex_. Feed pushes frames to the data tap and, while recording, appends them to
 * pending_; Run takes the whole buffer at once and calls back without holding the lock. Free must
 * come between two successful calls of Start, since a thread that has ended still counts as
 * joinable until it is joined.
 */
#include "platform/audiolib/Recorder.h"

#include <pthread.h>

namespace audiolib {

namespace {
constexpr std::size_t MaxPendingFrames = 44100;  // one second; older frames are dropped
}

bool TRecorder::SetInput(int index, DWORD setting)
{
    if (index != 0)
        return false;
    if (setting & BASS_INPUT_ON)
        inputOn_ = true;
    else if (setting & BASS_INPUT_OFF)
        inputOn_ = false;
    return true;
}

bool TRecorder::Start(RECORDPROC* proc, DWORD user)
{
    if (thread_.joinable() || !proc)
        return false;
    proc_ = proc;
    user_ = user;
    stopping_ = false;
    recording_ = true;
    thread_ = std::thread(&TRecorder::Run, this);
    return true;
}

void TRecorder::Free()
{
    recording_ = false;
    {
        // Set under the mutex so that Run cannot miss it between testing the condition and falling
        // asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    pending_.clear();
}

void TRecorder::Feed(const std::int16_t* frames, std::size_t count)
{
    quiet_ = false;
    if (!inputOn_ || !frames) {
        tap_.PushSilence(count);
        return;
    }
    tap_.Push(frames, count);
    if (!Recording())
        return;
    std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), frames, frames + count * 2);
    // Sizes count samples, two to a frame: at 90000 samples the oldest 1800 go and 88200 stay.
    if (pending_.size() > MaxPendingFrames * 2)
        pending_.erase(pending_.begin(), pending_.end() - MaxPendingFrames * 2);
    wake_.notify_one();
}

void TRecorder::Quiet()
{
    if (!quiet_)
        tap_.Clear();
    quiet_ = true;
}

void TRecorder::Run()
{
    pthread_setname_np(pthread_self(), "quorvel-record");
    std::vector<std::int16_t> block;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            if (stopping_)
                return;
            block.swap(pending_);
            pending_.clear();
        }
        // The length goes out in bytes: 1000 frames are 2000 samples, so 4000 bytes.
        if (!block.empty() && !proc_(block.data(), static_cast<DWORD>(block.size() * 2), user_))
            return;
    }
}

}  // namespace audiolib
