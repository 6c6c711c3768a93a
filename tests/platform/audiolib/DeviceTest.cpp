// The SDL device (SDL's dummy driver in the tests) and the library-wide calls.
#include "AudioFixtures.h"

#include <cmath>
#include <thread>

namespace {

TEST(DeviceTest, ReportsVersion17)
{
    // The major number is in the low word, the minor in the high one.
    DWORD version = BASS_GetVersion();
    EXPECT_EQ(version & 0xFFFF, 1u);
    EXPECT_EQ(version >> 16, 7u);
}

TEST(DeviceTest, CallsBeforeInitFail)
{
    // The file does not exist either, but the missing initialisation is what gets reported.
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, "/nonexistent.mp3", 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_INIT));
    EXPECT_FALSE(BASS_Start());
    EXPECT_EQ(BASS_GetDeviceDescription(0), nullptr);
}

TEST(DeviceTest, SdlDevicePlaysInRealTime)
{
    // With no sink installed, the library opens its SDL device.
    audiolib::InstallOutputSink(nullptr);
    ASSERT_TRUE(BASS_Init(-1, 44100, BASS_DEVICE_LATENCY | BASS_DEVICE_NOVOL, nullptr));
    // A second initialisation is refused and leaves the first one working, as the calls below
    // show.
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_ALREADY));
    const char* description = BASS_GetDeviceDescription(0);
    ASSERT_NE(description, nullptr);
    EXPECT_NE(std::string(description), "");

    BASS_INFO info {};
    info.size = sizeof info;
    BASS_GetInfo(&info);
    EXPECT_EQ(info.size, 48u);
    EXPECT_EQ(info.flags, DWORD(DSCAPS_CONTINUOUSRATE | DSCAPS_EMULDRIVER));
    EXPECT_LT(info.minrate, 44100u);
    EXPECT_GT(info.maxrate, 88200u);
    EXPECT_GT(info.latency, 0u);

    TempDir dir;
    HSTREAM handle =
        BASS_StreamCreateFile(FALSE, WriteWav(dir, "a.wav", 44100, 2, Sine(44100 * 2, 2, 440, 44100, 8000)).c_str(), 0, 0, 0);
    ASSERT_TRUE(BASS_Start());
    ASSERT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The position is in bytes; 16-bit stereo at 44100 Hz has 176400 of them per second.
    double played = BASS_ChannelBytes2Seconds(handle, BASS_ChannelGetPosition(handle));
    // The bounds are wide because the device runs on the real clock and a busy machine may start
    // or wake it late. The sound lasts 2 s, so it is still playing here.
    EXPECT_GT(played, 0.1);
    EXPECT_LT(played, 1.5);
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_PLAYING));
    float cpu = BASS_GetCPU();
    EXPECT_TRUE(std::isfinite(cpu));
    EXPECT_GE(cpu, 0.0f);
    BASS_Free();
    // The old handle can still be asked about after the library is freed, and reads as stopped.
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_STOPPED));
}

// A device that opens or not, and says whether it is a sound device of its own.
class FakeDevice : public audiolib::TOutputSink {
public:
    FakeDevice(bool opens, bool emulated) : opens_(opens), emulated_(emulated) {}
    // The render function is dropped, so nothing is ever mixed through this device.
    bool Open(int, audiolib::TRenderFunction) override { return opens_; }
    void Close() override { ++Closed; }
    void Wake() override {}
    std::size_t LatencyFrames() const override { return 0; }
    std::string Description() const override { return ""; }
    bool Emulated() const override { return emulated_; }
    // The test keeps its own shared pointer to the device, so it can read this after the library
    // has let go.
    int Closed = 0;

private:
    bool opens_, emulated_;
};

TEST(DeviceTest, ADeviceThatDoesNotOpenFailsInitAndIsReleased)
{
    auto sink = std::make_shared<FakeDevice>(false, false);
    audiolib::InstallOutputSink(sink);
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_DEVICE));
    // A failed open is still followed by one close.
    EXPECT_EQ(sink->Closed, 1);
    // The failed initialisation leaves the library uninitialised, so it cannot be started.
    EXPECT_FALSE(BASS_Start());
    audiolib::InstallOutputSink(nullptr);
}

// SDL's dummy driver above is emulated; a real device is not.
TEST(DeviceTest, OnlyAnOutputWithoutADeviceIsReportedEmulated)
{
    // Each round installs its device before initialising and frees the library after, so the flags
    // come from that device alone.
    for (bool emulated : {false, true}) {
        audiolib::InstallOutputSink(std::make_shared<FakeDevice>(true, emulated));
        ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
        BASS_INFO info {};
        BASS_GetInfo(&info);
        EXPECT_EQ((info.flags & DSCAPS_EMULDRIVER) != 0, emulated);
        EXPECT_TRUE(info.flags & DSCAPS_CONTINUOUSRATE);
        BASS_Free();
    }
    // Detached so that a later test does not open on the fake device.
    audiolib::InstallOutputSink(nullptr);
}

TEST(DeviceTest, BufferLengthIsClampedAndReported)
{
    // Lengths are in seconds, limited to 0.05 to 5: 0.01 is raised to 0.05 and 10 is cut to 5. The
    // call returns the length applied, and needs no initialised library.
    struct Case {
        float Asked, Applied;
    } cases[] = {{0.01f, 0.05f}, {0.05f, 0.05f}, {0.35f, 0.35f}, {5.0f, 5.0f}, {10.0f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BASS_SetBufferLength(c.Asked), c.Applied) << c.Asked;
}

TEST(DeviceTest, TheRecorderOpensNoCaptureDevice)
{
    // Device 1 is refused, while -1, the default, is accepted below.
    EXPECT_FALSE(BASS_RecordInit(1));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_DEVICE));
    ASSERT_TRUE(BASS_RecordInit(-1));
    // The rate is checked when recording starts, not at initialisation: 48000 Hz is refused as a
    // format error.
    EXPECT_FALSE(BASS_RecordStart(48000, 0, [](void*, DWORD, DWORD) -> BOOL { return TRUE; }, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_FORMAT));
    BASS_RecordFree();
}

}  // namespace
