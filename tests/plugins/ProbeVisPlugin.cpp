// A visualisation plug-in for the host's tests. PROBE_VARIANT picks a sound plug-in that
// records what the host does, or a record that the host must refuse.
#include "plugins/SoniqueVisPlugin_API.h"

#include "ProbeFault.h"
#include "ProbeState.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

TVisProbeState State;

void Initialize() { ++State.Initialized; }

std::int32_t Render(std::uint32_t* video, std::int32_t width, std::int32_t height, std::int32_t pitch, VisDataBlock* data)
{
    State.InRender = true;
    while (State.Hold)
        std::this_thread::yield();
    State.InRender = false;
    if (State.FaultCalls > 0 && State.FaultCalls-- > 0)
        RaiseFault(State.FaultSignal);
    const int frame = ++State.Renders;
    State.Width = width;
    State.Height = height;
    State.Pitch = pitch;
    std::memcpy(&State.Data, data, sizeof State.Data);
    if (width > 0 && height > 0) {
        State.CornerBeforeRender = video[0];
        video[0] = 0x00112233;
        video[static_cast<std::size_t>(height - 1) * pitch + width - 1] = 0x00445566;
    }
    return frame % 2 ? 1 : 0x101;  // the low byte decides
}

void SaveSettings(const char* file)
{
    State.SavedTo = file;
    std::ofstream(file, std::ios::app) << "[Probe]\r\nSaved=1\r\n";
}

void OpenSettings(const char* file) { State.OpenedFrom = file; }

void Deinit() { ++State.Deinits; }

void Clicked(std::int32_t x, std::int32_t y, std::int32_t buttons)
{
    State.ClickX = x;
    State.ClickY = y;
    State.ClickButtons = buttons;
    ++State.Clicks;
}

char Unterminated[MaxProbeText];

#if PROBE_VARIANT == 0 || PROBE_VARIANT == 4  // sound: waveform and spectrum, clicks; 4: Render never returns
VisPluginInfo Info{1, "Probe", vdWaveform | vdSpectrum, Initialize, Render, SaveSettings, OpenSettings, Deinit, Clicked};
#elif PROBE_VARIANT == 1  // sound: no data, no clicks
VisPluginInfo Info{0, "Plain Probe", 0, Initialize, Render, nullptr, nullptr, nullptr, Clicked};
#elif PROBE_VARIANT == 2  // sound: clears the picture, no Initialize
VisPluginInfo Info{1, "Lazy Probe", vdClearPicture, nullptr, Render, nullptr, nullptr, nullptr, nullptr};
#elif PROBE_VARIANT == 3  // sound: the older record, ending after OpenSettings, followed by other data
struct {
    std::uint32_t Version;
    const char* PluginName;
    std::uint32_t RequiredData;
    void (*Initialize)();
    decltype(VisPluginInfo::Render) Render;
    decltype(VisPluginInfo::SaveSettings) SaveSettings;
    decltype(VisPluginInfo::OpenSettings) OpenSettings;
    const void* After[2];
} Older{0, "Older Probe", vdWaveform, Initialize, Render, nullptr, OpenSettings,
        {reinterpret_cast<const void*>(0x1234), reinterpret_cast<const void*>(&std::abort)}};
#elif PROBE_VARIANT == 10  // a name pointer into nowhere
VisPluginInfo Info{1, reinterpret_cast<const char*>(16), 3, Initialize, Render, nullptr, nullptr, nullptr, nullptr};
#elif PROBE_VARIANT == 11  // a name without a terminator
VisPluginInfo Info{1, Unterminated, 3, Initialize, Render, nullptr, nullptr, nullptr, nullptr};
#elif PROBE_VARIANT == 12  // an entry outside the library
VisPluginInfo Info{1, "Stray", 3, Initialize, reinterpret_cast<decltype(Info.Render)>(&std::abort), nullptr, nullptr,
                   nullptr, nullptr};
#elif PROBE_VARIANT == 13  // a null name
VisPluginInfo Info{1, nullptr, 3, Initialize, Render, nullptr, nullptr, nullptr, nullptr};
#endif

}  // namespace

// One signature for both probes: the fixture calls it through void* (*)().
extern "C" __attribute__((visibility("default"))) void* ProbeState() { return &State; }

#if PROBE_VARIANT == 20  // no record at all
extern "C" __attribute__((visibility("default"))) VisPluginInfo* QueryModule() { return nullptr; }
#elif PROBE_VARIANT == 21  // a record in unmapped memory
extern "C" __attribute__((visibility("default"))) VisPluginInfo* QueryModule()
{
    return reinterpret_cast<VisPluginInfo*>(4096);
}
#elif PROBE_VARIANT == 3
extern "C" __attribute__((visibility("default"))) VisPluginInfo* QueryModule()
{
    return reinterpret_cast<VisPluginInfo*>(&Older);
}
#elif PROBE_VARIANT != 30  // 30: no export
extern "C" __attribute__((visibility("default"))) VisPluginInfo* QueryModule()
{
    std::memset(Unterminated, 'A', sizeof Unterminated);
#if PROBE_VARIANT == 4
    State.Hold = true;
#endif
    return &Info;
}
#endif
