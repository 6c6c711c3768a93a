// The back-end through the front-end's procedure variables, over the audio library with a
// manual output sink: loading and transport for each file kind, positions, ends, errors,
// levels, data fetches and the sound-processing callbacks on the mixer.
#include "audio/BASSApi.h"
#include "audio/BASSCallbacks.h"
#include "platform/Conversions.h"
#include "platform/audiolib/ManualSink.h"
#include "platform/audiolib/basswma.h"
#include "playlist/PlaylistLine.h"
#include "plugins/WinAmpDSPPlugin_API.h"

#include "MessageRecorder.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TFrames = std::vector<std::int16_t>;

// SIDE is 0 for the left and 1 for the right sample of each interleaved pair. The widening to int
// comes before abs so that -32768 gives 32768; no frames give 0.
int Peak(const TFrames& frames, std::size_t side)
{
    int peak = 0;
    for (std::size_t i = side; i < frames.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(frames[i])));
    return peak;
}
int Peak(const TFrames& frames) { return std::max(Peak(frames, 0), Peak(frames, 1)); }

// A 16-bit stereo 44100 Hz WAV whose every sample is VALUE.
std::string MakeConstantWav(const TempDir& dir, const std::string& name, std::int16_t value, int frames)
{
    // Lowest byte first, as RIFF wants it: le(44100, 4) gives 44 AC 00 00, whatever the byte order
    // of the host.
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // Four bytes a frame: two channels of two bytes.
    const std::uint32_t data = static_cast<std::uint32_t>(frames) * 4;
    // The RIFF size counts everything after its own eight bytes, hence 36 + data for a 44-byte
    // header. With 0 frames the result is that bare header.
    std::string wav = "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
                      le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(data, 4);
    for (int i = 0; i < frames * 2; ++i)
        wav += le(static_cast<std::uint16_t>(value), 2);
    return dir.write(name, wav);
}

// Runs each test on a freshly loaded back-end and a fresh sink. Output moves when a test pulls
// frames through Advance, so positions and ends can be checked to the frame. The player's state is
// global, so SetUp puts the levels the tests change back to their middle or full place, and
// TearDown shuts the back-end down. An ASSERT inside a helper leaves that helper, not the test
// that called it.
class Backend : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The device tests at the end of the file register under the same condition, so whichever
        // suite runs first does it and the row is added once per process.
        if (!AudioAPIsToLoad[1].LoadProcedure)
            RegisterBASSApi();
    }
    void SetUp() override
    {
        sink = std::make_shared<audiolib::TManualSink>();
        // The sink has to be in place before LoadProcedure, which opens the output.
        audiolib::InstallOutputSink(sink);
        ASSERT_TRUE(SelectAudioAPI(1));
        CurrentAudioAPI.LoadProcedure();
        // The setter takes its value from the global and writes the applied one back, so a length
        // left by an earlier test must be overwritten here.
        BufferLength = 0.5L;
        AudioSetBufferLength();
        VolumeLevel = 100;
        BalanceLevel = 50;
        PitchLevel = 50;
        EQEnabled = false;
        CurrentDSPModule = nullptr;
    }
    void TearDown() override
    {
        // The module is a process-wide pointer; cleared here, it can't reach the next test.
        // AudioFreeAPI then runs a second time for the test that already shut down in its body.
        CurrentDSPModule = nullptr;
        AudioFreeAPI();
    }

    // Clears SongLoaded before the call, so that true afterwards can come from nothing but this
    // load.
    void Load(const std::string& path)
    {
        CurrentPlaylistLine = MakePlaylistLine(path);
        SongLoaded = false;
        AudioLoadSong();
    }
    void LoadAndPlay(const std::string& path)
    {
        Load(path);
        ASSERT_TRUE(SongLoaded) << path;
        // The three levels are applied to the channel of this load before it starts, so the first
        // frame pulled already has the volume, balance and pitch the test set.
        AudioSetVolume();
        AudioSetBalance();
        AudioSetPitch();
        AudioPlay();
    }
    // A one-track disc image of a 4 s sine in the CD system's drive.
    void InsertDisc()
    {
        // 4 s of raw CD sound are 705,600 bytes, exactly 300 sectors of 2352 bytes, so the track
        // has no part sector at its end.
        ASSERT_EQ(RunShell("sox -n -r 44100 -c 2 -b 16 -e signed -L -t raw '" + dir.file("disc.bin") +
                           "' synth 4 sine 500 vol 0.5"),
                  0);
        const std::string cue =
            dir.write("disc.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        // SetUp has already opened the CD system, so it is closed first and opened again on the
        // cue sheet.
        BASS_CDFree();
        ASSERT_TRUE(BASS_CDInit(cue.c_str(), 0));
    }
    TFrames Advance(std::size_t frames) { return sink->Advance(frames); }
    // The sink runs far faster than real time; the CD's reader thread fills its ring meanwhile.
    TFrames AdvanceCD(std::size_t frames)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return Advance(frames);
    }
    std::int64_t Position()
    {
        // The front-end reports through globals: the call refreshes SongCurrentSeconds, and
        // reading that without the call would give the value of the last update.
        AudioUpdatePosition();
        return SongCurrentSeconds;
    }
    bool Ended()
    {
        AudioCheckSongEnded();
        return SongFinished;
    }

    // Shared with the library, which got the same pointer in SetUp; the tests pull the mixed sound
    // out through this end.
    std::shared_ptr<audiolib::TManualSink> sink;
    TempDir dir;
};

}  // namespace

