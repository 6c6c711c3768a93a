#include "audio/BASSCallbacks.h"

#include "audio/BASSApi.h"
#include "audio/EQFilters.h"
#include "platform/Conversions.h"
#include "platform/FaultGuard.h"
#include "platform/audiolib/DSPChain.h"
#include "plugins/WinAmpDSPPlugin_API.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

TAutoVolumeState AutoVolumeState;
HDSP EQDSPHandle = 0;
HDSP AutoVolumeDSPHandle = 0;
HDSP DSPPluginDSPHandle = 0;
void (*DSPModuleWithdrawn)(DSPPluginModule* Module, TDSPWithdrawal Reason) = nullptr;

namespace {

constexpr DWORD FrameBytes = 4;  // a 16-bit stereo frame
constexpr int BlockBits = 16;
constexpr int BlockChannels = 2;

// The channel an attachment was made on, so that it is removed from there.
struct TAttachment {
    DWORD Channel = 0;
    bool Attached = false;
};
TAttachment EQAttachment, AutoVolumeAttachment, DSPPluginAttachment;

// The song's channel when the library decodes it (streams, WMA streams, modules).
bool DecodedChannel(DWORD& Channel) { return SongFileType != sftCDTrack && SongChannel(Channel); }

void Detach(TAttachment& Attachment, HDSP Handle)
{
    if (Attachment.Attached)
        BASS_ChannelRemoveDSP(Attachment.Channel, Handle);
    Attachment = {};
}

// Attaches PROC to the song's channel, first removing its previous attachment, so that PREPARE
// sets the state it reads while it runs nowhere.
void Attach(TAttachment& Attachment, HDSP& Handle, DSPPROC* Proc, void (*Prepare)() = nullptr)
{
    DWORD channel = 0;
    if (!DecodedChannel(channel))
        return;
    Detach(Attachment, Handle);
    if (Prepare)
        Prepare();
    Handle = BASS_ChannelSetDSP(channel, Proc, 0);
    Attachment = {channel, Handle != 0};
}

void ResetAutoVolume(std::int32_t Window) { AutoVolumeState = {1.0, Window, 0, 0, 0}; }

struct TModifySamplesCall {
    DSPPluginModule* Module;
    unsigned char* Buffer;
    std::int32_t Frames;
    std::int32_t Rate;
};

// Its result is not used.
void CallModifySamples(void* Context)
{
    const auto& call = *static_cast<const TModifySamplesCall*>(Context);
    try {
        call.Module->ModifySamples(call.Module, call.Buffer, call.Frames, BlockBits, BlockChannels, call.Rate);
    } catch (...) {
    }
}

// The DSP thread: runs one ModifySamples call at a time on its own work buffer for the mixing
// thread. The thread and the buffer share one state, so that a thread left inside a call that
// does not return keeps all it touches.
class TDSPWorker {
public:
    TDSPWorker() : state_(std::make_shared<TState>()), thread_([state = state_] { Serve(*state); }) {}
    ~TDSPWorker() { End(); }
    TDSPWorker(const TDSPWorker&) = delete;
    TDSPWorker& operator=(const TDSPWorker&) = delete;

    // Free for the mixing thread while no call runs.
    unsigned char* Buffer() { return state_->Buffer.get(); }
    enum TResult { wrDone, wrFaulted, wrLate };
    // Runs the call on the buffer's first Frames frames and waits at most DSPCallWait for it.
    TResult Run(DSPPluginModule* Module, std::int32_t Frames)
    {
        TState& s = *state_;
        std::unique_lock lock(s.Mutex);
        s.Call = {Module, s.Buffer.get(), Frames, OutputSamplingRate};
        s.Pending = s.Busy = true;
        s.Since = std::chrono::steady_clock::now();
        s.Changed.notify_all();
        if (!s.Changed.wait_for(lock, DSPCallWait, [&] { return !s.Busy; }))
            return wrLate;
        return s.Faulted ? wrFaulted : wrDone;
    }
    bool Busy()
    {
        std::lock_guard lock(state_->Mutex);
        return state_->Busy;
    }
    // Leaves the thread to a call that has not returned for Limit or longer: the call's module,
    // or null when none has.
    DSPPluginModule* LeaveCall(std::chrono::steady_clock::duration Limit)
    {
        std::lock_guard lock(state_->Mutex);
        if (!thread_.joinable() || !state_->Busy || std::chrono::steady_clock::now() - state_->Since < Limit)
            return nullptr;
        state_->Ending = true;
        thread_.detach();
        return state_->Call.Module;
    }
    // Ends the thread, or leaves it to a call still running: the module of that call, or null.
    DSPPluginModule* End()
    {
        if (DSPPluginModule* left = LeaveCall(std::chrono::steady_clock::duration::zero()))
            return left;
        if (!thread_.joinable())
            return nullptr;
        {
            std::lock_guard lock(state_->Mutex);
            state_->Ending = true;
            state_->Changed.notify_all();
        }
        thread_.join();
        return nullptr;
    }

private:
    struct TState {
        std::mutex Mutex;
        std::condition_variable Changed;
        const std::unique_ptr<unsigned char[]> Buffer = std::make_unique<unsigned char[]>(DSPWorkBufferSize);
        TModifySamplesCall Call{};
        bool Pending = false;  // handed, not yet taken
        bool Busy = false;     // handed, not yet returned
        bool Faulted = false;
        bool Ending = false;
        std::chrono::steady_clock::time_point Since;
    };

