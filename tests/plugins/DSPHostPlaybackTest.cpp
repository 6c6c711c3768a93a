// The DSP host with the engine: a started module processes the playing song's sound through
// the engine's bridge, starting, changing and stopping while the mixer runs is safe, and a
// module that faults is passed over and, faulting on and on, stopped.
#include "plugins/WinampDSPPlugin_Rendering.h"

#include "audio/BASSApi.h"
#include "audio/KestrovanAudioApi.h"
#include "platform/FaultGuard.h"
#include "platform/MessageService.h"
#include "platform/audiolib/ManualSink.h"
#include "playlist/PlaylistLine.h"
#include "PluginFixture.h"
#include "ProbeState.h"
#include "MessageRecorder.h"

#include "../audio/backend/SoundFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

class DSPHostPlayback : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!AudioAPIsToLoad[1].LoadProcedure)
            RegisterBASSApi();
    }
    void SetUp() override
    {
        InitializeDSPPluginHost();
        sink = std::make_shared<audiolib::TManualSink>();
        audiolib::InstallOutputSink(sink);
        ASSERT_TRUE(SelectAudioAPI(1));
        CurrentAudioAPI.LoadProcedure();
        BufferLength = Ahead / 44100.0L;
        AudioSetBufferLength();
        VolumeLevel = 100;
        BalanceLevel = 50;
        PitchLevel = 50;
        EQEnabled = false;
        CurrentPlaylistLine = MakePlaylistLine(MakeWav(folders.Home(), "tone.wav", 30.0));
        AudioLoadSong();
        ASSERT_TRUE(SongLoaded);
        AudioSetVolume();
        AudioSetBalance();
        AudioSetPitch();
        AudioPlay();
        CurrentDSPPluginPath = folders.AddProbe("DSPPlugins", "dsp_probe.so");
    }
    void TearDown() override
    {
        AudioRemoveDSPPlugin();
        StopDSP();
        AudioFreeAPI();
    }

    // Frames the engine renders ahead of what is heard: a module processes them before they
    // sound.
    static constexpr std::int64_t Ahead = 2205;

    // Runs the mixer on a thread of its own, a block of 256 frames after each Pause, until
    // StopMixer.
    void StartMixer(std::chrono::microseconds Pause = std::chrono::microseconds(500))
    {
        mixer = std::thread([this, Pause] {
            while (!mixerDone) {
                sink->Advance(256);
                std::this_thread::sleep_for(Pause);
            }
        });
    }
    void StopMixer()
    {
        mixerDone = true;
        mixer.join();
    }
    // The song's first frames as they sound unprocessed; then back to the start.
    std::vector<std::int16_t> HearPlain(std::size_t Frames)
    {
        std::vector<std::int16_t> plain = sink->Advance(Frames);
        SongPositionPercent = 0;
        AudioSeek();
        return plain;
    }

    TPluginFolders folders;
    std::shared_ptr<audiolib::TManualSink> sink;
    std::thread mixer;
    std::atomic<bool> mixerDone{false};
};

