#pragma once
// The records of the Winamp 2.x DSP plug-in interface. A plug-in exports
// "winampDSPGetHeader2"; every entry point uses the C calling convention.
#include <cstdint>

extern "C" {

struct DSPPluginModule;

struct DSPPluginHeader {
    std::int32_t Version;
    const char* Description;
    DSPPluginModule* (*GetModule)(std::int32_t Index);  // null past the last module
};

struct DSPPluginModule {
    const char* Description;
    void* ParentWindow;  // written by the host before Init
    void* DllInstance;   // written by the host before Init
    void (*Config)(DSPPluginModule* Module);
    std::int32_t (*Init)(DSPPluginModule* Module);  // 0 = success
    // Processes SampleCount frames in place; the host does not use the result.
    std::int32_t (*ModifySamples)(DSPPluginModule* Module, void* Samples, std::int32_t SampleCount,
                                  std::int32_t BitsPerSample, std::int32_t Channels, std::int32_t SampleRate);
    void (*Quit)(DSPPluginModule* Module);
};

typedef DSPPluginHeader* (*TWinampDSPGetHeader2)();
}