    static void Serve(TState& s)
    {
        pthread_setname_np(pthread_self(), "quorvel-dsp");
        std::unique_lock lock(s.Mutex);
        for (;;) {
            s.Changed.wait(lock, [&] { return s.Pending || s.Ending; });
            if (s.Ending)
                return;
            s.Pending = false;
            TModifySamplesCall call = s.Call;
            lock.unlock();
            const bool done = RunGuarded(CallModifySamples, &call);
            lock.lock();
            s.Faulted = !done;
            s.Busy = false;
            s.Changed.notify_all();
        }
    }

    std::shared_ptr<TState> state_;
    std::thread thread_;
};

// Held by the bridge while it hands a block to the DSP thread, and by whoever changes the module.
std::mutex DSPBridgeMutex;
// Guarded by DSPBridgeMutex: the DSP thread (while the work buffer is wanted, except after one
// was left inside a call until the next change), the faults in a row, and the module of a call
// left running since the last change.
std::unique_ptr<TDSPWorker> DSPWorker;
bool DSPWorkerWanted = false;
int DSPFaultsInRow = 0;
DSPPluginModule* DSPModuleLeft = nullptr;

// Lets go of the DSP thread once it ended or was left inside a call of LEFT (null: none).
void DropDSPWorker(DSPPluginModule* Left)
{
    DSPWorker.reset();
    if (Left)
        DSPModuleLeft = Left;
}

// The bridge no longer calls the module; the GUI thread is told.
void WithdrawDSPModule(DSPPluginModule* Module, TDSPWithdrawal Reason)
{
    DSPFaultsInRow = 0;
    CurrentDSPModule.store(nullptr, std::memory_order_release);
    if (DSPModuleWithdrawn)
        DSPModuleWithdrawn(Module, Reason);
}

// Hands BYTES bytes of whole frames to the module through the work buffer, which has room for
// twice as many frames, and copies as many bytes back whatever the module returns. A block
// whose call faulted or is late is left as it was.
TDSPWorker::TResult RunDSPModule(DSPPluginModule* Module, unsigned char* Block, DWORD Bytes)
{
    std::memcpy(DSPWorker->Buffer(), Block, Bytes);
    const TDSPWorker::TResult result = DSPWorker->Run(Module, static_cast<std::int32_t>(Bytes / FrameBytes));
    if (result == TDSPWorker::wrDone)
        std::memcpy(Block, DSPWorker->Buffer(), Bytes);
    return result;
}

// After a run of faults the module is withdrawn.
void CountDSPFault(DSPPluginModule* Module, bool Faulted)
{
    DSPFaultsInRow = Faulted ? DSPFaultsInRow + 1 : 0;
    if (DSPFaultsInRow >= PluginFaultLimit)
        WithdrawDSPModule(Module, dwFaulted);
}

}  // namespace

void AllocateDSPWorkBuffer()
{
    std::lock_guard lock(DSPBridgeMutex);
    DSPWorkerWanted = true;
    if (!DSPWorker)
        DSPWorker = std::make_unique<TDSPWorker>();
}

void FreeDSPWorkBuffer()
{
    std::lock_guard lock(DSPBridgeMutex);
    DSPWorkerWanted = false;
    if (DSPWorker)
        DropDSPWorker(DSPWorker->End());
}

void AutoVolumeProcess(TAutoVolumeState& State, std::int16_t* Samples, std::size_t Count)
{
    for (std::size_t i = 0; i < Count; ++i) {
        const int s = Samples[i];
        std::int64_t v = Round(s * State.AutoGain);
        const std::int64_t a = v < 0 ? -v : v;
        if (std::abs(s) < State.AutoQuiet)
            ++State.AutoQuiet;
        else
            State.AutoQuiet = 0;
        if (a < 30000) {
            if (a > State.AutoPeak)
                State.AutoPeak = static_cast<std::int32_t>(a);
            if (++State.AutoCount == State.AutoWindow) {
                if (State.AutoWindow < State.AutoQuiet)
                    State.AutoGain += (1.0 - State.AutoGain) * 0.2;
                else if (State.AutoPeak > 0)
                    State.AutoGain = std::min(State.AutoGain + 600.0 / State.AutoPeak, AutoVolumeMaxGain);
                State.AutoPeak = 0;
                State.AutoCount = 0;
            }
        } else {
            v = std::clamp<std::int64_t>(v, -32768, 32767);
            State.AutoGain -= a * 0.04 / 30000;
            State.AutoPeak = 0;
            State.AutoCount = 0;
        }
        Samples[i] = static_cast<std::int16_t>(v);
    }
}

