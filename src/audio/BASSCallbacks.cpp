#include "audio/BASSCallbacks.h"

#include "audio/BASSApi.h"
#include "audio/EQFilters.h"
#include "platform/Conversions.h"
#include "platform/FaultGuard.h"
#include "platform/audiolib/DSPChain.h"
#include "plugins/WinAmpDSPPlugin_API.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

TAutoVolumeState AutoVolumeState;
HDSP EQDSPHandle = 0;
HDSP AutoVolumeDSPHandle = 0;
HDSP DSPPluginDSPHandle = 0;
void (*DSPModuleWithdrawn)(DSPPluginModule* Module) = nullptr;

namespace {

constexpr DWORD FrameBytes = 4;  // a 16-bit stereo frame
constexpr int BlockBits = 16;
constexpr int BlockChannels = 2;

std::unique_ptr<unsigned char[]> DSPWorkBuffer;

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

// Held by the bridge while it runs a module, and by whoever changes the module.
std::mutex DSPBridgeMutex;
int DSPFaultsInRow = 0;  // guarded by DSPBridgeMutex

struct TModifySamplesCall {
    DSPPluginModule* Module;
    std::int32_t Frames;
    std::int32_t Returned;
};

void CallModifySamples(void* Context)
{
    auto& call = *static_cast<TModifySamplesCall*>(Context);
    try {
        call.Returned = call.Module->ModifySamples(call.Module, DSPWorkBuffer.get(), call.Frames, BlockBits,
                                                   BlockChannels, OutputSamplingRate);
    } catch (...) {
        call.Returned = call.Frames;
    }
}

// Hands BYTES bytes of whole frames to the module through the work buffer, which has room for
// twice as many frames. The frames the module returns replace the block; past them it is silent.
// False when the module faulted; the block is then left as it was.
bool RunDSPModule(DSPPluginModule* Module, unsigned char* Block, DWORD Bytes)
{
    TModifySamplesCall call{Module, static_cast<std::int32_t>(Bytes / FrameBytes), 0};
    std::memcpy(DSPWorkBuffer.get(), Block, Bytes);
    if (!RunGuarded(CallModifySamples, &call))
        return false;
    const DWORD kept = static_cast<DWORD>(std::clamp(call.Returned, 0, call.Frames)) * FrameBytes;
    std::memcpy(Block, DSPWorkBuffer.get(), kept);
    std::memset(Block + kept, 0, Bytes - kept);
    return true;
}

// After a run of faults the module is withdrawn: the bridge no longer calls it.
void CountDSPFault(DSPPluginModule* Module, bool Faulted)
{
    DSPFaultsInRow = Faulted ? DSPFaultsInRow + 1 : 0;
    if (DSPFaultsInRow < PluginFaultLimit)
        return;
    DSPFaultsInRow = 0;
    CurrentDSPModule.store(nullptr, std::memory_order_release);
    if (DSPModuleWithdrawn)
        DSPModuleWithdrawn(Module);
}

}  // namespace

void AllocateDSPWorkBuffer()
{
    if (!DSPWorkBuffer)
        DSPWorkBuffer = std::make_unique<unsigned char[]>(DSPWorkBufferSize);
}

void FreeDSPWorkBuffer() { DSPWorkBuffer.reset(); }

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
    // Pieces of at most half the work buffer, so a module may return twice the frames.
    constexpr DWORD piece = DSPWorkBufferSize / 2 / FrameBytes * FrameBytes;
    auto* block = static_cast<unsigned char*>(Buffer);
    for (DWORD offset = 0; Length - offset >= FrameBytes;) {
        DSPPluginModule* module = CurrentDSPModule.load(std::memory_order_acquire);
        if (!module || !module->ModifySamples || !DSPWorkBuffer)
            return;
        const DWORD bytes = std::min(piece, (Length - offset) / FrameBytes * FrameBytes);
        CountDSPFault(module, !RunDSPModule(module, block + offset, bytes));
        offset += bytes;
    }
}

void SetCurrentDSPModule(DSPPluginModule* Module)
{
    std::lock_guard lock(DSPBridgeMutex);
    DSPFaultsInRow = 0;
    CurrentDSPModule.store(Module, std::memory_order_release);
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
