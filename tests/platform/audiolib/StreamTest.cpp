// Each file kind made by a real encoder, played through the manual sink.
#include "AudioFixtures.h"

#include "platform/audiolib/basswma.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>

namespace {

// One row of the parameter table that drives FileKindTest. The plain and WMA streams and the
// modules go through different entry points, so the row carries its calls as function pointers and
// the tests stay the same for each kind. Lengths and positions are bytes in the channel's own
// format.
struct FileKind {
    const char* Name;
    std::function<std::string(const TempDir&)> Make;
    HSTREAM (*Create)(const std::string& path);
    QWORD (*Length)(DWORD handle);
    BOOL (*Play)(DWORD handle);
    QWORD (*GetPosition)(DWORD handle);
    double Seconds;    // the fixture's length
    // Also sets how close to the end the first test may still expect the channel to be playing.
    double Tolerance;  // seconds: encoders add or drop a little
};

// A 2 s 440 Hz stereo sine at 44100 Hz, made by sox and encoded by the command.
std::string MakeEncoded(const TempDir& dir, const std::string& name, const std::string& command)
{
    // The command must hold both words in capitals: the first IN and the first OUT are replaced,
    // and a missing one makes replace() throw std::out_of_range.
    std::string wav = dir.file("source.wav"), out = dir.file(name);
    Encode("sox -n -r 44100 -c 2 -b 16 " + wav + " synth 2 sine 440 gain -6");
    std::string cmd = command;
    cmd.replace(cmd.find("IN"), 2, wav);
    cmd.replace(cmd.find("OUT"), 3, out);
    Encode(cmd);
    return out;
}

// These wrappers fix the extra arguments so that each call fits a FileKind pointer; functions that
// already have the right shape go into the table directly.
HSTREAM CreateStream(const std::string& path) { return BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0); }
HSTREAM CreateWma(const std::string& path) { return BASS_WMA_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0); }
HSTREAM LoadMusic(const std::string& path) { return BASS_MusicLoad(FALSE, path.c_str(), 0, 0, BASS_MUSIC_RAMP | BASS_MUSIC_CALCLEN); }
QWORD MusicLength(DWORD handle) { return BASS_MusicGetLength(handle, -1); }
BOOL PlayStream(DWORD handle) { return BASS_StreamPlay(handle, FALSE, 0); }
BOOL PlayWma(DWORD handle) { return BASS_WMA_StreamPlay(handle, FALSE, 0); }

// A Tolerance of 0 demands the exact length within rounding, while 0.03 s for MP3 allows about
// 1323 frames of encoder padding.
const FileKind Kinds[] = {
    {"WAV", [](const TempDir& d) { return MakeEncoded(d, "song.wav", "cp IN OUT"); }, CreateStream,
     BASS_StreamGetLength, PlayStream, BASS_ChannelGetPosition, 2.0, 0},
    {"MP3", [](const TempDir& d) { return MakeEncoded(d, "song.mp3", "lame --quiet -b 128 IN OUT"); }, CreateStream,
     BASS_StreamGetLength, PlayStream, BASS_ChannelGetPosition, 2.0, 0.03},
    {"Ogg", [](const TempDir& d) { return MakeEncoded(d, "song.ogg", "oggenc -Q -o OUT IN"); }, CreateStream,
     BASS_StreamGetLength, PlayStream, BASS_ChannelGetPosition, 2.0, 0},
    {"WMA", [](const TempDir& d) { return MakeEncoded(d, "song.wma", "ffmpeg -v quiet -y -i IN -c:a wmav2 -b:a 128k OUT"); },
     CreateWma, BASS_WMA_StreamGetLength, PlayWma, BASS_WMA_ChannelGetPosition, 2.0, 0.1},
    {"WMV",
     [](const TempDir& d) {
         // The test picture has no end of its own, so -shortest is what stops the encoder when the
         // 2 s sound runs out.
         return MakeEncoded(d, "clip.wmv", "ffmpeg -v quiet -y -f lavfi -i testsrc=size=64x48:rate=10 -i IN "
                                           "-c:v wmv2 -c:a wmav2 -shortest OUT");
     },
     CreateWma, BASS_WMA_StreamGetLength, PlayWma, BASS_WMA_ChannelGetPosition, 2.0, 0.2},
    {"Module", [](const TempDir& d) { return WriteModule(d, "song.mod"); }, LoadMusic, MusicLength,
     BASS_MusicPlay, BASS_ChannelGetPosition, 1.92, 0.001},
};

