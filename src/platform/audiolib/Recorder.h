#pragma once
// The recording channel. No capture device is opened: its one input, "CD Audio", carries the
// CD channel's sound, which the mixer feeds in. A thread of its own hands the recorded frames
// to the record callback; it sleeps while no CD sound arrives.
#include "platform/audiolib/DataTap.h"
#include "platform/audiolib/bass.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace audiolib {

class TRecorder {
public:
    ~TRecorder() { Free(); }
    const char* InputName(int index) const { return index == 0 ? "CD Audio" : nullptr; }
    bool SetInput(int index, DWORD setting);
    bool InputOn() const { return inputOn_; }
    bool Start(RECORDPROC* proc, DWORD user);
    bool Recording() const { return recording_; }
    // Stops the thread; returns when the callback is no longer running. Not under the layer's
    // lock, since the callback may call the library.
    void Free();

    // Mixing thread, under the layer's lock: the CD channel's frames, or silence (null).
    void Feed(const std::int16_t* frames, std::size_t count);
    // Mixing thread, under the layer's lock: nothing plays, so the input is silent.
    void Quiet();
    const TDataTap& Tap() const { return tap_; }

private:
    void Run();

    bool inputOn_ = false;
    bool quiet_ = false;
    TDataTap tap_;
    RECORDPROC* proc_ = nullptr;
    DWORD user_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::int16_t> pending_;
    bool stopping_ = false;
    std::atomic<bool> recording_ {false};
    std::thread thread_;
};

}  // namespace audiolib
