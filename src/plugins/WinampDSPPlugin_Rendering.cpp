#include "plugins/WinampDSPPlugin_Rendering.h"

#include "audio/BASSCallbacks.h"
#include "audio/KestrovanAudioApi.h"
#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "plugins/PluginLibrary.h"
#include "preferences/PreferencesDialog.h"
#include "shell/DeckSettings.h"

#include <cstddef>

DSPPluginModule* SelectedDSPModule = nullptr;
bool DSPModuleInitialised = false;
bool DSPRunning = false;
bool DSPResult = false;
std::string CurrentDSPPluginPath;
std::string QueryDSPPluginPath;
std::string QueriedDSPPluginDescription;
std::int32_t QueriedDSPPluginVersion = 0;
std::int32_t QueriedDSPModuleCount = 0;
std::array<std::string, MaxDSPModules> QueriedDSPModuleNames;

namespace {

void* DSPLibrary = nullptr;
std::string DSPLibraryPath;   // the file DSPLibrary was loaded from
DSPPluginHeader DSPHeader{};  // checked copy; valid while DSPLibrary is loaded
const void* DSPExport = nullptr;
// A module of the loaded library that the engine left inside a call that did not return: it is
// never quit, and the library is never freed, since that thread may still run its code.
DSPPluginModule* UnresponsiveDSPModule = nullptr;

// "dsp_*.so", any letter case.
bool IsDSPPluginFileName(const std::string& FileName)
{
    const std::string name = UpperCase(FileName);
    return name.rfind("DSP_", 0) == 0 && ExtractFileExt(name) == ".SO";
}

void* OpenDSPPluginLibrary(const std::string& Path)
{
    return OpenPluginLibrary(Path, PluginFolders("DSPPlugins"), IsDSPPluginFileName);
}

TWinampDSPGetHeader2 GetHeaderOf(void* Library)
{
    return reinterpret_cast<TWinampDSPGetHeader2>(PluginSymbol(Library, "winampDSPGetHeader2"));
}

// The plug-in's header when it is sound: readable, a terminated description, GetModule inside
// the library.
bool CheckedHeader(TWinampDSPGetHeader2 GetHeader, DSPPluginHeader& Header, std::string& Description)
{
    const void* owner = reinterpret_cast<const void*>(GetHeader);
    // The record is copied before its Description is followed, and GetModule is tested for null
    // before its owner is looked up.
    return ReadPluginRecord(GetHeader(), Header) && ReadPluginText(Header.Description, Description) &&
           Header.GetModule && PluginOwnsEntries(owner, Header.GetModule);
}

// Module Index of the header, when its record is sound (readable, a terminated description,
// entries inside the library); null otherwise.
DSPPluginModule* CheckedModule(const DSPPluginHeader& Header, const void* Export, std::int32_t Index,
                               std::string* Description = nullptr)
{
    DSPPluginModule* module = Header.GetModule(Index);
    DSPPluginModule copy{};
    std::string text;
    if (!ReadPluginRecord(module, copy) || !ReadPluginText(copy.Description, text) ||
        !PluginOwnsEntries(Export, copy.Config, copy.Init, copy.ModifySamples, copy.Quit))
        return nullptr;
    if (Description)
        *Description = text;
    // The plug-in's own record is returned, not the copy: the host writes its two fields there and
    // passes it to the entries.
    return module;
}

void PublishEnabled() { DSPPluginEnabled = DSPModuleInitialised; }

// Hands MODULE to the engine. A module the engine had to leave inside a call is noted, and the
// user told once, after the operation under way.
void PublishDSPModule(DSPPluginModule* Module)
{
    if (DSPPluginModule* left = SetCurrentDSPModule(Module)) {
        UnresponsiveDSPModule = left;
        PostToGUIThread([path = DSPLibraryPath] { ReportUnresponsivePlugin(path); });
    }
}

// The bridge gave up on a module that kept faulting or did not return: the plug-in is stopped
// by the preferences' stop command, which saves it as not enabled, unless it changed meanwhile.
// The stop tells of a module that did not return.
void StopWithdrawnDSPModule(DSPPluginModule* Module, TDSPWithdrawal Reason)
{
    PostToGUIThread([Module, Reason] {
        if (!DSPRunning || SelectedDSPModule != Module)
            return;
        const std::string path = DSPLibraryPath;
        if (PreferencesDialogForm) {
            PreferencesDialogForm->Button5Click(nullptr);
        } else {
            if (DSPPluginEnabled)
                AudioRemoveDSPPlugin();
            StopDSP();
        }
        if (Reason == dwFaulted)
            ReportWithdrawnPlugin(path);
    });
}

}  // namespace

void LoadDSPPlugin()
{
    UnloadDSPPlugin();
    DSPResult = false;
    DSPModuleInitialised = false;
    DSPLibrary = OpenDSPPluginLibrary(CurrentDSPPluginPath);
    DSPLibraryPath = CurrentDSPPluginPath;
    const TWinampDSPGetHeader2 getHeader = GetHeaderOf(DSPLibrary);
    std::string description;
    if (!getHeader || !CheckedHeader(getHeader, DSPHeader, description)) {
        ClosePluginLibrary(DSPLibrary);
        DSPLibrary = nullptr;
        DSPHeader = {};
    } else {
        DSPExport = reinterpret_cast<const void*>(getHeader);
        DSPResult = true;
        SelectDSPModule(0, MainWindowHandle);
        InitDSPModule();
    }
    PublishEnabled();
}