class FileKindTest : public ManualOutputTest, public testing::WithParamInterface<FileKind> {
protected:
    // Conversion needs the open handle, because the same byte count is a different time in another
    // rate or channel count.
    double Seconds(QWORD bytes) { return BASS_ChannelBytes2Seconds(handle, bytes); }
    double Position() { return Seconds(GetParam().GetPosition(handle)); }

    TempDir dir;
    HSTREAM handle = 0;
};

TEST_P(FileKindTest, PlaysSeeksPausesAndEndsAfterTheLastSample)
{
    const FileKind& kind = GetParam();
    handle = kind.Create(kind.Make(dir));
    ASSERT_NE(handle, 0u) << BASS_ErrorGetCode();
    QWORD length = kind.Length(handle);
    // The added 1e-4 s is about four frames, enough for rounding between bytes and seconds where
    // Tolerance is 0.
    EXPECT_NEAR(Seconds(length), kind.Seconds, kind.Tolerance + 1e-4);
    EXPECT_EQ(BASS_ChannelGetFlags(handle), 0u);

    ASSERT_TRUE(kind.Play(handle));
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_PLAYING));
    Advance(44100);
    EXPECT_NEAR(Position(), 1.0, 1e-4);

    // The new position must show before anything more is mixed. An MP3 frame lasts about 26 ms, so
    // reporting the nearest frame border instead of the asked time would fail here.
    ASSERT_TRUE(BASS_ChannelSetPosition(handle, BASS_ChannelSeconds2Bytes(handle, 0.5f)));
    EXPECT_NEAR(Position(), 0.5, 1e-4);
    Advance(4410);
    EXPECT_NEAR(Position(), 0.6, 1e-4);

    ASSERT_TRUE(BASS_ChannelPause(handle));
    // A full second is taken while paused: each sample must be zero and the position must not
    // move, so the pause neither leaks sound nor skips any.
    auto silent = Advance(44100);
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), static_cast<long>(silent.size()));
    EXPECT_NEAR(Position(), 0.6, 1e-4);
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_PAUSED));
    ASSERT_TRUE(BASS_ChannelResume(handle));

    // The end shows only once the last frame was mixed, and the position then is the length.
    auto remaining = static_cast<std::size_t>((Seconds(length) - 0.6) * 44100 + 0.5);
    // At least one frame, so that exact kinds are tested too. For the WAV, 1.4 s remain, which is
    // 61740 frames: after 61739 it must still play, and two frames later it must have stopped.
    auto margin = static_cast<std::size_t>(kind.Tolerance * 44100) + 1;
    Advance(remaining - margin);
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_PLAYING));
    Advance(2 * margin);
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_STOPPED));
    // More frames were asked for than the song had left, yet the position stops at the length and
    // does not count the silence.
    EXPECT_NEAR(Position(), Seconds(length), 1e-4);
}

TEST_P(FileKindTest, PlayAfterTheEndStartsAgain)
{
    const FileKind& kind = GetParam();
    handle = kind.Create(kind.Make(dir));
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(kind.Play(handle));
    // The extra 8820 frames are 0.2 s, the largest Tolerance in the table, so the longest accepted
    // fixture has also ended by now.
    Advance(static_cast<std::size_t>(kind.Seconds * 44100) + 8820);
    ASSERT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_STOPPED));
    ASSERT_TRUE(kind.Play(handle));
    Advance(4410);
    // Only a restart from the beginning gives 0.1 s; going on from the old position would report
    // the length or more.
    EXPECT_NEAR(Position(), 0.1, 1e-4);
}