void EQStereoDSPProc(HDSP, DWORD, void* Buffer, DWORD Length, DWORD)
{
    EQFilterStereoBlock(static_cast<std::int16_t*>(Buffer), Length / FrameBytes);
}

// A mono song reaches the callbacks on both sides: the left side is filtered as the mono
// signal and heard on both.
void EQMonoDSPProc(HDSP, DWORD, void* Buffer, DWORD Length, DWORD)
{
    auto* frames = static_cast<std::int16_t*>(Buffer);
    std::array<std::int16_t, audiolib::DSPBlockFrames> mono;
    for (std::size_t done = 0, count = Length / FrameBytes; done < count;) {
        const std::size_t n = std::min(mono.size(), count - done);
        for (std::size_t i = 0; i < n; ++i)
            mono[i] = frames[(done + i) * 2];
        EQFilterMonoBlock(mono.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            frames[(done + i) * 2] = frames[(done + i) * 2 + 1] = mono[i];
        done += n;
    }
}

void AutoVolumeDSPProc(HDSP, DWORD, void* Buffer, DWORD Length, DWORD)
{
    AutoVolumeProcess(AutoVolumeState, static_cast<std::int16_t*>(Buffer), Length / 2);
}

void DSPPluginDSPProc(HDSP, DWORD, void* Buffer, DWORD Length, DWORD)
{
    std::lock_guard lock(DSPBridgeMutex);
    // Pieces of at most half the work buffer: a module may write twice the frames it is given.
    constexpr DWORD piece = DSPWorkBufferSize / 2 / FrameBytes * FrameBytes;
    auto* block = static_cast<unsigned char*>(Buffer);
    for (DWORD offset = 0; Length - offset >= FrameBytes;) {
        DSPPluginModule* module = CurrentDSPModule.load(std::memory_order_acquire);
        if (!module || !module->ModifySamples || !DSPWorker)
            return;
        // The song goes on without a module whose call has not returned.
        if (DSPPluginModule* left = DSPWorker->LeaveCall(DSPCallLimit)) {
            DropDSPWorker(left);
            WithdrawDSPModule(left, dwUnresponsive);
            return;
        }
        if (DSPWorker->Busy())
            return;
        const DWORD bytes = std::min(piece, (Length - offset) / FrameBytes * FrameBytes);
        const TDSPWorker::TResult result = RunDSPModule(module, block + offset, bytes);
        if (result == TDSPWorker::wrLate)
            return;
        CountDSPFault(module, result == TDSPWorker::wrFaulted);
        offset += bytes;
    }
}

DSPPluginModule* SetCurrentDSPModule(DSPPluginModule* Module)
{
    std::lock_guard lock(DSPBridgeMutex);
    if (DSPWorker)
        if (DSPPluginModule* left = DSPWorker->LeaveCall(std::chrono::steady_clock::duration::zero()))
            DropDSPWorker(left);
    if (Module && DSPWorkerWanted && !DSPWorker)
        DSPWorker = std::make_unique<TDSPWorker>();
    DSPFaultsInRow = 0;
    CurrentDSPModule.store(Module, std::memory_order_release);
    return std::exchange(DSPModuleLeft, nullptr);
}

BOOL BassRecordProc(void*, DWORD, DWORD) { return 1; }

void BassInstallEQ()
{
    Attach(EQAttachment, EQDSPHandle, ChannelCount == 2 ? EQStereoDSPProc : EQMonoDSPProc);
}

void BassRemoveEQ() { Detach(EQAttachment, EQDSPHandle); }

void BassInstallAutoVolume()
{
    if (!AutoVolumeAttachment.Attached)
        ResetAutoVolume(AutoVolumeState.AutoWindow);
    // The window is one second of the blocks' samples over both channels.
    Attach(AutoVolumeAttachment, AutoVolumeDSPHandle, AutoVolumeDSPProc,
           [] { ResetAutoVolume(OutputSamplingRate * BlockChannels); });
}

void BassRemoveAutoVolume() { Detach(AutoVolumeAttachment, AutoVolumeDSPHandle); }

void BassInstallDSPPlugin() { Attach(DSPPluginAttachment, DSPPluginDSPHandle, DSPPluginDSPProc); }

void BassRemoveDSPPlugin() { Detach(DSPPluginAttachment, DSPPluginDSPHandle); }
