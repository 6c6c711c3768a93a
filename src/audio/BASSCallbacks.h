#pragma once
// The sound processing attached to the playing song's channel: the equalizer, the automatic
// volume and the DSP plug-in bridge run on the library's mixing thread (the bridge hands the
// plug-in's call to a DSP thread), on blocks of 16-bit interleaved stereo frames at 44100 Hz;
// the record callback keeps the recording running.
// What a callback reads is guarded by the filter bank's lock or the bridge's, atomic, or written
// only while the callback is detached (attaching and removing go through the library's lock, and
// a removal waits for a running callback).
#include "platform/FaultGuard.h"
#include "platform/audiolib/bass.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

// Twice 205 ms of 44100 Hz 16-bit stereo sound.
inline constexpr std::size_t DSPWorkBufferSize = 72324;
// The plug-in bridge's work buffer and the DSP thread that runs the module on it, from the
// back-end's initialisation to its shut-down; a call still running then is left to its thread.
void AllocateDSPWorkBuffer();
void FreeDSPWorkBuffer();

struct TAutoVolumeState {
    double AutoGain = 1.0;
    std::int32_t AutoWindow = 0;
    std::int32_t AutoCount = 0;
    std::int32_t AutoPeak = 0;
    std::int32_t AutoQuiet = 0;
};
inline constexpr double AutoVolumeMaxGain = 10.0;  // +20 dB
// Runs the automatic volume over COUNT 16-bit samples in place.
void AutoVolumeProcess(TAutoVolumeState& State, std::int16_t* Samples, std::size_t Count);
// The state of the attached callback; read it only while the callback is detached.
extern TAutoVolumeState AutoVolumeState;

// The library's handles of the last attachments.
extern HDSP EQDSPHandle;
extern HDSP AutoVolumeDSPHandle;
extern HDSP DSPPluginDSPHandle;

void EQStereoDSPProc(HDSP Handle, DWORD Channel, void* Buffer, DWORD Length, DWORD User);
void EQMonoDSPProc(HDSP Handle, DWORD Channel, void* Buffer, DWORD Length, DWORD User);
void AutoVolumeDSPProc(HDSP Handle, DWORD Channel, void* Buffer, DWORD Length, DWORD User);
void DSPPluginDSPProc(HDSP Handle, DWORD Channel, void* Buffer, DWORD Length, DWORD User);
BOOL BassRecordProc(void* Buffer, DWORD Length, DWORD User);

// Attach to and detach from the song's channel; nothing for a CD track or no song.
void BassInstallEQ();
void BassRemoveEQ();
void BassInstallAutoVolume();
void BassRemoveAutoVolume();
void BassInstallDSPPlugin();
void BassRemoveDSPPlugin();

struct DSPPluginModule;
// The bridge runs each ModifySamples call on a DSP thread of its own and waits at most
// DSPCallWait for it; a block whose call has not returned by then passes unprocessed, and so do
// the blocks after it until the call returns. A call that has not returned after DSPCallLimit
// gets its module withdrawn.
inline constexpr auto DSPCallWait = std::chrono::milliseconds(200);
inline constexpr auto DSPCallLimit = PluginCallLimit;
// Sets CurrentDSPModule, the module the plug-in bridge runs; once it returns, no call of the
// previous module runs or starts, except one that has not returned within DSPCallWait: its
// thread is left inside it. Returns the module of a call so left since the last change (here,
// by a withdrawal or by the shut-down), which must then never be quit nor its library freed;
// else null.
DSPPluginModule* SetCurrentDSPModule(DSPPluginModule* Module);
// Why the bridge withdrew a module.
enum TDSPWithdrawal { dwFaulted, dwUnresponsive };
// Called on the mixing thread when the bridge withdrew the module (CurrentDSPModule is null):
// it faulted on PluginFaultLimit calls in a row, or a call has not returned for DSPCallLimit.
extern void (*DSPModuleWithdrawn)(DSPPluginModule* Module, TDSPWithdrawal Reason);
