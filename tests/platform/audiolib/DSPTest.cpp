// DSP callbacks: their order, their blocks, and a removal that waits for a running one.
#include "AudioFixtures.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

struct Call {
    DWORD User;
    DWORD Length;
    std::int16_t First;
};
std::mutex CallsMutex;
std::vector<Call> Calls;

// Notes the call and adds its user value to every sample.
void NoteAndAdd(HDSP, DWORD, void* buffer, DWORD length, DWORD user)
{
    auto* samples = static_cast<std::int16_t*>(buffer);
    {
        std::lock_guard lock(CallsMutex);
        Calls.push_back({user, length, samples[0]});
    }
    for (DWORD i = 0; i < length / 2; ++i)
        samples[i] = static_cast<std::int16_t>(samples[i] + user);
}

std::atomic<bool> Inside {false};
std::atomic<int> SlowCalls {0};

void Slow(HDSP, DWORD, void*, DWORD, DWORD)
{
    Inside = true;
    ++SlowCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Inside = false;
}

class DSPTest : public ManualOutputTest {
protected:
    void SetUp() override
    {
        ManualOutputTest::SetUp();
        Calls.clear();
        handle = BASS_StreamCreateFile(FALSE, WriteWav(dir, "zero.wav", 44100, 2, std::vector<std::int16_t>(44100 * 2, 0)).c_str(), 0, 0, 0);
        ASSERT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
    }
    TempDir dir;
    HSTREAM handle = 0;
};

TEST_F(DSPTest, CallbacksRunInTheOrderAddedOnBlocksOfAtMost8192Bytes)
{
    HDSP first = BASS_ChannelSetDSP(handle, NoteAndAdd, 1);
    HDSP second = BASS_ChannelSetDSP(handle, NoteAndAdd, 10);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    auto out = Advance(5000);
    std::vector<std::pair<DWORD, DWORD>> seen;
    for (const Call& c : Calls)
        seen.push_back({c.User, c.Length});
    // The pass mixes 4096 frames, then 904, each rendering up to three times its length into
    // the buffer ahead (12,288 and 2,712 frames): in blocks of 2048 frames at most.
    std::vector<std::pair<DWORD, DWORD>> expected;
    for (DWORD bytes : {8192, 8192, 8192, 8192, 8192, 8192, 8192, 2656})
        expected.insert(expected.end(), {{1, bytes}, {10, bytes}});
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Calls[1].First, 1);  // the second sees the first one's work
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[9999], 11);

    // A removal is heard at once: what was rendered ahead is rendered anew.
    ASSERT_TRUE(BASS_ChannelRemoveDSP(handle, first));
    Calls.clear();
    out = Advance(100);
    ASSERT_FALSE(Calls.empty());
    for (const Call& c : Calls)
        ASSERT_EQ(c.User, 10u);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out.back(), 10);
    EXPECT_FALSE(BASS_ChannelRemoveDSP(handle, first));
}

TEST_F(DSPTest, RemovalReturnsOnlyWhenTheCallbackIsNoLongerRunning)
{
    HDSP dsp = BASS_ChannelSetDSP(handle, Slow, 0);
    SlowCalls = 0;
    std::atomic<bool> mixing {true};
    std::thread mixer([&] {
        while (mixing)
            Advance(512);
    });
    while (!Inside)
        std::this_thread::yield();
    ASSERT_TRUE(BASS_ChannelRemoveDSP(handle, dsp));
    EXPECT_FALSE(Inside);
    int calls = SlowCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(SlowCalls, calls);
    mixing = false;
    mixer.join();
}

TEST_F(DSPTest, OnlyFileChannelsTakeCallbacks)
{
    EXPECT_EQ(BASS_ChannelSetDSP(BASS_CD_CHANNEL, NoteAndAdd, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_HANDLE));
    EXPECT_EQ(BASS_ChannelSetDSP(0x5151, NoteAndAdd, 0), 0u);
    EXPECT_EQ(BASS_ChannelSetDSP(handle, nullptr, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_ILLPARAM));
}

}  // namespace
