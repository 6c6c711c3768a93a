// A DSP plug-in for the host's tests: three modules that record the host's calls (module 2's
// Init fails), or records that the host must refuse (PROBE_VARIANT). Variant 4's ModifySamples
// never returns; variant 5's always faults.
#include "plugins/WinAmpDSPPlugin_API.h"

#include "ProbeFault.h"
#include "ProbeState.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

TDSPProbeState State;
DSPPluginModule Modules[3];

int IndexOf(DSPPluginModule* module) { return static_cast<int>(module - Modules); }

void Config(DSPPluginModule*) { ++State.Configs; }

std::int32_t Init(DSPPluginModule* module)
{
    ++State.Inits;
    State.ParentAtInit = module->ParentWindow;
    State.InstanceAtInit = module->DllInstance;
    State.LastModule = IndexOf(module);
    return IndexOf(module) == 2 ? 1 : 0;
}

// Halves the sound.
std::int32_t ModifySamples(DSPPluginModule*, void* samples, std::int32_t count, std::int32_t bits, std::int32_t channels,
                           std::int32_t)
{
    State.InModifySamples = true;
    while (State.Hold)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    State.InModifySamples = false;
    if (State.FaultCalls > 0 && State.FaultCalls-- > 0)
        RaiseFault(State.FaultSignal);
    State.Frames += count;
    auto* s = static_cast<std::int16_t*>(samples);
    if (bits == 16)
        for (std::int32_t i = 0; i < count * channels; ++i)
            s[i] = static_cast<std::int16_t>(s[i] / 2);
    return count;
}

void Quit(DSPPluginModule*) { ++State.Quits; }

char Unterminated[MaxProbeText];

DSPPluginModule* GetModule(std::int32_t index)
{
#if PROBE_VARIANT == 1  // never ends
    return &Modules[index % 3];
#elif PROBE_VARIANT == 11  // a module record in unmapped memory
    return index == 0 ? reinterpret_cast<DSPPluginModule*>(4096) : nullptr;
#else
    return index >= 0 && index < 3 ? &Modules[index] : nullptr;
#endif
}

#if PROBE_VARIANT == 10  // a description without a terminator
DSPPluginHeader Header{0x123, Unterminated, GetModule};
#else
DSPPluginHeader Header{0x123, "DSP Probe", GetModule};
#endif

}  // namespace

// One signature for both probes: the fixture calls it through void* (*)().
extern "C" __attribute__((visibility("default"))) void* ProbeState() { return &State; }

#if PROBE_VARIANT != 30  // 30: no export
extern "C" __attribute__((visibility("default"))) DSPPluginHeader* winampDSPGetHeader2()
{
    std::memset(Unterminated, 'A', sizeof Unterminated);
#if PROBE_VARIANT == 4
    State.Hold = true;
#elif PROBE_VARIANT == 5
    State.FaultSignal = SIGSEGV;
    State.FaultCalls = 1 << 30;
#endif
    const char* names[] = {"Half", "Half Again", "Refusing"};
    for (int i = 0; i < 3; ++i)
        Modules[i] = {names[i], nullptr, nullptr, Config, Init, ModifySamples, Quit};
    return &Header;
}
#endif