TEST_F(Backend, RegistrationAndInitialisation)
{
    EXPECT_EQ(AudioAPICount, 1);
    const auto& row = AudioAPIsToLoad[1];
    EXPECT_EQ(row.APIName, "BASS 1.7");
    EXPECT_EQ(row.APIVersion, "1.7");
    EXPECT_EQ(row.APIDLL, "bass.dll");
    // rfind with start 0 can match at the very beginning alone, so this is a starts-with check;
    // the rest of the text is left open.
    EXPECT_EQ(row.APIDeveloper.rfind("BASS 1.7 ", 0), 0u);
    EXPECT_EQ(EQBandFrequencies, (std::array<int, 10> {31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000}));
    // Opening the output, the CD system and the recording showed no box.
    EXPECT_EQ(SongFileType, sftNone);
    EXPECT_FALSE(SongFinished);
    // After the load the procedure variables hold the back-end's own functions, and the reserved
    // slot holds a callable no-op instead of null.
    EXPECT_EQ(AudioPlay, BassPlay);
    EXPECT_EQ(AudioGetDeviceInfo, BassGetDeviceInfo);
    EXPECT_EQ(AudioReserved7, AudioNoOperation);
}

TEST_F(Backend, EachFileKindLoadsPlaysPausesResumesSeeksAndStops)
{
    // Also the source of the three encoded songs, so that all the streams share one length and one
    // sine.
    const std::string wav = MakeWav(dir, "song.wav", 2.0);
    const struct {
        std::string path;
        TSongFileType type;
    } kinds[] = {
        {wav, sftStream},
        {Encode(dir, wav, "song.mp3"), sftStream},
        {Encode(dir, wav, "song.ogg"), sftStream},
        {Encode(dir, wav, "song.wma"), sftWMAStream},
        {MakeModule(dir, "song.mod"), sftMusicModule},
    };
    // The back-end stays loaded through the loop: each kind is loaded over the one before, which
    // also tests the change from one channel type to another.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.path);
        LoadAndPlay(kind.path);
        EXPECT_EQ(SongFileType, kind.type);
        EXPECT_EQ(SongTotalSeconds, 2);
        EXPECT_EQ(ChannelCount, 2);
        EXPECT_EQ(BitsPerSample, 16);
        EXPECT_EQ(BytesPerSample, 2);
        EXPECT_EQ(PlayerState, psPlaying);
        EXPECT_GT(Peak(Advance(44100)), 1000);
        const bool module = kind.type == sftMusicModule;
        // A module's position comes from MusicElapsedMs, which pulling frames from the sink does
        // not move; it is checked after the 50% seek instead, which sets the clock to 1000 ms of
        // the 2 s.
        if (!module) {
            EXPECT_EQ(Position(), 1);
        }

        AudioPause();
        EXPECT_EQ(PlayerState, psPaused);
        // The output keeps running while the song is paused and delivers silence; 4410 frames are
        // 0.1 s.
        EXPECT_EQ(Peak(Advance(4410)), 0);
        EXPECT_FALSE(Ended());
        AudioResume();
        EXPECT_EQ(PlayerState, psPlaying);
        EXPECT_GT(Peak(Advance(4410)), 1000);

        // AudioSeek takes no argument: the target is read from SongPositionPercent, which has to
        // be set first.
        SongPositionPercent = 0;
        AudioSeek();
        if (!module) {
            EXPECT_EQ(Position(), 0);
        }
        SongPositionPercent = 50;
        AudioSeek();
        if (module) {
            EXPECT_EQ(MusicElapsedMs, 1000);
        }
        EXPECT_EQ(Position(), 1);
        EXPECT_EQ(SongPositionPercent, 50);
        EXPECT_GT(Peak(Advance(8820)), 1000);

        AudioStop();
        EXPECT_EQ(PlayerState, psStopped);
        EXPECT_EQ(Peak(Advance(4410)), 0);
        // A stop by the user must not look like the end of the song.
        EXPECT_FALSE(Ended());
    }
}

// A CD track from a disc image: played by the CD channel, watched through the recording.
TEST_F(Backend, CDTrackPlaysPausesResumesSeeksAndStops)
{
    InsertDisc();

    // No file of this name is written: the number in it picks the track of the disc inserted
    // above, which is why the disc has to come first.
    LoadAndPlay(dir.file("Track01.cda"));
    EXPECT_EQ(SongFileType, sftCDTrack);
    EXPECT_EQ(SongTotalSeconds, 4);
    EXPECT_EQ(ChannelCount, 2);
    EXPECT_EQ(CDDBID, BASS_CDGetID(BASS_CDID_CDDB));
    EXPECT_NE(CDDBID, "CDDB ID Not Found");
    EXPECT_GT(Peak(AdvanceCD(44100)), 1000);
    EXPECT_EQ(Position(), 1);
    AudioGetLevel();  // the recording of the CD input
    EXPECT_GT(ChannelLevel & 0xFFFF, 32u);

    AudioPause();
    EXPECT_EQ(Peak(Advance(4410)), 0);
    EXPECT_FALSE(Ended());
    AudioResume();
    // Sound is expected here, so the CD's reader thread gets its time to fill the ring; the checks
    // for silence do without that wait.
    EXPECT_GT(Peak(AdvanceCD(4410)), 1000);
    SongPositionPercent = 50;
    AudioSeek();
    // Half of the 4 s track.
    EXPECT_EQ(Position(), 2);
    VolumeLevel = 0;
    AudioSetVolume();
    EXPECT_EQ(Peak(Advance(4410)), 0);
    VolumeLevel = 100;
    AudioSetVolume();
    EXPECT_GT(Peak(AdvanceCD(4410)), 1000);
    AudioStop();
    EXPECT_EQ(PlayerState, psStopped);
    EXPECT_EQ(Peak(Advance(4410)), 0);
}

