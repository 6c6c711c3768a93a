// The DSP host with the engine: a started module processes the playing song's sound through
// the engine's bridge, and starting and stopping while the mixer runs is safe.
#include "plugins/WinampDSPPlugin_Rendering.h"

#include "audio/BASSApi.h"
#include "audio/KestrovanAudioApi.h"
#include "platform/audiolib/ManualSink.h"
#include "playlist/PlaylistLine.h"
#include "PluginFixture.h"
#include "ProbeState.h"

#include "../audio/backend/SoundFixtures.h"

#include <gtest/gtest.h>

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
        VolumeLevel = 100;
        BalanceLevel = 50;
        PitchLevel = 50;
        EQEnabled = false;
        CurrentPlaylistLine = MakePlaylistLine(MakeWav(folders.Home(), "tone.wav", 2.0));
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

    TPluginFolders folders;
    std::shared_ptr<audiolib::TManualSink> sink;
};

TEST_F(DSPHostPlayback, AStartedModuleProcessesTheSoundUntilStopped)
{
    TDSPProbeState& probe = folders.DSPProbe(CurrentDSPPluginPath);
    ASSERT_EQ(BASS_SetBufferLength(0.05f), 0.05f);  // 2205 frames rendered ahead
    const std::vector<std::int16_t> plain = sink->Advance(4096);
    SongPositionPercent = 0;
    AudioSeek();

    StartDSP();
    ASSERT_TRUE(DSPPluginEnabled);
    AudioInstallDSPPlugin();
    const std::vector<std::int16_t> halved = sink->Advance(4096);
    EXPECT_EQ(probe.Frames, 4096 + 2205);
    ASSERT_EQ(halved.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(halved[i], static_cast<std::int16_t>(plain[i] / 2)) << i;

    // As the preferences' stop does: detach, then stop.
    AudioRemoveDSPPlugin();
    StopDSP();
    sink->Advance(4096);
    EXPECT_EQ(probe.Frames, 4096 + 2205);
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
    BASS_SetBufferLength(0.5f);
}

// The mixer runs on a thread of its own while the GUI thread starts, changes and stops the
// module the way the preferences dialog does.
TEST_F(DSPHostPlayback, StartingChangingAndStoppingWhileTheMixerRuns)
{
    TDSPProbeState& probe = folders.DSPProbe(CurrentDSPPluginPath);
    std::atomic<bool> done{false};
    std::thread mixer([&] {
        while (!done)
            sink->Advance(512);
    });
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
        SongPositionPercent = 0;
        AudioSeek();
    }
    done = true;
    mixer.join();
    EXPECT_GT(probe.Frames, 0);
    EXPECT_EQ(probe.Inits, probe.Quits);
}

}  // namespace
