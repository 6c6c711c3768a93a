#pragma once
// What the test plug-ins record of the host's calls; read by the tests through "ProbeState".
#include "plugins/SoniqueVisPlugin_API.h"
#include "plugins/WinAmpDSPPlugin_API.h"

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr int MaxProbeText = 2048;

// The next FaultCalls calls of Render or ModifySamples raise FaultSignal's fault.
struct TProbeFaults {
    std::atomic<int> FaultSignal{0}, FaultCalls{0};
};

struct TVisProbeState : TProbeFaults {
    std::atomic<int> Initialized{0}, Renders{0}, Clicks{0}, Deinits{0};
    // While Hold is set, Render does not return; InRender tells that it is inside.
    std::atomic<bool> Hold{false}, InRender{false};
    // Written by Render on the render thread, read by the tests after the thread ended.
    int Width = 0, Height = 0, Pitch = 0;
    std::uint32_t CornerBeforeRender = 0;
    VisDataBlock Data{};
    int ClickX = 0, ClickY = 0, ClickButtons = 0;
    std::string OpenedFrom, SavedTo;
};

struct TDSPProbeState : TProbeFaults {
    std::atomic<int> Inits{0}, Quits{0}, Configs{0};
    std::atomic<std::int64_t> Frames{0};
    // While Hold is set, ModifySamples does not return; InModifySamples tells that it is inside.
    std::atomic<bool> Hold{false}, InModifySamples{false};
    void* ParentAtInit = nullptr;
    void* InstanceAtInit = nullptr;
    int LastModule = -1;
};
