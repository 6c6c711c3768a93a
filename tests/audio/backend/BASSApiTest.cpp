// The back-end's pure parts: file types, conversions and texts, the device report, the
// version check, and the callbacks run on blocks made in the test.
#include "audio/BASSApi.h"
#include "audio/BASSCallbacks.h"
#include "audio/EQFilters.h"
#include "plugins/WinAmpDSPPlugin_API.h"

#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

// Checks the back-end's calculations, texts and sample callbacks by calling them directly with
// numbers and blocks made in the tests, without playing a song. Much of the tested code works on
// globals such as the pitch level, the current plug-in module or the equalizer positions, so a
// test sets these first, makes the call, and then reads the resulting text, the block changed in
// place or the remaining state. The plug-in tests share a fixture that sets up the work buffer and
// a fake module around each test.
TEST(BASSApi, FileTypeFromExtension)
{
    // Case is ignored and only the last part of the path counts, so "/m.mp3/noext" has no type. A
    // final ".temp" is taken off first: "song.mp3.temp" is judged as "song.mp3", while "song.TEMP"
    // has no extension left.
    const struct {
        const char* path;
        TSongFileType type;
    } cases[] = {
        {"/m/a.mp3", sftStream},           {"/m/a.MP2", sftStream},        {"/m/a.mp1", sftStream},
        {"/m/a.Ogg", sftStream},           {"/m/a.wav", sftStream},        {"/m/a.wma", sftWMAStream},
        {"/m/a.WMV", sftWMAStream},        {"/m/a.xm", sftMusicModule},    {"/m/a.mod", sftMusicModule},
        {"/m/a.s3m", sftMusicModule},      {"/m/a.it", sftMusicModule},    {"/m/a.mtm", sftMusicModule},
        {"/m/a.umx", sftMusicModule},      {"/dev/sr0/Track01.cda", sftCDTrack},
        {"/m/song.mp3.temp", sftStream},   {"/m/song.XM.TEMP", sftMusicModule},
        {"/m/song.TEMP", sftNone},         {"/m/a.flac", sftNone},         {"/m/noext", sftNone},
        {"/m.mp3/noext", sftNone},         {"/m/a.mp3.bak", sftNone},
    };
    for (const auto& c : cases) {
        // Set to another value before each call, so that the check below shows the call itself
        // resets the global; the type found is only returned.
        SongFileType = sftStream;
        EXPECT_EQ(GetSongFileType(c.path), c.type) << c.path;
        EXPECT_EQ(SongFileType, sftNone) << c.path;
    }
}

TEST(BASSApi, PercentagesAndVersionText)
{
    EXPECT_EQ(PercentOf(50, 200), 100);
    // 33 percent of 10 is 3.3, and the fraction is dropped.
    EXPECT_EQ(PercentOf(33, 10), 3);
    EXPECT_EQ(PercentFrom(100, 200), 50);
    EXPECT_EQ(PercentFrom(5, 0), 500);   // a total of 0 counts as 1
    EXPECT_EQ(PercentFrom(5, -3), 500);
    // 8589934592 is 2 to the 33rd, so the calculation must not pass through 32 bits.
    EXPECT_EQ(PercentFrom(8589934592LL, 8589934592LL * 2), 50);
    // The low word is the major number and the high word the minor one, both written in decimal:
    // 0x000C0002 gives 2 and 12.
    EXPECT_EQ(BassVersionText(0x00070001), "1.7");
    EXPECT_EQ(BassVersionText(0x000C0002), "2.12");
}

