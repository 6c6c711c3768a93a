// The DSP host with the engine: a started module processes the playing song's sound through
// the engine's bridge, starting, changing and stopping while the mixer runs is safe, a module
// that faults is passed over and, faulting on and on, stopped, and one whose call never returns
// holds up neither the song nor the GUI thread.
#include "plugins/WinampDSPPlugin_Rendering.h"

#include "audio/BASSApi.h"
#include "audio/BASSCallbacks.h"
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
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
        if (mixer.joinable())
            StopMixer();
        AudioRemoveDSPPlugin();
        StopDSP();
        AudioFreeAPI();
    }

    // Frames the engine renders ahead of what is heard: a module processes them before they
    // sound.
    static constexpr std::int64_t Ahead = 2205;

    // Runs the mixer on a thread of its own, a block of 256 frames after each Pause, until
    // StopMixer; counts the frames heard and keeps the loudest sample of the latest 4096.
    void StartMixer(std::chrono::microseconds Pause = std::chrono::microseconds(500))
    {
        mixerDone = false;
        mixer = std::thread([this, Pause] {
            int loudest = 0;
            while (!mixerDone) {
                for (const std::int16_t sample : sink->Advance(256))
                    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
                if (++heard % 16 == 0) {
                    latestPeak = loudest;
                    loudest = 0;
                }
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
    std::atomic<std::int64_t> heard{0};  // blocks of 256 frames
    std::atomic<int> latestPeak{0};
};

// The sine's peak is half scale: a block at about that is heard as it was, not halved.
constexpr int PlainPeak = 16384;

// Holds the probe's ModifySamples until destroyed, or for ten seconds at most: without the
// bounded hand-off the GUI thread would wait for it, and the test then fails instead of hanging.
class THeldModule {
public:
    explicit THeldModule(TDSPProbeState& Probe) : probe_(Probe)
    {
        probe_.Hold = true;
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            done_.wait_for(lock, std::chrono::seconds(10), [this] { return ending_; });
            probe_.Hold = false;
        });
    }
    ~THeldModule()
    {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        done_.notify_all();
        watchdog_.join();
        // The thread left inside the call returns and ends.
        for (int wait = 0; wait < 5000 && probe_.InModifySamples; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Until the call is inside the module and the mixer has had time to give up waiting for it.
    bool WaitUntilStuck()
    {
        for (int wait = 0; wait < 5000 && !probe_.InModifySamples; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        entered_ = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(DSPCallWait * 2);
        return probe_.InModifySamples;
    }
    std::chrono::steady_clock::time_point Entered() const { return entered_; }

private:
    TDSPProbeState& probe_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool ending_ = false;
    std::chrono::steady_clock::time_point entered_;
    std::thread watchdog_;
};

// How long Call takes on this, the GUI, thread.
std::chrono::milliseconds Duration(const std::function<void()>& Call)
{
    const auto start = std::chrono::steady_clock::now();
    Call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Far below the bridge's hand-off wait: no engine call of the GUI thread waits for the module.
constexpr std::chrono::milliseconds Prompt{100};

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

// While the module's call does not return, the deck's tick, the volume and the data fetches
// return at once and the song plays on, unprocessed; after about DSPCallLimit the bridge lets go
// of the module and the GUI thread stops it as the preferences' stop does, without its Quit,
// with one message.
TEST_F(DSPHostPlayback, AModuleThatNeverReturnsIsWithdrawnWhileTheSongGoesOn)
{
    TDSPProbeState& probe = folders.DSPProbe(CurrentDSPPluginPath);
    StartDSP();
    AudioInstallDSPPlugin();
    StartMixer(std::chrono::milliseconds(5));  // about as fast as a device takes the song
    {
        THeldModule held(probe);
        ASSERT_TRUE(held.WaitUntilStuck());
        const std::int64_t heardWhenStuck = heard;
        std::chrono::milliseconds slowest{0};
        while (CurrentDSPModule.load() && std::chrono::steady_clock::now() - held.Entered() < std::chrono::seconds(5)) {
            for (TAudioProcedure call : {AudioUpdatePosition, AudioCheckSongEnded, AudioGetCPUUsage, AudioSetVolume,
                                         AudioGetFFTData, AudioGetLevel})
                slowest = std::max(slowest, Duration(call));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto withdrawnAfter = std::chrono::steady_clock::now() - held.Entered();
        EXPECT_LT(slowest, Prompt);
        ASSERT_EQ(CurrentDSPModule.load(), nullptr);
        EXPECT_GE(withdrawnAfter, DSPCallLimit - std::chrono::milliseconds(50));
        EXPECT_LT(withdrawnAfter, DSPCallLimit + std::chrono::seconds(1));
        // The song went on meanwhile (a quarter of a second at the least, however loaded the
        // machine), and goes on as loud as it is.
        EXPECT_GT((heard - heardWhenStuck) * 256, 44100 / 4);
        const std::int64_t heardWhenWithdrawn = heard;
        for (int wait = 0; wait < 5000 && heard < heardWhenWithdrawn + 32; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GT(latestPeak, PlainPeak * 9 / 10);

        Messages().Expect(ApplicationTitle(), CurrentDSPPluginPath + " did not respond and was stopped.");
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(DSPRunning);
        EXPECT_FALSE(DSPPluginEnabled);
        EXPECT_EQ(probe.Quits, 0);  // its thread may still run in it
        StopMixer();
    }
    QCoreApplication::processEvents();
}

// The preferences' stop and the back-end's shut-down, while the module's call does not return,
// wait for nothing; the module is not quit, and one message names it. A new start runs the
// module on a thread of its own again.
TEST_F(DSPHostPlayback, StoppingAModuleThatNeverReturnsWaitsForNothing)
{
    const struct {
        const char* what;
        void (*stop)();
    } cases[] = {{"the stop command", [] {
                      AudioRemoveDSPPlugin();
                      StopDSP();
                  }},
                 {"shut-down", [] { AudioFreeAPI(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDSPProbeState& probe = folders.DSPProbe(CurrentDSPPluginPath);
        StartDSP();
        AudioInstallDSPPlugin();
        StartMixer();
        {
            THeldModule held(probe);
            ASSERT_TRUE(held.WaitUntilStuck());
            const int quits = probe.Quits;
            EXPECT_LT(Duration(c.stop), Prompt);
            StopMixer();
            EXPECT_LT(Duration(StopDSP), Prompt);  // after the shut-down, as a test would
            EXPECT_FALSE(DSPRunning);
            EXPECT_EQ(probe.Quits, quits);
            Messages().Expect(ApplicationTitle(), CurrentDSPPluginPath + " did not respond and was stopped.");
            QCoreApplication::processEvents();
        }
        Messages().VerifyAndClear();
    }
    // Back from the shut-down, the module runs again: a block is heard halved.
    CurrentAudioAPI.LoadProcedure();
    AudioLoadSong();
    AudioPlay();
    StartDSP();
    AudioInstallDSPPlugin();
    int loudest = 0;
    for (const std::int16_t sample : sink->Advance(4096))
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    EXPECT_LT(loudest, PlainPeak * 6 / 10);
    EXPECT_GT(loudest, PlainPeak * 4 / 10);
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