// The lambda turns Name into the test's suffix, so each Name must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FileKindTest, testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.Name); });

class StreamTest : public ManualOutputTest {
protected:
    TempDir dir;
};

// At the output's own rate and full volume the samples must pass through unchanged. The 1000
// stereo frames are 2000 samples; 1200 frames are taken, so the last 400 samples must be silence,
// with no fade and no repeat.
TEST_F(StreamTest, WavPlaysSampleExact)
{
    auto samples = Sine(1000, 2, 1000, 44100, 12000);
    HSTREAM handle = BASS_StreamCreateFile(FALSE, WriteWav(dir, "a.wav", 44100, 2, samples).c_str(), 0, 0, 0);
    ASSERT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
    auto out = Advance(1200);
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 2000), samples);
    EXPECT_EQ(std::count(out.begin() + 2000, out.end(), 0), 400);
}

// An MP3 with a foreign ending, an Ogg with a meaningless one and a WAV that claims to be an MP3
// must all open, so the choice of decoder cannot rest on the extension.
TEST_F(StreamTest, RecognisesTheContentWhateverTheName)
{
    std::string wav = WriteWav(dir, "real.wav", 44100, 2, Sine(4410, 2, 440, 44100, 1000));
    Encode("lame --quiet " + wav + " " + dir.file("song.mp3.temp"));
    Encode("oggenc -Q -o " + dir.file("song.dat") + " " + wav);
    Encode("cp " + wav + " " + dir.file("song.mp3"));
    for (const char* name : {"song.mp3.temp", "song.dat", "song.mp3"}) {
        HSTREAM handle = BASS_StreamCreateFile(FALSE, dir.file(name).c_str(), 0, 0, 0);
        EXPECT_NE(handle, 0u) << name;
        BASS_StreamFree(handle);
    }
}