void QueryDSPPlugin()
{
    void* library = OpenDSPPluginLibrary(QueryDSPPluginPath);
    const TWinampDSPGetHeader2 getHeader = GetHeaderOf(library);
    DSPPluginHeader header{};
    QueriedDSPPluginDescription.clear();
    QueriedDSPPluginVersion = 0;
    QueriedDSPModuleCount = 0;
    QueriedDSPModuleNames.fill({});
    if (getHeader && CheckedHeader(getHeader, header, QueriedDSPPluginDescription)) {
        QueriedDSPPluginVersion = header.Version;
        // Modules past the hundredth are neither stored nor counted.
        const void* owner = reinterpret_cast<const void*>(getHeader);
        // The limit is tested first, which keeps the index inside the name array. With three
        // modules, indexes 0 to 2 pass, index 3 gives null and the count stays 3.
        while (QueriedDSPModuleCount < MaxDSPModules &&
               CheckedModule(header, owner, QueriedDSPModuleCount, &QueriedDSPModuleNames[QueriedDSPModuleCount]))
            ++QueriedDSPModuleCount;
    }
    ClosePluginLibrary(library);
}

void SelectDSPModule(std::int32_t Index, void* ParentWindow)
{
    // A module reaches the engine only once its Init succeeded.
    PublishDSPModule(nullptr);
    SelectedDSPModule = DSPLibrary ? CheckedModule(DSPHeader, DSPExport, Index) : nullptr;
    if (!SelectedDSPModule)
        return;
    void* instance = DSPLibrary;
    if (!WritePluginMemory(&SelectedDSPModule->ParentWindow, &ParentWindow, sizeof ParentWindow) ||
        !WritePluginMemory(&SelectedDSPModule->DllInstance, &instance, sizeof instance))
        SelectedDSPModule = nullptr;
}

void InitDSPModule()
{
    DSPResult = false;
    if (!DSPModuleInitialised && SelectedDSPModule && SelectedDSPModule->Init &&
        SelectedDSPModule->Init(SelectedDSPModule) == 0) {
        DSPModuleInitialised = true;
        DSPResult = true;
        PublishDSPModule(SelectedDSPModule);
    }
    PublishEnabled();
}

void ConfigDSPModule()
{
    DSPResult = false;
    if (DSPModuleInitialised && SelectedDSPModule) {
        if (SelectedDSPModule->Config)
            SelectedDSPModule->Config(SelectedDSPModule);
        DSPResult = true;
    }
    PublishEnabled();
}

void QuitDSPModule()
{
    DSPResult = false;
    if (DSPModuleInitialised && SelectedDSPModule) {
        PublishDSPModule(nullptr);
        if (SelectedDSPModule->Quit && SelectedDSPModule != UnresponsiveDSPModule)
            SelectedDSPModule->Quit(SelectedDSPModule);
        DSPModuleInitialised = false;
        DSPResult = true;
    }
    PublishEnabled();
}

void UnloadDSPPlugin()
{
    if (DSPLibrary) {
        QuitDSPModule();
        PublishDSPModule(nullptr);
        if (!UnresponsiveDSPModule)
            ClosePluginLibrary(DSPLibrary);
    }
    DSPModuleInitialised = false;
    DSPLibrary = nullptr;
    DSPHeader = {};
    DSPExport = nullptr;
    SelectedDSPModule = nullptr;
    PublishDSPModule(nullptr);
    UnresponsiveDSPModule = nullptr;
    DSPPluginEnabled = false;
}

void StartDSP()
{
    StopDSP();
    if (!DSPRunning) {
        LoadDSPPlugin();
        // True only when the module's Init succeeded.
        DSPRunning = DSPResult;
    }
}

void StopDSP()
{
    if (DSPRunning) {
        UnloadDSPPlugin();
        DSPRunning = false;
    }
}

void SaveDSPSettings(TDeckSettingsBlock& Settings)
{
    Settings.SavedDSPPluginFile = CurrentDSPPluginPath;
    // A file the settings cannot hold leaves the one saved before, which then must not start.
    Settings.SavedDSPPluginEnabled = DSPPluginEnabled && Settings.SavedDSPPluginFile == CurrentDSPPluginPath;
}

void LoadDSPSettings(const TDeckSettingsBlock& Settings)
{
    // A running plug-in keeps its own file and state, which the block may not hold.
    if (DSPRunning)
        return;
    CurrentDSPPluginPath = Settings.SavedDSPPluginFile;
    DSPPluginEnabled = Settings.SavedDSPPluginEnabled;
}

void InitializeDSPPluginHost()
{
    DSPLibrary = nullptr;
    DSPRunning = false;
    DSPModuleInitialised = false;
    DSPPluginEnabled = false;
    DSPModuleWithdrawn = StopWithdrawnDSPModule;
}
