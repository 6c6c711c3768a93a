// The DSP host: querying, starting and stopping plug-ins and choosing modules, with the
// records checked; what it publishes to the engine and keeps in the settings block.
#include "plugins/WinampDSPPlugin_Rendering.h"

#include "audio/KestrovanAudioApi.h"
#include "platform/FaultGuard.h"
#include "PluginFixture.h"
#include "ProbeState.h"
#include "shell/DeckSettings.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <csignal>
#include <vector>

namespace {

// Gives each test a freshly initialised host and a probe plug-in whose state records the calls
// made to it. The host keeps its state in globals, so whatever a test starts or loads has to be
// taken down again before the next one.
class DSPHost : public testing::Test {
protected:
    void SetUp() override
    {
        InitializeDSPPluginHost();
        // Only a recognisable value, compared later with the parent window the module saw in its
        // Init.
        MainWindowHandle = reinterpret_cast<TWindowHandle>(0x1234);
        // The mixed-case name is deliberate input: the tests below query and start this file, so
        // the dsp_ prefix and the .so ending must match without regard to case.
        probePath = folders.AddProbe("DSPPlugins", "dsp_probe.so", "DSP_Probe.SO");
    }
    void TearDown() override
    {
        // The module is stopped before its library is unloaded, because its code must still be
        // mapped when Quit runs.
        StopDSP();
        UnloadDSPPlugin();
    }
    // Being a member, this is destroyed after TearDown, so the plug-in files outlast their use by
    // the host.
    TPluginFolders folders;
    std::string probePath;
};

TEST_F(DSPHost, QueriesTheDescriptionVersionAndModules)
{
    QueryDSPPluginPath = probePath;
    QueryDSPPlugin();
    EXPECT_EQ(QueriedDSPPluginDescription, "DSP Probe");
    EXPECT_EQ(QueriedDSPPluginVersion, 0x123);
    ASSERT_EQ(QueriedDSPModuleCount, 3);
    EXPECT_EQ(QueriedDSPModuleNames[0], "Half");
    EXPECT_EQ(QueriedDSPModuleNames[2], "Refusing");
    // The slot after the last module is empty, which marks where the names end.
    EXPECT_EQ(QueriedDSPModuleNames[3], "");

    // The second query must replace the results of the first, including the module count, which
    // drops from 3 to 2.
    QueryDSPPluginPath = folders.AddOwn("DSPPlugins/dsp_quorvel.so");
    QueryDSPPlugin();
    EXPECT_EQ(QueriedDSPPluginDescription, "Quorvel Sound Effects");
    EXPECT_EQ(QueriedDSPModuleCount, 2);
    EXPECT_EQ(QueriedDSPModuleNames[1], "Echo");
}

TEST_F(DSPHost, StopsCountingModulesAtAHundred)
{
    QueryDSPPluginPath = folders.AddProbe("DSPPlugins", "dsp_endless.so");
    QueryDSPPlugin();
    // The plug-in goes on offering modules, so the limit ends the count. Slot 99, the last of the
    // hundred, is still filled.
    EXPECT_EQ(QueriedDSPModuleCount, MaxDSPModules);
    EXPECT_EQ(QueriedDSPModuleNames[99], "Half");
}

TEST_F(DSPHost, RefusesUnsoundPluginsAndPathsOutsideThePluginFolders)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no export", folders.AddProbe("DSPPlugins", "dsp_noexport.so")},
        {"description without terminator", folders.AddProbe("DSPPlugins", "dsp_unterminated.so")},
        {"outside the plug-in folder", folders.AddProbe("Elsewhere", "dsp_probe.so")},
        {"not named dsp_*", folders.AddProbe("DSPPlugins", "dsp_probe.so", "probe.so")},
        {"not a shared object's name", folders.AddProbe("DSPPlugins", "dsp_probe.so", "dsp_probe.dll")},
        {"two folders deep", folders.AddProbe("DSPPlugins/a/b", "dsp_probe.so")},
    };
    // Every path goes through both the query and the start, since either one must refuse it
    // without help from the other.
    for (const auto& [why, path] : cases) {
        SCOPED_TRACE(why);
        QueryDSPPluginPath = path;
        // A leftover name in a slot beyond the probe's three modules: it disappears only if a
        // failed query clears the list and not just the first entries.
        QueriedDSPModuleNames[5] = "old";
        QueryDSPPlugin();
        EXPECT_EQ(QueriedDSPPluginDescription, "");
        EXPECT_EQ(QueriedDSPPluginVersion, 0);
        EXPECT_EQ(QueriedDSPModuleCount, 0);
        EXPECT_EQ(QueriedDSPModuleNames[5], "");
        CurrentDSPPluginPath = path;
        StartDSP();
        EXPECT_FALSE(DSPRunning);
        EXPECT_FALSE(DSPPluginEnabled);
        EXPECT_EQ(SelectedDSPModule, nullptr);
    }
    // A module record in unmapped memory: the library loads, but nothing is selected.
    CurrentDSPPluginPath = folders.AddProbe("DSPPlugins", "dsp_unmapped.so");
    // Unlike the cases above, this gets as far as loading. Reading the module record is what
    // fails, and neither the selection nor the pointer for the engine may be set from it.
    StartDSP();
    EXPECT_FALSE(DSPRunning);
    EXPECT_EQ(SelectedDSPModule, nullptr);
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
}