// Each failed load after a song that played shows one box, however many come in a row: the
// play that follows adds none, and none of the song before is left.
TEST_F(Backend, FailedLoadsShowTheirBox)
{
    const std::string missing = dir.file("missing");
    const std::string song = MakeWav(dir, "song.wav", 3.0);
    // Three paths that exist but are no songs: a FIFO without a writer, whose plain opening for
    // reading would block, an endless run of zeros, and a directory.
    ASSERT_EQ(::mkfifo(dir.file("fifo.mp3").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.mp3").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("adir.mp3").c_str(), 0700), 0);
    const struct {
        std::string path, text;
    } cases[] = {
        {missing + ".mp3", "Can't create stream\r\n(error code: 2)"},
        {missing + ".wma", "Can't create stream\r\n(error code: 2)"},
        {missing + ".xm", "Can't load music\r\n(error code: 2)"},
        {dir.file("zero.mp3"), "Can't create stream\r\n(error code: 2)"},
        {dir.file("fifo.mp3"), "Can't create stream\r\n(error code: 2)"},
        {dir.file("adir.mp3"), "Can't create stream\r\n(error code: 2)"},
        {dir.write("noise.ogg", std::string(5000, 'x')), "Can't create stream\r\n(error code: 41)"},
        // No disc in the drive, and a name that is no track number.
        {"/dev/quorvel-no-drive/Track07.cda", "Can't load CD track\r\n(error code: 12)"},
        {"/dev/quorvel-no-drive/Track-one.cda", "Can't load CD track\r\n(error code: 12)"},
    };
    // The first pass puts a playing song before every failure, the second lets the failures follow
    // each other, so state left by either would show.
    for (const bool afterASong : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path + (afterASong ? " after a song" : " after a failure"));
            if (afterASong) {
                LoadAndPlay(song);
                Advance(44100);
                ASSERT_EQ(Position(), 1);
            }
            SongFailed = false;
            // The expectation has to stand before the load, since the box comes up inside
            // AudioLoadSong.
            Messages().Expect("Error", c.text);
            const auto start = std::chrono::steady_clock::now();
            Load(c.path);
            // Bounds the FIFO and the endless file above all: a load has to give up on them, not
            // wait or read on.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
            Messages().VerifyAndClear();
            EXPECT_EQ(SongFileType, sftNone);
            EXPECT_EQ(PlayerState, psStopped);
            EXPECT_FALSE(SongLoaded);
            EXPECT_TRUE(SongFailed);
            AudioPlay();  // no second box
            EXPECT_EQ(PlayerState, psStopped);
            // With nothing loaded the update has to write zeros; after a song, the 3 s total and
            // the position of 1 s would otherwise still be there.
            AudioUpdatePosition();
            EXPECT_EQ(SongTotalSeconds, 0);
            EXPECT_EQ(CurrentSeconds, 0);
            EXPECT_EQ(SongPositionPercent, 0);
        }
    }
    BassGetCDID();
    EXPECT_EQ(CDDBID, "CDDB ID Not Found");
    // A kind the player does not know loads nothing and says nothing, right after a failed
    // load too; playing it is the error.
    SongFailed = false;
    Load(dir.write("song.flac", "fLaC"));
    EXPECT_EQ(SongFileType, sftNone);
    EXPECT_FALSE(SongLoaded);
    EXPECT_FALSE(SongFailed);
    // The code in the box is the library's last error, whatever that is by now, so it is read
    // before AudioPlay and not written as a fixed number.
    Messages().Expect("Error", "Unknown File Type\r\n(error code: " + IntToStr(BASS_ErrorGetCode()) + ")");
    AudioPlay();
    Messages().VerifyAndClear();
    EXPECT_EQ(PlayerState, psStopped);
    EXPECT_TRUE(SongFailed);
}

