#pragma once
// Where the mixed sound goes: 44100 Hz 16-bit stereo frames, pulled by the sink's own thread
// (the mixing thread) through the render function. The render function returns false when
// nothing plays; the sink's thread may then sleep until Wake.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace audiolib {

using TRenderFunction = std::function<bool(std::int16_t* frames, std::size_t count)>;

class TOutputSink {
public:
    virtual ~TOutputSink() = default;
    // device -1: the default device, BASS_DEVICE_NOSOUND: an output that discards the sound
    // in real time. False when the device cannot be opened.
    virtual bool Open(int device, TRenderFunction render) = 0;
    // After Close returns, render is not called again. Never called under the layer's lock.
    virtual void Close() = 0;
    // Something may play again: a sleeping thread resumes pulling. Called under the layer's
    // lock, so it takes no lock that is held while render runs.
    virtual void Wake() = 0;
    // Frames handed to the device that have not been heard yet.
    virtual std::size_t LatencyFrames() const = 0;
    virtual std::string Description() const = 0;
    // The output is no sound device of its own (a driver that discards or files the sound).
    virtual bool Emulated() const = 0;
};

// A sink thread's rest: idle after a pass that found nothing to play, unless a Wake came while
// the pass ran. Its lock is never held while render runs.
class TIdleGate {
public:
    // Runs one pass of render and notes whether the thread may rest after it.
    bool Pass(const TRenderFunction& render, std::int16_t* frames, std::size_t count);
    void Wake();
    bool Idle() const;
    // Blocks while idle; false once released.
    bool WaitWhileIdle();
    // Ends every wait, now and later, until Reset.
    void Release();
    void Reset();

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t wakes_ = 0;
    bool idle_ = false;
    bool released_ = false;
};

// The sink the next BASS_Init opens; null (the default) opens the SDL device.
void InstallOutputSink(std::shared_ptr<TOutputSink> sink);
std::shared_ptr<TOutputSink> InstalledOutputSink();

std::shared_ptr<TOutputSink> MakeSdlSink();

}  // namespace audiolib