TEST_F(DSPHost, StartsModuleZeroAndPublishesItUntilStopped)
{
    // The probe's state is kept apart from the loaded library, so its counters go on across the
    // unload and reload below.
    TDSPProbeState& probe = folders.DSPProbe(probePath);
    CurrentDSPPluginPath = probePath;
    StartDSP();
    EXPECT_TRUE(DSPRunning);
    EXPECT_TRUE(DSPModuleInitialised);
    EXPECT_TRUE(DSPPluginEnabled);
    ASSERT_NE(SelectedDSPModule, nullptr);
    // SelectedDSPModule is the host's own choice, while CurrentDSPModule is the atomic pointer
    // through which the engine finds the module. They agree only while an initialised module is
    // published.
    EXPECT_EQ(CurrentDSPModule.load(), SelectedDSPModule);
    EXPECT_EQ(probe.LastModule, 0);
    EXPECT_EQ(probe.ParentAtInit, MainWindowHandle);
    EXPECT_NE(probe.InstanceAtInit, nullptr);

    StartDSP();  // stops first: quit, unload, load, init
    EXPECT_EQ(probe.Quits, 1);
    EXPECT_EQ(probe.Inits, 2);
    EXPECT_TRUE(DSPRunning);

    StopDSP();
    EXPECT_EQ(probe.Quits, 2);
    EXPECT_FALSE(DSPRunning);
    EXPECT_FALSE(DSPPluginEnabled);
    // Both pointers must be cleared, as the module record lies in a library that may be gone after
    // the stop.
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
    EXPECT_EQ(SelectedDSPModule, nullptr);
}

TEST_F(DSPHost, ChangingTheModuleReachesTheEngineOnlyOnceItsInitSucceeded)
{
    TDSPProbeState& probe = folders.DSPProbe(probePath);
    CurrentDSPPluginPath = probePath;
    StartDSP();
    // Quit withdraws the module from the engine but leaves the library loaded, so another module
    // can be selected without a new start.
    QuitDSPModule();
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
    EXPECT_FALSE(DSPPluginEnabled);
    // Selecting alone publishes nothing. The engine would otherwise call a module whose Init has
    // not run yet.
    SelectDSPModule(1, MainWindowHandle);
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
    InitDSPModule();
    EXPECT_EQ(probe.LastModule, 1);
    EXPECT_EQ(CurrentDSPModule.load(), SelectedDSPModule);
    EXPECT_TRUE(DSPPluginEnabled);

    QuitDSPModule();
    SelectDSPModule(2, MainWindowHandle);  // its Init fails
    // A refused Init leaves the engine without a module; the one that ran before is not brought
    // back.
    InitDSPModule();
    EXPECT_FALSE(DSPResult);
    EXPECT_FALSE(DSPModuleInitialised);
    EXPECT_FALSE(DSPPluginEnabled);
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);

    // The probe has modules 0 to 2, so index 7 finds none and the selection becomes null. Init
    // then reports failure through DSPResult instead of using the null pointer.
    SelectDSPModule(7, MainWindowHandle);  // past the last module
    EXPECT_EQ(SelectedDSPModule, nullptr);
    InitDSPModule();
    EXPECT_FALSE(DSPResult);
}

