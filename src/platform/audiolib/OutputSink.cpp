/*
 * Keeps the sink chosen for the next start and implements the gate that lets a sink's thread rest.
 * Pass decides whether the gate is idle, WaitWhileIdle blocks on that, and Wake or Release ends
 * the wait.
 */
#include "platform/audiolib/OutputSink.h"

#include <mutex>

namespace audiolib {

namespace {
std::mutex InstalledMutex;
std::shared_ptr<TOutputSink> Installed;
}  // namespace

void InstallOutputSink(std::shared_ptr<TOutputSink> sink)
{
    std::lock_guard lock(InstalledMutex);
    Installed = std::move(sink);
}

std::shared_ptr<TOutputSink> InstalledOutputSink()
{
    std::lock_guard lock(InstalledMutex);
    return Installed ? Installed : MakeSdlSink();
}

bool TIdleGate::Pass(const TRenderFunction& render, std::int16_t* frames, std::size_t count)
{
    std::uint64_t seen = 0;
    {
        std::lock_guard lock(mutex_);
        // Taken before render so that a Wake during a silent pass shows: 7 before and 8 after
        // keeps the gate from going idle.
        seen = wakes_;
    }
    const bool playing = render(frames, count);
    std::lock_guard lock(mutex_);
    idle_ = !playing && wakes_ == seen;
    return playing;
}

void TIdleGate::Wake()
{
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
        idle_ = false;
    }
    wake_.notify_all();
}

bool TIdleGate::Idle() const
{
    std::lock_guard lock(mutex_);
    return idle_;
}

bool TIdleGate::WaitWhileIdle()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return released_ || !idle_; });
    return !released_;
}

void TIdleGate::Release()
{
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    wake_.notify_all();
}

void TIdleGate::Reset()
{
    std::lock_guard lock(mutex_);
    // The wake count can stay, since Pass only compares it with its own earlier reading.
    released_ = idle_ = false;
}

}  // namespace audiolib