// The pitch and balance texts, and the values passed to the library, with no song loaded.
TEST(BASSApi, PitchAndBalanceTexts)
{
    SongFileType = sftNone;
    const struct {
        int pitch, frequency;
        const char* text;
    } pitches[] = {{0, 22050, "50%"},  {25, 33075, "75%"},  {49, 43659, "99%"}, {50, 0, "100%"},
                   {51, 44982, "102%"}, {75, 66150, "150%"}, {100, 88200, "200%"}};
    // Below the middle a step is 441 Hz and one percent, so 25 gives 22050 + 25 * 441 = 33075 and
    // 75%. Above it a step is 882 Hz and two percent, so 51 gives 44982 and 102%. The middle
    // itself gives 0, not 44100.
    for (const auto& p : pitches) {
        EXPECT_EQ(PitchToFrequency(p.pitch), p.frequency) << p.pitch;
        PitchLevel = p.pitch;
        BassSetPitch();
        EXPECT_EQ(PitchText, p.text) << p.pitch;
    }
    const struct {
        int balance, pan;
        const char* text;
    } balances[] = {{0, -100, "-100%"}, {50, 0, "0%"}, {100, 100, "100%"}, {49, -2, "-2%"}};
    // The pan is twice the distance from the middle: 49 gives (49 - 50) * 2 = -2.
    for (const auto& b : balances) {
        EXPECT_EQ(BalanceToPan(b.balance), b.pan) << b.balance;
        BalanceLevel = b.balance;
        BassSetBalance();
        EXPECT_EQ(BalanceText, b.text) << b.balance;
    }
    VolumeLevel = 37;
    BassSetVolume();
    EXPECT_EQ(VolumeText, "37%");
}

TEST(BASSApi, DeviceReportWithoutCapabilities)
{
    // The figures all differ, so two swapped fields would show in the text. The second value, the
    // flags, is 0: each capability then reads as missing, except DirectSound support, because its
    // flag marks emulation.
    BASS_INFO info {48, 0, 1, 2, 3, 4, 8000, 48000, 9, 10, 11, 12};
    EXPECT_EQ(BuildDeviceInfoText("Test device", info),
              "Sound Device used by Quorvel Audio Player : Test device\r\r"
              "Device Capabilities\r"
              "------------------------------\r"
              "The device doesn't support all sampling rates between minimum and maximum sampling rate.\r"
              "The device's drivers have DirectSound support.\r"
              "The device's drivers have not been certified by Microsoft.\r"
              "Mono samples are not supported by hardware mixing, but only by software mixing.\r"
              "Stereo samples are not supported by hardware mixing, but only by software mixing.\r"
              "8 bit samples are not supported by hardware mixing, but only by software mixing.\r"
              "16 bit samples are not supported by hardware mixing, but only by software mixing.\r"
              "\r"
              "Device Hardware Info\r"
              "-----------------------------------\r"
              "Sound Device total hardware memory = 1\r"
              "Sound Device free hardware memory = 2\r"
              "Free sample slots in hardware = 3\r"
              "Free 3D sample slots in hardware = 4\r"
              "Minimum sampling rate supported by the hardware = 8000\r"
              "Maximum sampling rate supported by the hardware = 48000\r"
              "DirectX version = 11\r"
              "Device Latency = 12ms\r"
              "Minimum Recommended Buffer Length = 10ms");
}

TEST(BASSApi, DeviceReportCapabilities)
{
    const std::string allSet =
        "The device supports all sampling rates between minimum and maximum sampling rate.\r"
        "The device's drivers do NOT have DirectSound support, so it is being emulated.\r"
        "Updated drivers should be installed.\r"
        "The device's drivers have been certified by Microsoft.\r"
        "Mono samples are supported by hardware mixing.\r"
        "Stereo samples are supported by hardware mixing.\r"
        "8 bit samples are supported by hardware mixing.\r"
        "16 bit samples are supported by hardware mixing.\r\r";
    BASS_INFO info {};
    // Seven bits are set, one for each of the seven capability statements. The search text
    // includes the dashes before them and the blank line after them, so no other line can slip in
    // between.
    info.flags = 0xF70;
    EXPECT_NE(BuildDeviceInfoText("", info).find("------------------------------\r" + allSet), std::string::npos);
    // With this bit alone only the DirectSound statement changes, together with the advice on
    // drivers that belongs to it; its neighbours keep their negative form.
    info.flags = 0x20;
    const std::string onlyEmulated = BuildDeviceInfoText("", info);
    EXPECT_NE(onlyEmulated.find("doesn't support all sampling rates"), std::string::npos);
    EXPECT_NE(onlyEmulated.find("emulated.\rUpdated drivers should be installed.\rThe device's drivers have not been"),
              std::string::npos);
    // Every figure is unsigned.
    info.hwsize = 0xFFFFFFFFu;
    // Printed as a signed number this would be -1.
    EXPECT_NE(BuildDeviceInfoText("", info).find("total hardware memory = 4294967295\r"), std::string::npos);
}