TEST_F(Backend, LengthIsRoundedHalvesToEvenAndBitrateComesFromTheFileSize)
{
    // The bitrate is the file size in bits over the rounded length, not the true one: 2.5 s are
    // 441,044 bytes, and over 2 s that gives 1764 kbit/s. The kilobits are rounded too: 264,644
    // bytes over 2 s are 1058.6, so 1059. A length of 0.3 s rounds to 0 and is raised to 1, which
    // also keeps the division defined.
    const struct {
        double seconds;
        int rate, channels;
        std::int64_t total;
        int bitrate;
        std::uint8_t channelCount;
    } cases[] = {
        {2.0, 44100, 2, 2, 1411, 2},  // 352,844 bytes
        {2.5, 44100, 2, 2, 1764, 2},  // halves to even
        {1.5, 44100, 2, 2, 1059, 2},
        {0.3, 44100, 2, 1, 424, 2},   // at least 1 s
        {3.0, 22050, 1, 3, 353, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Load(MakeWav(dir, "len.wav", c.seconds, c.rate, c.channels));
        EXPECT_TRUE(SongLoaded);
        EXPECT_EQ(SongTotalSeconds, c.total);
        EXPECT_EQ(SongBitrateKbps, c.bitrate);
        EXPECT_EQ(ChannelCount, c.channelCount);
    }
}

TEST_F(Backend, FilesOfTwoGibibytesKeepAPositiveBitrate)
{
    // One more than the largest signed 32-bit number, so a size held in an int would turn
    // negative, and the bitrate with it.
    const std::int64_t data = std::int64_t {1} << 31;
    const std::string path = MakeConstantWav(dir, "big.wav", 0, 0);
    // The header of a 2 GiB data chunk; the samples are a hole of zeros.
    std::string header = ReadAll(path);
    // Overwrites four bytes of the header in place, lowest byte first.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Offsets 4 and 40 hold the RIFF size and the data size. Both new values still fit the
    // unsigned 32-bit fields.
    put(4, static_cast<std::uint32_t>(36 + data));
    put(40, static_cast<std::uint32_t>(data));
    dir.write("big.wav", header);
    // Growing the file with truncate leaves a hole that takes next to no disk space. It has to
    // follow the write, which puts down just the 44 bytes of header.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(44 + data)), 0);
    Load(path);
    ASSERT_TRUE(SongLoaded);
    // 2,147,483,648 bytes at 176,400 a second are 12,173.94 s, rounded to 12,174.
    EXPECT_EQ(SongTotalSeconds, 12174);
    EXPECT_EQ(SongBitrateKbps, 1411);
}

TEST_F(Backend, SongEndsOnlyAfterItsLastSampleWasHeard)
{
    LoadAndPlay(MakeWav(dir, "end.wav", 2.0));
    // 2 s are 88,200 frames, so one frame of the song is still to come.
    Advance(88199);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(PlayerState, psPlaying);
    AudioPause();
    // These frames are silence and use up nothing of the song; its last frame is still waiting
    // after the resume.
    Advance(10);
    EXPECT_FALSE(Ended());  // paused never ends
    AudioResume();
    Advance(1);  // the last frame
    // One frame beyond the last, so that the output has moved past the song's final sample when
    // the end is checked.
    Advance(1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(PlayerState, psEnded);
}

TEST_F(Backend, PitchBalanceAndVolumeReachTheChannel)
{
    LoadAndPlay(MakeWav(dir, "long.wav", 8.0));
    // Up to 50 the speed runs from half to normal, above it from normal to double. Level 75 is 1.5
    // times, so 88,200 output frames (2 s) play 3 s of the song; level 0 plays 1 s in the same
    // time.
    const struct {
        int pitch;
        std::size_t outputFrames;
        std::int64_t heard;  // seconds of the song
    } pitches[] = {{75, 88200, 3}, {0, 88200, 1}, {100, 44100, 2}, {50, 88200, 2}};
    for (const auto& p : pitches) {
        SongPositionPercent = 0;
        AudioSeek();
        PitchLevel = p.pitch;
        AudioSetPitch();
        Advance(p.outputFrames);
        EXPECT_EQ(Position(), p.heard) << p.pitch;
    }
    const struct {
        int balance;
        bool left, right;
    } balances[] = {{0, true, false}, {100, false, true}, {50, true, true}};
    for (const auto& b : balances) {
        BalanceLevel = b.balance;
        AudioSetBalance();
        // Both sides are judged on the same pulled frames; a second Advance would look at a later
        // stretch.
        const TFrames out = Advance(4410);
        EXPECT_EQ(Peak(out, 0) > 1000, b.left) << b.balance;
        EXPECT_EQ(Peak(out, 1) > 1000, b.right) << b.balance;
    }
    VolumeLevel = 0;
    AudioSetVolume();
    EXPECT_EQ(VolumeText, "0%");
    EXPECT_EQ(Peak(Advance(4410)), 0);
}

// Seconds of the song played in one second of output, for songs at their own rates.
TEST_F(Backend, PitchScalesEverySongsOwnSpeed)
{
    const std::string songs[] = {
        Encode(dir, MakeWav(dir, "low.wav", 8.0, 22050), "low.ogg"),
        MakeWav(dir, "cd.wav", 8.0, 44100),
        Encode(dir, MakeWav(dir, "high.wav", 8.0, 48000), "high.mp3"),
        Encode(dir, MakeWav(dir, "high.wav", 8.0, 48000), "high.wma"),
    };
    // Both halves of the slider are straight lines that meet at 50: 0.5 + pitch / 100 below, pitch
    // / 50 above. One step down from the middle is therefore 0.99 and one step up 1.02.
    const struct {
        int pitch;
        double speed;
    } pitches[] = {{0, 0.5}, {25, 0.75}, {49, 0.99}, {50, 1.0}, {51, 1.02}, {75, 1.5}, {100, 2.0}};
    for (const auto& song : songs) {
        LoadAndPlay(song);
        DWORD channel = 0;
        // Gives the handle of the loaded song's channel, needed to ask the library for byte
        // positions finer than the whole seconds the front-end shows.
        ASSERT_TRUE(SongChannel(channel));
        for (const auto& p : pitches) {
            SCOPED_TRACE(song + " at pitch " + std::to_string(p.pitch));
            SongPositionPercent = 0;
            AudioSeek();
            PitchLevel = p.pitch;
            AudioSetPitch();
            // WMA channels are asked through their own function. The start is read after the seek,
            // so a song that does not land exactly on byte 0 adds no error.
            const QWORD start = SongFileType == sftWMAStream ? BASS_WMA_ChannelGetPosition(channel)
                                                             : BASS_ChannelGetPosition(channel);
            Advance(44100);
            const QWORD end = SongFileType == sftWMAStream ? BASS_WMA_ChannelGetPosition(channel)
                                                           : BASS_ChannelGetPosition(channel);
            // Bytes are turned into seconds at the channel's own format, so songs of different
            // rates compare directly: at pitch 25, one second of output has to cover 0.75 s of
            // song.
            EXPECT_NEAR(BASS_ChannelBytes2Seconds(channel, end - start), p.speed, 0.002);
        }
    }
}

TEST_F(Backend, ModuleClockFollowsPlayAndSeek)
{
    LoadAndPlay(MakeModule(dir, "clock.mod"));
    EXPECT_EQ(MusicElapsedMs, 0);
    EXPECT_GT(PlayStartTick, 0);
    EXPECT_EQ(Position(), 0);
    MusicElapsedMs = 1600;  // the deck's timer advances the clock
    EXPECT_EQ(Position(), 1);
    // The percentage follows the whole second shown: 1600 ms count as 1 s of 2, so 50 and not 80.
    EXPECT_EQ(SongPositionPercent, 50);
    SongPositionPercent = 100;
    AudioSeek();
    EXPECT_EQ(MusicElapsedMs, 2000);
}

TEST_F(Backend, DataFetchesReadTheSongOrTheRecording)
{
    LoadAndPlay(MakeWav(dir, "sine.wav", 2.0, 44100, 2, 1000));
    // The fetches look at sound already being played, so some has to go out first.
    Advance(8820);
    AudioGetFFTData();
    AudioGetWaveData();
    AudioGetLevel();
    const auto peakBin = std::max_element(FFTData.begin(), FFTData.end()) - FFTData.begin();
    EXPECT_NEAR(peakBin, 23, 1);  // 1000 Hz in bins of 43 Hz
    EXPECT_GT(*std::max_element(WaveData.begin(), WaveData.end()), 10000);
    // The low 16 bits hold the left level, the high 16 bits the right.
    EXPECT_GT(ChannelLevel & 0xFFFF, 32u);
    EXPECT_GT(ChannelLevel >> 16, 32u);
    // The fetch into a caller's buffer has to agree with the one into the global. The sink does
    // not move in between, so both see the same moment and can be compared exactly.
    TFFTData own {};
    AudioFetchFFTData(own);
    EXPECT_EQ(own, FFTData);

    // A CD track, and no song, show the recording of the CD input: silent here.
    for (TSongFileType type : {sftCDTrack, sftNone}) {
        // The kind is overwritten while the WAV is still playing: any sound in the results would
        // have come from the song's channel instead of the recording.
        SongFileType = type;
        AudioGetFFTData();
        AudioGetWaveData();
        AudioGetLevel();
        EXPECT_EQ(*std::max_element(FFTData.begin(), FFTData.end()), 0.0f) << int(type);
        EXPECT_EQ(WaveData, TWaveData {}) << int(type);
        EXPECT_EQ(ChannelLevel, 0u) << int(type);
    }
}

// Neither the CD channel's sound nor the song's kind outlives the shut-down.
TEST_F(Backend, FetchesAfterTheShutDownGiveZeros)
{
    // The disc is played first so that the CD input has carried sound, then a WAV so that the kind
    // is a stream at the shut-down. Either could leave something behind for the fetches.
    InsertDisc();
    LoadAndPlay(dir.file("Track01.cda"));
    AdvanceCD(8820);
    AudioStop();
    LoadAndPlay(MakeWav(dir, "sine.wav", 2.0));
    Advance(8820);
    AudioGetFFTData();
    AudioGetWaveData();
    AudioGetLevel();
    // Without a level before the shut-down, the zeros after it would prove nothing.
    ASSERT_GT(ChannelLevel, 0u);
    AudioFreeAPI();
    EXPECT_EQ(SongFileType, sftNone);
    EXPECT_TRUE(Advance(10).empty());  // the output is closed
    AudioGetFFTData();
    AudioGetWaveData();
    AudioGetLevel();
    TWaveData own;
    // Filled with a value other than 0, so that the zeros checked below must have been written by
    // the fetch.
    own.fill(7);
    AudioFetchWaveData(own);
    EXPECT_EQ(*std::max_element(FFTData.begin(), FFTData.end()), 0.0f);
    EXPECT_EQ(WaveData, TWaveData {});
    EXPECT_EQ(own, TWaveData {});
    EXPECT_EQ(ChannelLevel, 0u);
}

TEST_F(Backend, CPUBufferLengthAndDeviceReport)
{
    AudioGetCPUUsage();
    EXPECT_GE(CPUUsage, 0);
    // The setter holds the length between 0.05 s and 5 s and writes the result back to
    // BufferLength. The order matters: the last row leaves the 50 ms that the device report below
    // shows.
    const struct {
        long double asked, applied;
    } lengths[] = {{0.5L, 0.5L}, {10, 5}, {0.01L, 0.05L}};
    for (const auto& l : lengths) {
        BufferLength = l.asked;
        AudioSetBufferLength();
        EXPECT_NEAR(static_cast<double>(BufferLength), static_cast<double>(l.applied), 1e-6);
    }
    AudioGetDeviceInfo();
    EXPECT_EQ(DeviceInfoText.rfind("Sound Device used by Quorvel Audio Player : Manual output\r\r", 0), 0u);
    EXPECT_NE(DeviceInfoText.find("\rDevice Latency = 50ms\r"), std::string::npos) << "the buffer last applied";
    EXPECT_EQ(DeviceInfoText.back(), 's');
}

// --- the callbacks on the mixer

TEST_F(Backend, FlatEqualizerOnStereoAndMonoSongs)
{
    EQEnabled = true;
    EQPreampPosition = 50;
    // The middle position of every band and of the preamp: no boost and no cut, so what remains is
    // the constant factor checked below.
    EQBandPositions.fill(50);
    AudioApplyEQSettings();
    for (int channels : {2, 1}) {
        SCOPED_TRACE(channels);
        LoadAndPlay(MakeWav(dir, "eq.wav", 1.0, 44100, channels));
        const TFrames plain = Advance(8192);
        // Back to the start, so that the filtered run covers the same samples as the plain one and
        // can be compared one by one.
        SongPositionPercent = 0;
        AudioSeek();
        AudioInstallEQ();
        AudioInstallEQ();  // replaces the first attachment: the sound is filtered once
        const TFrames filtered = Advance(8192);
        AudioRemoveEQ();
        ASSERT_EQ(filtered.size(), plain.size());
        // The product is cut towards zero, not rounded: 12345 becomes 12343. A filter attached
        // twice would give 12341, so the exact comparison catches it.
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(filtered[i], static_cast<std::int16_t>(plain[i] * 0.9999)) << i;
    }
}

TEST_F(Backend, NothingIsAttachedForCDTracksOrNoSong)
{
    LoadAndPlay(MakeWav(dir, "a.wav", 1.0));
    AudioInstallEQ();
    // The variable keeps its number after the removal; if an install below attached anything, a
    // new handle would replace it.
    const HDSP handle = EQDSPHandle;
    AudioRemoveEQ();
    for (TSongFileType type : {sftCDTrack, sftNone}) {
        SongFileType = type;
        AudioInstallEQ();
        AudioInstallAutoVolume();
        AudioInstallDSPPlugin();
        EXPECT_EQ(EQDSPHandle, handle);
    }
    // Made a stream again so that the seek reaches the WAV, which has been playing all along.
    SongFileType = sftStream;
    EQEnabled = true;
    EQPreampPosition = 0;  // would scale by 0.2 if attached
    AudioApplyEQSettings();
    SongPositionPercent = 0;
    AudioSeek();
    // At a factor of 0.2 even a full-scale sample would come out at 6553, far below this limit.
    EXPECT_GT(Peak(Advance(4410)), 15000);
}

TEST_F(Backend, AutomaticVolumeRaisesAConstantSignalAfterOneSecond)
{
    LoadAndPlay(MakeConstantWav(dir, "dc.wav", 20000, 3 * 44100));
    AudioInstallAutoVolume();
    // Counted in samples, not frames: one second of 44,100 frames with two channels.
    EXPECT_EQ(AutoVolumeState.AutoWindow, 88200);
    EXPECT_EQ(AutoVolumeState.AutoGain, 1.0);
    // Exactly one window. Its gain is still 1.0 up to the last sample; the next window starts at
    // 1.03, which turns 20,000 into 20,600.
    const TFrames first = Advance(44100);
    const TFrames next = Advance(10);
    AudioRemoveAutoVolume();
    EXPECT_EQ(first.front(), 20000);
    EXPECT_EQ(first.back(), 20000);
    EXPECT_EQ(next.front(), 20600);
    EXPECT_DOUBLE_EQ(AutoVolumeState.AutoGain, 1.03);
}

namespace {
// Atomic because the threaded test below runs the module on its mixing thread.
std::atomic<int> g_mixerFrames {0};
// COUNT is in frames, so the loop covers twice as many 16-bit samples. Works in place and returns
// the count it got, which tells the caller that the length has not changed.
std::int32_t QuarterModifySamples(DSPPluginModule*, void* samples, std::int32_t count, std::int32_t, std::int32_t,
                                  std::int32_t)
{
    g_mixerFrames += count;
    auto* s = static_cast<std::int16_t*>(samples);
    for (std::int32_t i = 0; i < count * 2; ++i)
        s[i] = static_cast<std::int16_t>(s[i] / 4);
    return count;
}
// A module with nothing but its sample procedure; the other entries stay null.
DSPPluginModule g_quarter {"quarter", nullptr, nullptr, nullptr, nullptr, QuarterModifySamples, nullptr};
}  // namespace

TEST_F(Backend, DSPPluginBridgeRunsTheModuleOnTheMixer)
{
    // A short buffer of known length, so that the frames rendered ahead of the output can be
    // counted: 0.1 s are 4410.
    BufferLength = 0.1L;
    AudioSetBufferLength();
    LoadAndPlay(MakeWav(dir, "dsp.wav", 1.0));
    const TFrames plain = Advance(4096);
    SongPositionPercent = 0;
    AudioSeek();
    // The module has to be chosen before the install, which takes it from this global.
    CurrentDSPModule = &g_quarter;
    g_mixerFrames = 0;
    AudioInstallDSPPlugin();
    const TFrames quartered = Advance(4096);
    AudioRemoveDSPPlugin();
    EXPECT_EQ(g_mixerFrames, 4096 + 4410);  // and the 0.1 s rendered ahead
    // The integer division cuts towards zero exactly as the module does, so the samples have to
    // match to the last bit.
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(quartered[i], static_cast<std::int16_t>(plain[i] / 4)) << i;
    // More sound goes out after the removal, and a counter that stands still shows that the module
    // is no longer called.
    Advance(4096);
    EXPECT_EQ(g_mixerFrames, 4096 + 4410);  // detached
}

// The GUI thread attaches, detaches and re-tunes the callbacks while the mixing thread runs
// them and another thread fetches sound data; run under ThreadSanitizer this finds any race.
TEST_F(Backend, CallbacksAndFetchesAreSafeAcrossThreads)
{
    // Two formats, so that the callbacks also meet a change of channel count and rate while the
    // other threads run.
    const std::string songs[] = {MakeWav(dir, "stereo.wav", 4.0), MakeWav(dir, "mono.wav", 4.0, 22050, 1)};
    LoadAndPlay(songs[0]);
    std::atomic<bool> done {false};
    // Both threads leave the library's lock between their calls, as the output and render
    // threads do while they hand on sound and pictures; a thread that only ever re-takes it
    // starves the others where the lock is unfair (ThreadSanitizer's is).
    constexpr auto elsewhere = std::chrono::microseconds(200);
    std::thread mixer([&] {
        while (!done) {
            sink->Advance(512);
            std::this_thread::sleep_for(elsewhere);
        }
    });
    std::thread render([&] {
        // Buffers of this thread's own; the globals filled by AudioGetFFTData stay with the main
        // thread.
        TFFTData fft;
        TWaveData wave;
        while (!done) {
            AudioFetchFFTData(fft);
            AudioFetchWaveData(wave);
            std::this_thread::sleep_for(elsewhere);
        }
    });
    EQEnabled = true;
    for (int i = 0; i < 200; ++i) {
        // Rounds 0, 50, 100 and 150 load the stereo song, 25, 75, 125 and 175 the mono one, each
        // while the mixer is pulling sound.
        if (i % 25 == 0)
            LoadAndPlay(songs[i / 25 % 2]);
        // The remainder by 101 keeps positions within 0 to 100. The bands move in steps of 7, so
        // they differ from the preamp in most rounds.
        EQPreampPosition = i % 101;
        EQBandPositions.fill((i * 7) % 101);
        AudioApplyEQSettings();
        AudioInstallEQ();
        AudioInstallAutoVolume();
        if (i % 3 == 0)
            AudioInstallAutoVolume();  // resets the state of a running callback
        // Even rounds install with no module chosen, so the bridge has to cope with null as well.
        CurrentDSPModule = i % 2 ? &g_quarter : nullptr;
        AudioInstallDSPPlugin();
        AudioGetFFTData();
        AudioGetLevel();
        if (i % 10 == 0) {
            AudioPause();
            AudioResume();
        }
        AudioRemoveDSPPlugin();
        AudioRemoveAutoVolume();
        AudioRemoveEQ();
        std::this_thread::yield();
    }
    // Each thread finishes its round and leaves. Both must be joined before the test returns: they
    // use its locals, and destroying a std::thread that is still joinable ends the program.
    done = true;
    mixer.join();
    render.join();
    CurrentDSPModule = nullptr;
}

namespace {

// Sets an environment variable, or removes it (null), until the end of the scope.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may not outlive the
    // change below. NAME is kept as a pointer, so it has to outlive the object; string literals
    // do.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty old_ means the variable did not exist, so it is removed again, not set to an empty
    // text.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    // A copy would restore the variable a second time, at the end of another scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// The SDL device itself: where no sound device opens, one box at start-up and songs play on,
// unheard, in real time. A driver without sound named on purpose is no failure.
TEST(BackendDevice, WithoutASoundDeviceOneBoxAndSongsPlayUnheard)
{
    // These tests run without the fixture, so they register the back-end themselves if no other
    // test has.
    if (!AudioAPIsToLoad[1].LoadProcedure)
        RegisterBASSApi();
    TempDir dir;
    const std::string song = MakeWav(dir, "song.wav", 3.0);
    const struct {
        const char* name;
        const char* driver;
        const char* device;  // the device the driver opens, from its own variable
        bool box;
    } cases[] = {
        {"no ALSA device", "alsa", "quorvel-no-such-device", true},
        {"no sound server", "pulseaudio", "unix:/nonexistent/quorvel-no-server", true},
        {"dummy driver on purpose", "dummy", nullptr, false},
        {"disk driver on purpose", "disk", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The variables must be set before LoadProcedure, when the device is opened. They go back
        // to their old values at the end of each round, after AudioFreeAPI.
        const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        // Null removes the variable, so a device set in the environment of the test run can't
        // influence the other cases.
        const ScopedEnv alsaDevice("AUDIODEV", std::string(c.driver) == "alsa" ? c.device : nullptr);
        const ScopedEnv server("PULSE_SERVER", std::string(c.driver) == "pulseaudio" ? c.device : nullptr);
        // Keeps the file of the disk driver inside the temporary directory.
        const ScopedEnv diskFile("SDL_DISKAUDIOFILE", dir.file("sound.raw").c_str());
        // No sink of the tests' own: the back-end then opens the SDL device.
        audiolib::InstallOutputSink(nullptr);
        if (c.box)
            Messages().Expect("Error", "Can't initialize digital sound system\r\n(error code: 23)");
        ASSERT_TRUE(SelectAudioAPI(1));
        CurrentAudioAPI.LoadProcedure();
        Messages().VerifyAndClear();

        AudioGetDeviceInfo();
        EXPECT_EQ(DeviceInfoText.rfind("Sound Device used by Quorvel Audio Player : ", 0), 0u);
        EXPECT_EQ(DeviceInfoText.find(" : No sound (dummy)\r") != std::string::npos, c.box) << DeviceInfoText;
        EXPECT_NE(DeviceInfoText.find("it is being emulated"), std::string::npos);

        CurrentPlaylistLine = MakePlaylistLine(song);
        AudioLoadSong();
        ASSERT_TRUE(SongLoaded);
        AudioPlay();
        const auto start = std::chrono::steady_clock::now();
        // The global still holds the 1 of the case before, which would end the loop at once.
        SongCurrentSeconds = 0;
        while (SongCurrentSeconds < 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            AudioUpdatePosition();
        }
        EXPECT_EQ(SongCurrentSeconds, 1) << "the position follows the clock";
        // The lower bound shows that the song really ran along with the clock and did not jump
        // ahead.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
        EXPECT_EQ(PlayerState, psPlaying);
        AudioStop();
        AudioFreeAPI();
    }
    audiolib::InstallOutputSink(nullptr);
}

namespace {

// The frequency of the first channel's sine in 16-bit stereo output, measured over FRAMES frames
// from a little after the sound begins; 0 when there is not that much sound.
double HeardFrequency(const std::string& raw, std::size_t frames)
{
    const auto* samples = reinterpret_cast<const std::int16_t*>(raw.data());
    // Whole frames of four bytes; a part frame at the end, possible while the device is still
    // writing the file, is left out.
    const std::size_t total = raw.size() / 4;
    std::size_t start = 0;
    while (start < total && std::abs(samples[start * 2]) < 1000)
        ++start;
    start += 2048;  // past the resampler's first block
    // The callers rely on this 0: it means wait longer while polling, and fails the comparison at
    // the end.
    if (start + frames > total)
        return 0;
    int rises = 0;
    // A rise counts when the sine passes 1000 after having been below -1000, so small wobbles
    // around zero add none.
    bool low = samples[start * 2] < 0;
    for (std::size_t i = start; i < start + frames; ++i) {
        const int s = samples[i * 2];
        if (low && s > 1000)
            ++rises, low = false;
        else if (!low && s < -1000)
            low = true;
    }
    // Whole rises make the result a little coarse: 1000 Hz has about 371.5 periods in 16,384
    // frames, so 371 or 372 rises give 998.6 or 1001.3 Hz.
    return rises * 44100.0 / static_cast<double>(frames);
}

}  // namespace

// What the device hears, through SDL's disk driver: a 1000 Hz sine at every rate songs come at
// sounds at the pitch the deck shows, at the slider's lowest place, its middle and its highest. A
// song too fast for the library is held at its highest rate, and the deck shows that pitch.
TEST(BackendDevice, EverySongRateIsHeardAtThePitchShown)
{
    if (!AudioAPIsToLoad[1].LoadProcedure)
        RegisterBASSApi();
    TempDir dir;
    const std::string output = dir.file("sound.raw");
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv diskFile("SDL_DISKAUDIOFILE", output.c_str());
    // Makes the disk driver write its blocks at short intervals, so the file fills quickly.
    const ScopedEnv fast("SDL_DISKAUDIODELAY", "5");
    // Fits the shortest case: 2 s at double speed leave 44,100 output frames, and the measurement
    // needs 2048 + 16,384 after the start.
    constexpr std::size_t Frames = 16384;
    // In the last row the slider asks for double speed, but a 384,000 Hz song is held at its own
    // rate: it is heard at 1000 Hz, and the text has to say 100%.
    const struct {
        int rate;
        int pitch;
        const char* text;
        double speed;
    } cases[] = {
        {8000, 0, "50%", 0.5},     {8000, 50, "100%", 1.0},   {8000, 100, "200%", 2.0},
        {96000, 0, "50%", 0.5},    {96000, 50, "100%", 1.0},  {96000, 100, "200%", 2.0},
        {192000, 0, "50%", 0.5},   {192000, 50, "100%", 1.0}, {192000, 100, "200%", 2.0},
        {384000, 100, "100%", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz at pitch " + std::to_string(c.pitch));
        const std::string song = dir.file("sine" + std::to_string(c.rate) + ".wav");
        // The three pitches of a rate share one file, made in the first of them.
        if (!std::ifstream(song))
            MakeWav(dir, "sine" + std::to_string(c.rate) + ".wav", 2.0, c.rate);
        audiolib::InstallOutputSink(nullptr);
        ASSERT_TRUE(SelectAudioAPI(1));
        CurrentAudioAPI.LoadProcedure();
        CurrentPlaylistLine = MakePlaylistLine(song);
        AudioLoadSong();
        ASSERT_TRUE(SongLoaded);
        // Set after the load, because the highest pitch possible depends on the rate of the loaded
        // song.
        PitchLevel = c.pitch;
        AudioSetPitch();
        EXPECT_EQ(PitchText, c.text);
        AudioPlay();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls the growing file until it holds enough sound. If the deadline passes first, the
        // frequency stays 0 and the check below fails.
        while (HeardFrequency(ReadAll(output), Frames) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        AudioStop();
        AudioFreeAPI();
        // Measured again after the device has been closed, so the file no longer changes. The
        // tolerance is 1% of the expected frequency: 5 Hz at half speed, 20 Hz at double.
        EXPECT_NEAR(HeardFrequency(ReadAll(output), Frames), 1000 * c.speed, 10 * c.speed);
    }
    PitchLevel = 50;
    audiolib::InstallOutputSink(nullptr);
}