TEST_F(DSPHost, ConfiguresOnlyAnInitialisedModule)
{
    TDSPProbeState& probe = folders.DSPProbe(probePath);
    ConfigDSPModule();
    EXPECT_FALSE(DSPResult);
    CurrentDSPPluginPath = probePath;
    StartDSP();
    ConfigDSPModule();
    EXPECT_TRUE(DSPResult);
    QuitDSPModule();
    ConfigDSPModule();
    EXPECT_FALSE(DSPResult);
    // Three calls but one configuration: those before the start and after the quit never reached
    // the module.
    EXPECT_EQ(probe.Configs, 1);
}

TEST_F(DSPHost, KeepsThePluginFileAndStateInTheSettingsBlock)
{
    TDeckSettingsBlock settings;
    settings.SavedDSPPluginFile = probePath;
    settings.SavedDSPPluginEnabled = true;
    // Loading the settings takes over the path and the enabled flag but starts nothing. The caller
    // decides whether to call StartDSP.
    LoadDSPSettings(settings);
    EXPECT_EQ(CurrentDSPPluginPath, probePath);
    EXPECT_TRUE(DSPPluginEnabled);  // nothing loaded yet
    EXPECT_FALSE(DSPRunning);

    StartDSP();
    StopDSP();
    SaveDSPSettings(settings);
    EXPECT_EQ(settings.SavedDSPPluginFile, probePath);
    // StopDSP cleared the flag, so saving overwrites the true that was put into the block above.
    EXPECT_FALSE(settings.SavedDSPPluginEnabled);
}

// The project's widener on a block with the two channels apart.
TEST_F(DSPHost, TheProjectsWidenerSpreadsTheChannels)
{
    CurrentDSPPluginPath = folders.AddOwn("DSPPlugins/dsp_quorvel.so");
    StartDSP();
    ASSERT_TRUE(DSPRunning);
    // Three stereo frames with left and right interleaved.
    std::int16_t block[] = {1000, 0, 500, 500, 32000, -32000};
    DSPPluginModule* module = CurrentDSPModule.load();
    // The count passed and returned is in frames, 3, not in the 6 single samples.
    EXPECT_EQ(module->ModifySamples(module, block, 3, 16, 2, 44100), 3);
    EXPECT_EQ(block[0], 1400);  // mid 500, side 500 * 1.8
    EXPECT_EQ(block[1], -400);
    EXPECT_EQ(block[2], 500);   // no side
    EXPECT_EQ(block[3], 500);
    // Mid is 0 and side 32000 * 1.8 = 57600, beyond 16 bits, so the result has to stop at the
    // limits and not wrap around.
    EXPECT_EQ(block[4], 32767);  // clipped
    EXPECT_EQ(block[5], -32768);
}

// Only a fault of a plug-in's own code on a guarded call is caught: the same fault on a call
// that is not guarded, or in the program's code on a guarded one, still ends the program.
TEST_F(DSPHost, FaultsElsewhereStillEndThePlayer)
{
    // This style runs the test program anew for each death test instead of continuing in a bare
    // fork, which matters once threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TDSPProbeState& probe = folders.DSPProbe(probePath);
    CurrentDSPPluginPath = probePath;
    StartDSP();
    DSPPluginModule* module = CurrentDSPModule.load();
    std::int16_t block[8] = {};
    auto modify = [&] { module->ModifySamples(module, block, 2, 16, 2, 44100); };
    probe.FaultSignal = SIGSEGV;

    probe.FaultCalls = 1;
    // The guard catches the fault in the plug-in's code and reports it by returning false, so the
    // test goes on.
    EXPECT_FALSE(RunGuarded(modify));
    // The guarded call used up the single fault, so it has to be set again for the unguarded call.
    probe.FaultCalls = 1;
    EXPECT_DEATH(modify(), "");
    auto own = [] { std::raise(SIGSEGV); };  // sent, not raised by plug-in code
    EXPECT_DEATH(RunGuarded(own), "");
    // A page without access rights makes the write below raise a real memory fault in the test's
    // own code, unlike the signal sent by raise. The volatile access keeps the write from being
    // optimised away.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    auto ownFault = [page] { *static_cast<volatile int*>(page) = 1; };
    EXPECT_DEATH(RunGuarded(ownFault), "");
    ::munmap(page, 4096);
}

}  // namespace
