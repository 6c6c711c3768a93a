#pragma once
// The DSP plug-in host: one plug-in library ("dsp_*.so" exporting "winampDSPGetHeader2") at a
// time, one of its modules selected and initialised and published to the audio engine as
// CurrentDSPModule. Every operation runs on the GUI thread.
#include "plugins/WinAmpDSPPlugin_API.h"

#include <array>
#include <cstdint>
#include <string>

struct TDeckSettingsBlock;

inline constexpr int MaxDSPModules = 100;

extern DSPPluginModule* SelectedDSPModule;
extern bool DSPModuleInitialised;
extern bool DSPRunning;
extern bool DSPResult;
extern std::string CurrentDSPPluginPath;
extern std::string QueryDSPPluginPath;
extern std::string QueriedDSPPluginDescription;
extern std::int32_t QueriedDSPPluginVersion;
extern std::int32_t QueriedDSPModuleCount;
extern std::array<std::string, MaxDSPModules> QueriedDSPModuleNames;

void LoadDSPPlugin();
void QueryDSPPlugin();
void SelectDSPModule(std::int32_t Index, void* ParentWindow);
void InitDSPModule();
void ConfigDSPModule();
void QuitDSPModule();
void UnloadDSPPlugin();
void StartDSP();
void StopDSP();
// Between the host and the deck's settings block; loading loads no library.
void SaveDSPSettings(TDeckSettingsBlock& Settings);
void LoadDSPSettings(const TDeckSettingsBlock& Settings);
// Program initialisation: nothing loaded, DSPPluginEnabled False.
void InitializeDSPPluginHost();