// Separates two failures: FILEOPEN for what is missing or is no regular file, and FILEFORM for a
// file that can be read but is not of the family asked for. A good WMA file is therefore refused
// by the plain stream call, and a good WAV by the WMA and module calls.
TEST_F(StreamTest, ErrorCodes)
{
    std::string text = dir.write("notes.mp3", "just some text, not sound\n");
    std::string module = WriteModule(dir, "song.mod");
    std::string wav = WriteWav(dir, "song.wav", 44100, 2, Sine(4410, 2, 440, 44100, 1000));
    Encode("ffmpeg -v quiet -y -i " + wav + " -c:a wmav2 " + dir.file("song.wma"));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(dir.file("pipe.mp3").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.mp3").c_str()), 0);  // zeros without end

    struct Case {
        std::string Path;
        HSTREAM (*Create)(BOOL, const void*, DWORD, DWORD, DWORD);
        // The WMA calls report through an error function of their own, so each row names the one
        // that belongs to its Create.
        DWORD (*ErrorCode)();
        DWORD Expected;
    } cases[] = {
        {dir.file("missing.mp3"), BASS_StreamCreateFile, BASS_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {dir.file("missing.wma"), BASS_WMA_StreamCreateFile, BASS_WMA_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {dir.file("missing.xm"), BASS_MusicLoad, BASS_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {dir.path(), BASS_StreamCreateFile, BASS_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {dir.file("pipe.mp3"), BASS_StreamCreateFile, BASS_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {dir.file("zero.mp3"), BASS_StreamCreateFile, BASS_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {dir.file("zero.mp3"), BASS_WMA_StreamCreateFile, BASS_WMA_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {dir.file("zero.mp3"), BASS_MusicLoad, BASS_ErrorGetCode, BASS_ERROR_FILEOPEN},
        {text, BASS_StreamCreateFile, BASS_ErrorGetCode, BASS_ERROR_FILEFORM},
        {module, BASS_StreamCreateFile, BASS_ErrorGetCode, BASS_ERROR_FILEFORM},
        {dir.file("song.wma"), BASS_StreamCreateFile, BASS_ErrorGetCode, BASS_ERROR_FILEFORM},
        {wav, BASS_WMA_StreamCreateFile, BASS_WMA_ErrorGetCode, BASS_ERROR_FILEFORM},
        {wav, BASS_MusicLoad, BASS_ErrorGetCode, BASS_ERROR_FILEFORM},
    };
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.Create(FALSE, c.Path.c_str(), 0, 0, 0), 0u) << c.Path;
        EXPECT_EQ(c.ErrorCode(), c.Expected) << c.Path;
        // Catches a refusal that comes only after much reading; one that never came would hang in
        // Create above.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.Path;
    }
}

TEST_F(StreamTest, MonoKeepsItsFlagAndPlaysOnBothSides)
{
    auto samples = Sine(2000, 1, 1000, 44100, 8000);
    HSTREAM handle = BASS_StreamCreateFile(FALSE, WriteWav(dir, "mono.wav", 44100, 1, samples).c_str(), 0, 0, 0);
    // The flag tells callers the source is mono, although the output is stereo.
    EXPECT_EQ(BASS_ChannelGetFlags(handle), DWORD(BASS_SAMPLE_MONO));
    EXPECT_EQ(BASS_StreamGetLength(handle), 4000u);  // its own format: 2000 16-bit mono frames
    ASSERT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
    auto out = Advance(2000);
    // Both sides carry the full sample value, neither halved nor mixed.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(out[i * 2], samples[i]) << i;
        ASSERT_EQ(out[i * 2 + 1], samples[i]) << i;
    }
}

TEST_F(StreamTest, OwnRateIsResampledAndTheFrequencyAttributeActsAtOnce)
{
    HSTREAM handle =
        BASS_StreamCreateFile(FALSE, WriteWav(dir, "low.wav", 22050, 2, Sine(22050 * 4, 2, 441, 22050, 10000)).c_str(), 0, 0, 0);
    // Frames times 4 bytes: 88200 frames at 22050 Hz are 352800 bytes, which is 4 s, however fast
    // the output runs.
    EXPECT_EQ(BASS_StreamGetLength(handle), 22050u * 4 * 4);
    EXPECT_FLOAT_EQ(BASS_ChannelBytes2Seconds(handle, BASS_StreamGetLength(handle)), 4.0f);
    ASSERT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
    // One second of output uses up only 22050 source frames, so the position is 1 s and not 2.
    auto out = Advance(44100);
    EXPECT_NEAR(BASS_ChannelBytes2Seconds(handle, BASS_ChannelGetPosition(handle)), 1.0, 0.01);
    // A 441 Hz sine at 44100 Hz: 100 frames a period, so a frame and the one 100 on match.
    for (int i = 2000; i < 2100; ++i)
        ASSERT_NEAR(out[i * 2], out[(i + 100) * 2], 40) << i;

    // The -1 and -101 leave volume and pan as they are. At 44100 the half second of output below
    // uses a whole second of the source, taking the position from 1.0 to 2.0; at its own rate the
    // next half second adds only 0.5.
    ASSERT_TRUE(BASS_ChannelSetAttributes(handle, 44100, -1, -101));  // twice its own rate
    Advance(22050);
    EXPECT_NEAR(BASS_ChannelBytes2Seconds(handle, BASS_ChannelGetPosition(handle)), 2.0, 0.01);
    ASSERT_TRUE(BASS_ChannelSetAttributes(handle, 0, -1, -101));  // back to its own
    Advance(22050);
    EXPECT_NEAR(BASS_ChannelBytes2Seconds(handle, BASS_ChannelGetPosition(handle)), 2.5, 0.01);
}

// Volume and master are percentages that scale both sides, while pan lowers only the side it moves
// away from: 50 halves the left and leaves the right at 10000.
TEST_F(StreamTest, VolumePanAndMasterVolume)
{
    struct Case {
        int Volume, Pan, Master;
        int Left, Right;
    } cases[] = {
        {100, 0, 100, 10000, 10000}, {50, 0, 100, 5000, 5000}, {100, -100, 100, 10000, 0},
        {100, 50, 100, 5000, 10000}, {100, 0, 50, 5000, 5000}, {0, 0, 100, 0, 0},
    };
    std::vector<std::int16_t> constant(44100 * 2, 10000);
    std::string path = WriteWav(dir, "dc.wav", 44100, 2, constant);
    for (const Case& c : cases) {
        // A new channel for each row, so that no volume or pan carries over; the master volume
        // belongs to the output and is set again each time.
        HSTREAM handle = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
        ASSERT_TRUE(BASS_ChannelSetAttributes(handle, -1, c.Volume, c.Pan));
        ASSERT_TRUE(BASS_SetVolume(static_cast<DWORD>(c.Master)));
        ASSERT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
        // The first frame is checked, so the gain must apply from the start without a ramp.
        auto out = Advance(10);
        EXPECT_EQ(out[0], c.Left) << c.Volume << " " << c.Pan << " " << c.Master;
        EXPECT_EQ(out[1], c.Right) << c.Volume << " " << c.Pan << " " << c.Master;
        BASS_StreamFree(handle);
    }
    EXPECT_FALSE(BASS_ChannelSetAttributes(0x7777, -1, 50, -101));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_HANDLE));
    EXPECT_FALSE(BASS_SetVolume(101));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_ILLPARAM));
}

// Pausing the output is not pausing a channel: the position stands still at 4410 frames, yet the
// channel still reports PLAYING, and after BASS_Start it goes on from the same frame.
TEST_F(StreamTest, OutputPauseHoldsEveryChannel)
{
    HSTREAM handle = BASS_StreamCreateFile(FALSE, WriteWav(dir, "a.wav", 44100, 2, Sine(44100, 2, 440, 44100, 1000)).c_str(), 0, 0, 0);
    ASSERT_TRUE(BASS_StreamPlay(handle, FALSE, 0));
    Advance(4410);
    ASSERT_TRUE(BASS_Pause());
    Advance(44100);
    EXPECT_EQ(BASS_ChannelGetPosition(handle), 4410u * 4);
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_PLAYING));
    ASSERT_TRUE(BASS_Start());
    Advance(4410);
    EXPECT_EQ(BASS_ChannelGetPosition(handle), 8820u * 4);
}