namespace {
// Records every box it is shown and reports on stderr whether it was the expected one.
class ExpectOneBox : public TMessageService {
public:
    explicit ExpectOneBox(std::string text) : text_(std::move(text)) {}
    // The box is shown in the death test's child process, whose memory the parent cannot see, so
    // the verdict travels through stderr. The call returns as if OK had been pressed, which lets
    // the caller go on to end the program.
    TMessageResult Show(const std::string& title, const std::string& text, TMessageKind kind,
                        TMessageButtons) override
    {
        std::fprintf(stderr, "%s\n", title == "Error" && text == text_ && kind == TMessageKind::mkError
                                         ? "expected box"
                                         : "unexpected box");
        return TMessageResult::mrOK;
    }

private:
    std::string text_;
};
}  // namespace

TEST(BASSApiDeathTest, WrongLibraryVersionEndsTheProgram)
{
    // In this style the child process starts the test program afresh instead of only forking,
    // which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string text =
        "Error : BASS version 1.7 was not loaded because the bass.dll version is incorrect.\r"
        "          This version of Quorvel Audio Player works only with BASS version 1.7.\r"
        "          Get the correct bass.dll version to make Quorvel Audio Player work.\r\n"
        "(error code: " + std::to_string(static_cast<std::int32_t>(BASS_ErrorGetCode())) + ")";
    // These are versions 1.8, 2.7 and 0.0: a wrong minor number, a wrong major number and no
    // version at all.
    for (DWORD version : {0x00080001u, 0x00070002u, 0u}) {
        // The pattern must cover the whole of stderr. Without the leading anchor "unexpected box"
        // would match as well, and a second box would add a line and fail.
        EXPECT_EXIT(
            {
                ExpectOneBox box(text);
                SetMessageService(&box);
                CheckBASSVersion(version);
            },
            testing::ExitedWithCode(EXIT_FAILURE), "^expected box\n$")
            << version;
    }
    CheckBASSVersion(0x00070001);  // 1.7 passes without a box
}

// --- the callbacks on blocks made here

TEST(AutoVolume, ConstantSignalRaisesTheGainAfterOneWindow)
{
    // The block below is exactly one window of 88200 samples long.
    TAutoVolumeState state {1.0, 88200, 0, 0, 0};
    std::vector<std::int16_t> block(88200, 20000);
    AutoVolumeProcess(state, block.data(), block.size());
    // The gain changes only when the window is complete, so even the last sample is still
    // multiplied by 1.0.
    EXPECT_EQ(block.back(), 20000);
    EXPECT_DOUBLE_EQ(state.AutoGain, 1.03);
    EXPECT_EQ(state.AutoCount, 0);
    EXPECT_EQ(state.AutoPeak, 0);
    std::int16_t next[2] = {20000, -20000};
    AutoVolumeProcess(state, next, 2);
    // 20000 * 1.03 = 20600. The peak is taken after the gain is applied, and the count goes by
    // samples, not frames, so it is 2.
    EXPECT_EQ(next[0], 20600);
    EXPECT_EQ(next[1], -20600);
    EXPECT_EQ(state.AutoPeak, 20600);
    EXPECT_EQ(state.AutoCount, 2);
}

TEST(AutoVolume, LoudSamplesCutTheGainAndRestartTheWindow)
{
    // A result of 30000 already counts as loud. In the second row 25000 * 1.5 = 37500 is limited
    // to 32767, but the cut uses 37500: 37500 * 0.04 / 30000 = 0.05, which leaves a gain of 1.45.
    const struct {
        double gain;
        std::int16_t in, out;
        double cut;  // by the magnitude before the limit
    } cases[] = {{1.6, 20000, 32000, 32000 * 0.04 / 30000},
                 {1.5, 25000, 32767, 37500 * 0.04 / 30000},
                 {1.5, -25000, -32768, 37500 * 0.04 / 30000},
                 {1.0, 30000, 30000, 0.04}};
    for (const auto& c : cases) {
        // The count and the peak start above zero so that the zeros checked below show the
        // restart.
        TAutoVolumeState state {c.gain, 88200, 17, 500, 0};
        std::int16_t s = c.in;
        AutoVolumeProcess(state, &s, 1);
        EXPECT_EQ(s, c.out) << c.in;
        EXPECT_DOUBLE_EQ(state.AutoGain, c.gain - c.cut) << c.in;
        EXPECT_EQ(state.AutoCount, 0);
        EXPECT_EQ(state.AutoPeak, 0);
    }
}

