// The output side: the buffer rendered ahead of the device, and an output and a recorder that
// rest while nothing plays.
#include "AudioFixtures.h"

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

std::atomic<std::size_t> g_rendered {0};

// Counts the frames the mixer renders for the channel.
void CountFrames(HDSP, DWORD, void*, DWORD length, DWORD)
{
    g_rendered += length / 4;
}

class BufferLength : public ManualOutputTest {
protected:
    void TearDown() override
    {
        BASS_SetBufferLength(0.5f);
        ManualOutputTest::TearDown();
    }
    TempDir dir;
};

TEST_F(BufferLength, TheSetLengthIsQueuedAheadOfTheDevice)
{
    const std::string wav = WriteWav(dir, "a.wav", 44100, 2, Sine(44100 * 8, 2, 440, 44100, 8000));
    const struct {
        float seconds;
        std::size_t frames;
    } lengths[] = {{0.1f, 4410}, {2.0f, 88200}};
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.seconds);
        ASSERT_FLOAT_EQ(BASS_SetBufferLength(l.seconds), l.seconds);
        HSTREAM stream = BASS_StreamCreateFile(FALSE, wav.c_str(), 0, 0, 0);
        BASS_ChannelSetDSP(stream, CountFrames, 0);
        g_rendered = 0;
        ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
        std::size_t handedOut = 0;
        for (int pass = 0; pass < 80; ++pass, handedOut += 1024)
            Advance(1024);
        EXPECT_EQ(g_rendered - handedOut, l.frames);
        // What is heard is what was handed out, not what was rendered.
        EXPECT_EQ(BASS_ChannelGetPosition(stream), handedOut * 4);
        BASS_INFO info {};
        BASS_GetInfo(&info);
        EXPECT_EQ(info.latency, l.frames * 1000 / 44100);

        // A stop drops what was queued: silence at once, and a new play goes on from what was heard.
        BASS_ChannelStop(stream);
        EXPECT_EQ(Advance(1024), std::vector<std::int16_t>(2048, 0));
        EXPECT_EQ(BASS_ChannelGetPosition(stream), handedOut * 4);
        BASS_StreamFree(stream);
    }
}

TEST_F(BufferLength, VolumeAndPanApplyToWhatIsAlreadyQueued)
{
    // A constant signal, so each frame shows the gain it was handed out with.
    HSTREAM stream = BASS_StreamCreateFile(
        FALSE, WriteWav(dir, "dc.wav", 44100, 2, std::vector<std::int16_t>(44100 * 4, 10000)).c_str(), 0, 0, 0);
    BASS_SetBufferLength(1.0f);
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    Advance(44100);
    ASSERT_TRUE(BASS_ChannelSetAttributes(stream, -1, 50, -100));
    const auto out = Advance(1);
    EXPECT_EQ(out[0], 5000);
    EXPECT_EQ(out[1], 0);
}

// The output device's thread and the recorder's, by the names the layer gives them.
std::string TaskOf(const std::string& prefix)
{
    DIR* tasks = opendir("/proc/self/task");
    std::string found;
    while (dirent* entry = tasks ? readdir(tasks) : nullptr) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0)
            found = entry->d_name;
    }
    if (tasks)
        closedir(tasks);
    return found;
}

// The times the thread went to sleep and was woken.
long Wakeups(const std::string& task)
{
    std::ifstream status("/proc/self/task/" + task + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(24));
    return -1;
}

std::atomic<int> g_recorded {0};

// Over SDL's dummy driver, which wakes its thread for every period it plays.
TEST(IdleOutput, NothingWakesWhileNothingPlays)
{
    audiolib::InstallOutputSink(nullptr);
    ASSERT_TRUE(BASS_Init(-1, 44100, BASS_DEVICE_LATENCY | BASS_DEVICE_NOVOL, nullptr));
    ASSERT_TRUE(BASS_Start());
    ASSERT_TRUE(BASS_RecordInit(-1));
    ASSERT_TRUE(BASS_RecordSetInput(0, BASS_INPUT_ON));
    ASSERT_TRUE(BASS_RecordStart(44100, 0, [](void*, DWORD, DWORD) -> BOOL { return ++g_recorded > 0; }, 0));
    // Each thread takes its name once it runs.
    std::string output, recorder;
    for (int i = 0; i < 200 && (output.empty() || recorder.empty()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        output = TaskOf("quorvel-output");
        recorder = TaskOf("quorvel-record");
    }
    ASSERT_NE(output, "");
    ASSERT_NE(recorder, "");
    const auto window = [&](int ms) {
        const long before[2] = {Wakeups(output), Wakeups(recorder)};
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return std::pair {Wakeups(output) - before[0], Wakeups(recorder) - before[1]};
    };

    TempDir dir;
    HSTREAM stream =
        BASS_StreamCreateFile(FALSE, WriteWav(dir, "a.wav", 44100, 2, Sine(44100 * 20, 2, 440, 44100, 8000)).c_str(), 0, 0, 0);
    const struct {
        const char* state;
        std::function<void()> enter;
        bool outputWakes;
    } states[] = {
        {"nothing loaded", [] {}, false},
        {"playing", [&] { BASS_StreamPlay(stream, FALSE, 0); }, true},
        {"output paused", [] { BASS_Pause(); }, false},
        {"resumed", [] { BASS_Start(); }, true},
        {"channel paused", [&] { BASS_ChannelPause(stream); }, false},
        {"stopped", [&] { BASS_ChannelStop(stream); }, false},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        s.enter();
        // The pass that finds it idle, on a machine that may hold the thread back a while.
        for (int i = 0; i < 30 && !s.outputWakes && window(100).first > 0; ++i) {
        }
        const auto [outputWakes, recorderWakes] = window(300);
        if (s.outputWakes)
            EXPECT_GT(outputWakes, 3);
        else
            EXPECT_EQ(outputWakes, 0);
        // No CD plays, so the recorder has nothing to hand over.
        EXPECT_EQ(recorderWakes, 0);
    }
    EXPECT_EQ(g_recorded, 0);
    BASS_RecordFree();
    BASS_Free();
}

TEST_F(ManualOutputTest, TheOutputRestsExactlyWhileNothingPlays)
{
    TempDir dir;
    HSTREAM stream =
        BASS_StreamCreateFile(FALSE, WriteWav(dir, "a.wav", 44100, 2, Sine(4410, 2, 440, 44100, 8000)).c_str(), 0, 0, 0);
    Advance(512);
    EXPECT_TRUE(sink->Idle()) << "nothing loaded";
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    EXPECT_FALSE(sink->Idle()) << "play wakes the output";
    Advance(512);
    EXPECT_FALSE(sink->Idle());
    BASS_Pause();
    Advance(512);
    EXPECT_TRUE(sink->Idle()) << "output paused";
    BASS_Start();
    EXPECT_FALSE(sink->Idle());
    // The song's end: the output rests after the pass that handed out its last frame.
    Advance(4410 - 1024);
    Advance(512);
    EXPECT_FALSE(sink->Idle());
    Advance(512);
    EXPECT_TRUE(sink->Idle()) << "ended";
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_STOPPED));
}

}  // namespace