TEST_F(StreamTest, FreedHandleFails)
{
    HSTREAM handle = BASS_StreamCreateFile(FALSE, WriteWav(dir, "a.wav", 44100, 2, Sine(100, 2, 440, 44100, 1000)).c_str(), 0, 0, 0);
    BASS_StreamFree(handle);
    EXPECT_FALSE(BASS_StreamPlay(handle, FALSE, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_HANDLE));
    // The position call signals failure with all bits set; BASS_ChannelIsActive has no such value
    // and answers STOPPED for a handle that is gone.
    EXPECT_EQ(BASS_ChannelGetPosition(handle), QWORD(-1));
    EXPECT_EQ(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_STOPPED));
}

// A module is sought in seconds but reports its position in bytes, so second 1 reads back as 44100
// frames of 4 bytes. The fixture lasts 1.92 s, so second 60 must be refused rather than clamped to
// the end.
TEST_F(StreamTest, ModuleSeeksBySecondsInTheLowWord)
{
    HMUSIC handle = BASS_MusicLoad(FALSE, WriteModule(dir, "song.mod").c_str(), 0, 0, BASS_MUSIC_RAMP | BASS_MUSIC_CALCLEN);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(BASS_ChannelSetPosition(handle, MAKEMUSICPOS(1)));
    EXPECT_EQ(BASS_ChannelGetPosition(handle), 44100u * 4);
    EXPECT_FALSE(BASS_ChannelSetPosition(handle, MAKEMUSICPOS(60)));  // past the end
    EXPECT_EQ(BASS_ErrorGetCode(), DWORD(BASS_ERROR_POSITION));
}

}  // namespace