TEST_F(DSPHostPlayback, AStartedModuleProcessesTheSoundUntilStopped)
{
    TDSPProbeState& probe = folders.DSPProbe(CurrentDSPPluginPath);
    const std::vector<std::int16_t> plain = HearPlain(4096);

    StartDSP();
    ASSERT_TRUE(DSPPluginEnabled);
    AudioInstallDSPPlugin();
    const std::vector<std::int16_t> halved = sink->Advance(4096);
    EXPECT_EQ(probe.Frames, 4096 + Ahead);
    ASSERT_EQ(halved.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(halved[i], static_cast<std::int16_t>(plain[i] / 2)) << i;

    // As the preferences' stop does: detach, then stop.
    AudioRemoveDSPPlugin();
    StopDSP();
    sink->Advance(4096);
    EXPECT_EQ(probe.Frames, 4096 + Ahead);
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
}

// The mixer runs on a thread of its own while the GUI thread starts, changes and stops the
// module the way the preferences dialog does.
TEST_F(DSPHostPlayback, StartingChangingAndStoppingWhileTheMixerRuns)
{
    TDSPProbeState& probe = folders.DSPProbe(CurrentDSPPluginPath);
    StartMixer();
    for (int i = 0; i < 20; ++i) {
        StartDSP();
        AudioInstallDSPPlugin();
        // Until the mixer has been through the module once (bounded: a loaded machine may hold
        // the mixer's thread back).
        const std::int64_t before = probe.Frames;
        for (int wait = 0; wait < 200 && probe.Frames == before; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QuitDSPModule();
        SelectDSPModule(i % 2, MainWindowHandle);
        InitDSPModule();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        AudioRemoveDSPPlugin();
        StopDSP();
    }
    StopMixer();
    EXPECT_GT(probe.Frames, 0);
    EXPECT_EQ(probe.Inits, probe.Quits);
}

// The project's echo frees its delay line in Quit: no block may still run in it then. The
// module list's change (quit, select, init) and the start and stop commands, again and again
// while the mixer runs on its own thread.
TEST_F(DSPHostPlayback, ChangingAModuleThatFreesItsStateWhileTheMixerRuns)
{
    CurrentDSPPluginPath = folders.AddOwn("DSPPlugins/dsp_quorvel.so");
    StartDSP();
    ASSERT_TRUE(DSPPluginEnabled);
    AudioInstallDSPPlugin();
    StartMixer(std::chrono::microseconds(20));
    for (int i = 0; i < 1000; ++i) {
        QuitDSPModule();
        SelectDSPModule(i % 2 == 0 ? 1 : 0, MainWindowHandle);  // the echo every other turn
        InitDSPModule();
        ASSERT_TRUE(DSPPluginEnabled);
        std::this_thread::sleep_for(std::chrono::microseconds(i % 3 * 100));
        if (i % 40 == 39) {
            AudioRemoveDSPPlugin();
            StopDSP();
            StartDSP();
            AudioInstallDSPPlugin();
            SongPositionPercent = 0;  // the song never ends meanwhile
            AudioSeek();
        }
    }
    StopMixer();
}

// Each fault the processor raises inside the module's code.
class DSPHostFaults : public DSPHostPlayback, public testing::WithParamInterface<int> {};

TEST_P(DSPHostFaults, AFaultingBlockPassesUnprocessedAndTenInARowStopThePlugin)
{
    TDSPProbeState& probe = folders.DSPProbe(CurrentDSPPluginPath);
    const std::vector<std::int16_t> plain = HearPlain(65536);
    StartDSP();
    AudioInstallDSPPlugin();

    // Nine faults, then the module works again: the faulted blocks are heard as they were.
    probe.FaultSignal = GetParam();
    probe.FaultCalls = PluginFaultLimit - 1;
    const std::vector<std::int16_t> heard = sink->Advance(65536);
    ASSERT_EQ(probe.FaultCalls, 0);
    ASSERT_GT(probe.Frames, 0);
    ASSERT_EQ(heard.size(), plain.size());
    const std::size_t unprocessed = plain.size() - static_cast<std::size_t>(probe.Frames - Ahead) * 2;
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(heard[i], i < unprocessed ? plain[i] : static_cast<std::int16_t>(plain[i] / 2)) << i;
    EXPECT_EQ(CurrentDSPModule.load(), SelectedDSPModule);

    // Ten in a row: the bridge lets go of it at once, the GUI thread stops it with one message.
    probe.FaultCalls = 1000;
    sink->Advance(65536);
    EXPECT_EQ(probe.FaultCalls, 1000 - PluginFaultLimit);
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
    Messages().Expect(ApplicationTitle(), CurrentDSPPluginPath + " failed too often and was stopped.");
    QCoreApplication::processEvents();
    EXPECT_FALSE(DSPRunning);
    EXPECT_FALSE(DSPPluginEnabled);
    sink->Advance(65536);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.FaultCalls, 1000 - PluginFaultLimit);
}

INSTANTIATE_TEST_SUITE_P(Signals, DSPHostFaults, testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