TEST(AutoVolume, SilenceAndQuietPassagesDoNotBlowTheGainUp)
{
    TAutoVolumeState state {1.0, 1000, 0, 0, 0};
    std::vector<std::int16_t> silence(10 * 1000, 0);
    AutoVolumeProcess(state, silence.data(), silence.size());
    EXPECT_DOUBLE_EQ(state.AutoGain, 1.0);  // a window with peak 0 leaves the gain alone
    // One hundred windows with a peak of 10. A fixed step of 0.03, as for the louder signal above,
    // would bring the gain only to 4, so the step has to grow as the passage gets quieter.
    std::vector<std::int16_t> quiet(100 * 1000, 10);
    AutoVolumeProcess(state, quiet.data(), quiet.size());
    EXPECT_DOUBLE_EQ(state.AutoGain, AutoVolumeMaxGain);
    // 10 times the highest gain gives 100.
    EXPECT_EQ(quiet.back(), 100);
}

namespace {
// What the fake module was handed in its latest call, and how many calls there were; -1 means that
// no call has filled the value in.
struct TModuleCall {
    int frames = -1, bits = -1, channels = -1, rate = -1, calls = 0;
};
TModuleCall g_call;
std::optional<std::int32_t> g_return;  // none: the frames given
// Makes the module fail after it has noted the call but before it touches a sample.
bool g_throw = false;

// Halves every sample and returns g_return; above the frames given it writes that many frames.
std::int32_t HalvingModifySamples(DSPPluginModule*, void* samples, std::int32_t count, std::int32_t bits,
                                  std::int32_t channels, std::int32_t rate)
{
    // Noted before the throw, so a failing call is counted too.
    g_call = {count, bits, channels, rate, g_call.calls + 1};
    if (g_throw)
        throw std::runtime_error("plug-in failure");
    const std::int32_t frames = g_return.value_or(count);
    auto* s = static_cast<std::int16_t*>(samples);
    // The loop runs to the larger of the two frame counts, so a smaller or negative result still
    // halves the whole block. Frames beyond those given are filled with 1234, a value that would
    // stand out if it were copied back.
    for (std::int32_t i = 0; i < std::max(frames, count) * channels; ++i)
        s[i] = static_cast<std::int16_t>(i < count * channels ? s[i] / 2 : 1234);
    return frames;
}

// Only the function that changes samples is filled in; the bridge is tested without the others.
DSPPluginModule g_module {"halving", nullptr, nullptr, nullptr, nullptr, HalvingModifySamples, nullptr};

class DSPBridge : public testing::Test {
protected:
    void SetUp() override
    {
        // The buffer exists before the module is made current, and TearDown goes the other way
        // round, so a current module is never left without its buffer.
        AllocateDSPWorkBuffer();
        CurrentDSPModule = &g_module;
        // The fake module's controls are globals, so each test starts them afresh.
        g_call = {};
        g_return.reset();
        g_throw = false;
    }
    void TearDown() override
    {
        CurrentDSPModule = nullptr;
        FreeDSPWorkBuffer();
    }
    // Even samples 2..32000, so halving gives Halved(i).
    static std::vector<std::int16_t> Ramp(std::size_t samples)
    {
        std::vector<std::int16_t> block(samples);
        for (std::size_t i = 0; i < samples; ++i)
            block[i] = static_cast<std::int16_t>(Halved(i) * 2);
        return block;
    }
    // Runs from 1 to 16000 and starts again, so sample 16000 is 1 once more. It is never 0, so a
    // sample that was cleared or left out is noticed, and its double still fits in 16 bits.
    static std::int16_t Halved(std::size_t i) { return static_cast<std::int16_t>(i % 16000 + 1); }
};
}  // namespace

