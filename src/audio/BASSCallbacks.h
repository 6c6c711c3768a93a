#pragma once
// The sound processing attached to the playing song's channel: the equalizer, the automatic
// volume and the DSP plug-in bridge run on the library's mixing thread, on blocks of 16-bit
// interleaved stereo frames at 44100 Hz; the record callback keeps the recording running.
// What a callback reads is guarded by the filter bank's lock or the bridge's, atomic, or written
// only while the callback is detached (attaching and removing go through the library's lock, and
// a removal waits for a running callback).
#include "platform/audiolib/bass.h"

#include <cstddef>
#include <cstdint>

// Twice 205 ms of 44100 Hz 16-bit stereo sound.
inline constexpr std::size_t DSPWorkBufferSize = 72324;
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
// Sets CurrentDSPModule, the module the plug-in bridge runs; once it returns, no call of the
// previous module runs or starts.
void SetCurrentDSPModule(DSPPluginModule* Module);
// Called on the mixing thread when the bridge withdrew the module (CurrentDSPModule is null)
// because it faulted on PluginFaultLimit calls in a row.
extern void (*DSPModuleWithdrawn)(DSPPluginModule* Module);