TEST_F(DSPBridge, HandsTheBlockFormatAndCopiesTheResultBack)
{
    auto block = Ramp(2048);  // 4096 bytes
    // The length is in bytes. A stereo frame of 16-bit samples takes 4, so 4096 bytes are 1024
    // frames.
    DSPPluginDSPProc(1, 2, block.data(), 4096, 0);
    EXPECT_EQ(g_call.frames, 1024);
    EXPECT_EQ(g_call.bits, 16);
    EXPECT_EQ(g_call.channels, 2);
    EXPECT_EQ(g_call.rate, 44100);
    for (std::size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(block[i], Halved(i)) << i;
}

// Whatever the module returns (more frames than given, fewer, none, a negative count), the
// block's bytes are all copied back from the work buffer.
TEST_F(DSPBridge, TheModulesResultIsNotUsed)
{
    for (const std::int32_t returned : {2048 * 2, 2048, 100, 0, -5}) {
        // With 4096 the module writes 16384 bytes for a block of 8192, so the work buffer needs
        // room beyond the block, and the extra frames must not reach the caller.
        g_return = returned;
        auto block = Ramp(2048 * 2);  // 8192 bytes, the largest block the library hands
        DSPPluginDSPProc(1, 2, block.data(), 8192, 0);
        for (std::size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ(block[i], Halved(i)) << returned << " " << i;
    }
}

TEST_F(DSPBridge, LongBlocksGoInPiecesAndFailuresAreSwallowed)
{
    // Longer than the work buffer: every frame is processed, never past the buffer's end.
    auto block = Ramp(40000);
    // 40000 samples are 80000 bytes, or 20000 frames, which take three calls of the module.
    // Checking every sample also covers the joins between the pieces.
    DSPPluginDSPProc(1, 2, block.data(), 80000, 0);
    EXPECT_EQ(g_call.calls, 3);
    for (std::size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(block[i], Halved(i)) << i;

    g_throw = true;
    std::vector<std::int16_t> failing(4, 100);
    // The exception must end inside the callback, as the library that normally calls it cannot
    // handle one. The block then keeps its old samples.
    DSPPluginDSPProc(1, 2, failing.data(), 8, 0);
    EXPECT_EQ(failing, std::vector<std::int16_t>(4, 100));
    g_throw = false;
    DSPPluginDSPProc(1, 2, failing.data(), 8, 0);
    EXPECT_EQ(failing, std::vector<std::int16_t>(4, 50));  // the next block calls it again

    // No whole frame, or no module: unchanged.
    std::int16_t partial[2] = {8, 8};
    const int calls = g_call.calls;
    // 3 bytes are less than one stereo frame, so the module is not called at all.
    DSPPluginDSPProc(1, 2, partial, 3, 0);
    CurrentDSPModule = nullptr;
    DSPPluginDSPProc(1, 2, partial, 4, 0);
    EXPECT_EQ(g_call.calls, calls);
    EXPECT_EQ(partial[0], 8);
    EXPECT_EQ(partial[1], 8);
}

TEST(EQCallbacks, FlatEqualizerScalesBy09999TruncatingTowardZero)
{
    EQEnabled = true;
    EQPreampPosition = 50;
    EQBandPositions.fill(50);
    BassApplyEQSettings();
    // The filters remember samples from earlier blocks; clearing them makes the result depend on
    // this block alone.
    ClearEQHistory();
    std::array<std::int16_t, 8> stereo {10000, -1, 32767, -32768, 1, 20000, -10001, 0};
    EQStereoDSPProc(1, 2, stereo.data(), sizeof(stereo), 0);
    // 32767 * 0.9999 = 32763.7 becomes 32763. The negative values show the direction: -1 becomes
    // -0.9999 and then 0, where rounding down would give -1.
    EXPECT_EQ(stereo, (std::array<std::int16_t, 8> {9999, 0, 32763, -32764, 0, 19998, -9999, 0}));
    std::array<std::int16_t, 4> mono {10000, 10000, -10001, -10001};
    EQMonoDSPProc(1, 2, mono.data(), sizeof(mono), 0);
    EXPECT_EQ(mono, (std::array<std::int16_t, 4> {9999, 9999, -9999, -9999}));
    // The switch is global and would otherwise stay on for later tests.
    EQEnabled = false;
}

TEST(RecordCallback, KeepsTheRecordingGoing)
{
    std::int16_t block[4] {};
    // BASS stops a recording when its callback returns 0, so any other value will do.
    EXPECT_NE(BassRecordProc(block, sizeof(block), 0), 0);
}
