/*
 * Drives the BASS library behind the player's back-end table: registration adds a row, and its
 * load procedure fills the procedure slots and opens the devices. Loading a song sets SongFileType
 * from the extension and opens one of three handles or a CD track; transport, position and data
 * calls then choose their library call by that type. A failed load or start resets the type to
 * sftNone, which turns most later calls into no-ops. The GUI thread owns this state and passes
 * other threads just one atomic channel number.
 */
#include "audio/BASSApi.h"

#include "audio/BASSCallbacks.h"
#include "audio/EQFilters.h"
#include "platform/Clock.h"
#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/audiolib/basswma.h"
#include "playlist/PlaylistLine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

namespace {

// One handle per kind of song, 0 when none is open. Loading a song of another kind leaves a handle
// open; it is freed by the next load of its own kind or by BassFreeAPI.
HSTREAM StreamHandle = 0;
HSTREAM WMAStreamHandle = 0;
HMUSIC MusicHandle = 0;
int CDTrack = 0;
bool CDPlaying = false;

constexpr DWORD RecordChannel = 1;
constexpr DWORD CDChannel = 0;
constexpr DWORD DataError = 0xFFFFFFFFu;

// Set by a load that failed and said why; the play that follows it adds no box of its own.
bool LoadFailureShown = false;

// Code arrives already read, so the library calls made by BassStop cannot replace the error that
// is being reported.
void ShowError(const std::string& Text, DWORD Code)
{
    BassStop();
    // The signed cast makes a code of 0xFFFFFFFF read as -1.
    MessageDlg("Error", Text + "\r\n(error code: " + IntToStr(static_cast<std::int32_t>(Code)) + ")",
               TMessageKind::mkError);
}

// A song that did not load or start: none is left loaded, its length and position go with it,
// and SHOW says why.
void FailSong(void (*Show)(const std::string& Text), const std::string& Text)
{
    // The type is cleared before Show runs, because Show leads to BassStop. With sftNone that
    // stops no channel; with a stream type and a failed handle of 0 it would address channel 0,
    // which is the CD.
    SongFileType = sftNone;
    SongTotalSeconds = SongCurrentSeconds = 0;
    CurrentHours = CurrentMinutes = CurrentSeconds = 0;
    SongPositionPercent64 = 0;
    SongLoaded = false;
    SongFailed = true;
    Show(Text);
}

// Seconds of LENGTH bytes of the channel, rounded, at least 1.
std::int64_t TotalSeconds(DWORD Channel, QWORD Length)
{
    // The minimum of 1 matters because TakeBitrate divides by the result: a clip of 0.3 s rounds
    // to 0 and is counted as 1.
    const std::int64_t seconds = Round(BASS_ChannelBytes2Seconds(Channel, Length));
    return seconds < 1 ? 1 : seconds;
}

// Channel count and sample size from the channel's flags.
void TakeSampleFormat(DWORD Channel)
{
    const DWORD flags = BASS_ChannelGetFlags(Channel);
    ChannelCount = (flags & BASS_SAMPLE_MONO) ? 1 : 2;
    BitsPerSample = (flags & BASS_SAMPLE_8BITS) ? 8 : 16;
    BytesPerSample = BitsPerSample / 8;
}

// From the file's size in 64 bits and the rounded length.
void TakeBitrate(const std::string& Path)
{
    // Needs SongTotalSeconds to be set already. For example, 4,800,000 bytes are 38,400,000 bits,
    // which over 200 s gives 192 kbps.
    const std::int64_t bits = GetFileSizeByName(Path) * 8;
    SongBitrateKbps = static_cast<std::int16_t>(Round(static_cast<double>(bits) / (SongTotalSeconds * 1000.0)));
}

// The track number of a CD entry: the file name without its extension and its first five
// characters ("Track07.cda" gives 7); false when that is not a number.
bool ParseCDTrack(const std::string& Path, const std::string& Ext, int& Track)
{
    std::string name = ExtractFileName(Path);
    // The length test keeps size() - 4 from wrapping round on a very short name.
    if (name.size() >= 4)
        name.erase(name.size() - 4, Ext.size());
    // Erasing from position 0 is valid for a name of fewer than five characters too; it just
    // becomes empty.
    name.erase(0, 5);
    return TryStrToInt(name, Track);
}

// The library calls of one kind of stream.
struct TStreamCalls {
    // A reference, so that LoadStream frees and replaces StreamHandle or WMAStreamHandle itself
    // and not a copy.
    HSTREAM& Handle;
    HSTREAM (*Create)(BOOL Mem, const void* File, DWORD Offset, DWORD Length, DWORD Flags);
    QWORD (*GetLength)(HSTREAM Handle);
    void (*Free)(HSTREAM Handle);
    void (*Error)(const std::string& Text);
};

bool LoadStream(const TStreamCalls& Calls, const std::string& Path)
{
    // The previous stream of this kind is released first, since the assignment below overwrites
    // the sole record of its handle.
    if (Calls.Handle != 0)
        Calls.Free(Calls.Handle);
    Calls.Handle = Calls.Create(0, Path.c_str(), 0, 0, 0);
    if (Calls.Handle == 0) {
        FailSong(Calls.Error, "Can't create stream");
        return false;
    }
    // The length comes first because the bitrate is worked out from it.
    SongTotalSeconds = TotalSeconds(Calls.Handle, Calls.GetLength(Calls.Handle));
    TakeBitrate(Path);
    TakeSampleFormat(Calls.Handle);
    return true;
}

bool LoadMusic(const std::string& Path)
{
    if (MusicHandle != 0)
        BASS_MusicFree(MusicHandle);
    // BASS_MUSIC_CALCLEN has the library work out the playing time while loading, which the length
    // query below depends on.
    MusicHandle = BASS_MusicLoad(0, Path.c_str(), 0, 0, BASS_MUSIC_RAMP | BASS_MUSIC_CALCLEN);
    if (MusicHandle == 0) {
        FailSong(ShowBassError, "Can't load music");
        return false;
    }
    SongTotalSeconds = TotalSeconds(MusicHandle, BASS_MusicGetLength(MusicHandle, -1));
    TakeSampleFormat(MusicHandle);
    return true;
}

// A track without a length (no disc, or no such track) fails the load. A name that is no
// track number asks for track 0, which no disc has.
bool LoadCDTrack(const std::string& Path, const std::string& Ext)
{
    if (!ParseCDTrack(Path, Ext, CDTrack))
        CDTrack = 0;
    const DWORD length = BASS_CDGetTrackLength(CDTrack);
    if (length == DataError) {
        FailSong(ShowBassError, "Can't load CD track");
        return false;
    }
    // Track lengths are in milliseconds and are cut, not rounded: 185,900 ms gives 185 s, and
    // anything under a second counts as 1.
    SongTotalSeconds = length / 1000 < 1 ? 1 : length / 1000;
    // CD audio has a fixed format of 16-bit stereo, so there are no channel flags to read.
    ChannelCount = 2;
    BitsPerSample = 16;
    BytesPerSample = 2;
    return true;
}

// The rate that plays the channel at FREQUENCY / OutputSamplingRate of its own speed; 0 keeps
// its own rate. A rate beyond what the library takes is held at its limit, and SPEED tells the
// share of its own speed the channel then plays at.
int PitchedRate(DWORD Channel, int Frequency, double& Speed)
{
    // Relies on the sample format stored by the last load; a frame size of 0 would divide by zero
    // below, so Frequency is then returned as it is.
    const auto frameBytes = static_cast<QWORD>(ChannelCount * BytesPerSample);
    if (Frequency == 0 || frameBytes == 0)
        return Frequency;
    // The channel's own rate is inferred from the bytes in one second: 176,400 bytes at 4 bytes a
    // frame are 44,100 Hz.
    const QWORD ownRate = BASS_ChannelSeconds2Bytes(Channel, 1.0f) / frameBytes;
    if (ownRate == 0 || ownRate > 0xFFFFFFFFu)
        return Frequency;
    // Worked out in 64 bits because the product can exceed 32. With an output rate of 44,100, a
    // 48,000 Hz song and a Frequency of 66,150 give 72,000, which is 1.5 times its own speed.
    const std::int64_t wanted = static_cast<std::int64_t>(ownRate) * Frequency / OutputSamplingRate;
    BASS_INFO limits {};
    limits.size = sizeof(BASS_INFO);
    BASS_GetInfo(&limits);
    // Limits that are empty or reversed are ignored; std::clamp is undefined when the lower bound
    // is above the upper.
    if (limits.minrate == 0 || limits.maxrate < limits.minrate)
        return static_cast<int>(wanted);
    const std::int64_t rate = std::clamp<std::int64_t>(wanted, limits.minrate, limits.maxrate);
    // Speed is written only when the limit changed the rate, so otherwise the caller's starting
    // value stands. A 48,000 Hz song wanted at 96,000 but held at 72,000 reports 1.5.
    if (rate != wanted)
        Speed = static_cast<double>(rate) / static_cast<double>(ownRate);
    return static_cast<int>(rate);
}

// The upper-cased extension of the name in Path, from its last ".".
std::string UpperExt(const std::string& Path) { return UpperCase(ExtractFileExt(ExtractFileName(Path))); }

// The extension that tells the file type: a ".TEMP" suffix is dropped first.
std::string SongExt(const std::string& Path)
{
    // "song.mp3.temp" yields ".TEMP" first, and the shortened path then yields ".MP3".
    const std::string ext = UpperExt(Path);
    return ext == ".TEMP" ? UpperExt(Path.substr(0, Path.size() - ext.size())) : ext;
}

// The channel the data fetches read, the song's for decoded kinds, else the recording; as the
// GUI thread last saw it, for the fetches of other threads.
std::atomic<DWORD> PublishedDataChannel {RecordChannel};

// On the GUI thread: the data channel of the current song, published for the other threads.
DWORD PublishDataChannel()
{
    DWORD channel = RecordChannel;
    // CD tracks are not decoded by the library, so their visuals come from the recording, for
    // which BassInitialize switches on the CD input.
    if (SongFileType == sftCDTrack || !SongChannel(channel))
        channel = RecordChannel;
    // Relaxed order is enough: the number stands alone, and no other data is handed over with it.
    PublishedDataChannel.store(channel, std::memory_order_relaxed);
    return channel;
}

void FetchFFTData(DWORD Channel, TFFTData& Data)
{
    if (BASS_ChannelGetData(Channel, Data.data(), BASS_DATA_FFT1024) == DataError)
        Data.fill(0);
}

void FetchWaveData(DWORD Channel, TWaveData& Data)
{
    const DWORD bytes = BASS_ChannelGetData(Channel, Data.data(), sizeof(Data));
    // The count is in bytes and a sample takes two, so a read of 600 bytes keeps 300 samples and
    // the rest are zeroed. An error keeps none, which leaves no stale wave from the previous
    // fetch.
    const std::size_t filled = bytes == DataError ? 0 : std::min<std::size_t>(bytes, sizeof(Data)) / 2;
    std::fill(Data.begin() + static_cast<std::ptrdiff_t>(filled), Data.end(), 0);
}

void Line(std::string& Text, const std::string& S) { Text += S + "\r"; }

void Capability(std::string& Text, DWORD Flags, DWORD Flag, const char* Set, const char* Clear)
{
    Line(Text, (Flags & Flag) ? Set : Clear);
}

}  // namespace

std::string BassVersionText(DWORD Version)
{
    // The major number is in the low word: 0x00070001 becomes "1.7".
    return IntToStr(Version & 0xFFFF) + "." + IntToStr(Version >> 16);
}

void RegisterBASSApi()
{
    // The frequencies are taken from the filter's own coefficients, so the published numbers
    // follow the equalizer if its bands change.
    const EQCoefficients equalizer = CurrentEQCoefficients();
    for (int i = 0; i < EQBandCount; ++i)
        EQBandFrequencies[i] = static_cast<int>(Round(equalizer.Bands[i].Frequency));
    const std::string version = BassVersionText(BASS_GetVersion());
    // The row index is fixed while the count below grows, so a second call would count the same
    // row twice.
    AudioAPIsToLoad[1] = {BassLoadAPI,
                          "BASS " + version + " (c) the authors of its libraries",
                          "BASS " + version, version, "bass.dll"};
    ++AudioAPICount;
}

void BassLoadAPI()
{
    // Matched to AudioProcedureSlots by position alone, so both orders must change together.
    // AudioNoOperation holds the place of a procedure this back-end does not provide; an entry
    // left off the end would compile and store a null pointer.
    const TAudioProcedure procedures[AudioProcedureCount] = {
        BassFreeAPI,         BassPlay,           BassPause,         BassResume,
        BassStop,            BassLoadSong,       AudioNoOperation,  AudioNoOperation,
        BassSetVolume,       AudioNoOperation,   BassSetBalance,    BassSetPitch,
        AudioNoOperation,    BassGetWaveData,    BassGetFFTData,    BassGetLevel,
        BassGetCPUUsage,     BassSetBufferLength, BassInstallEQ,    BassRemoveEQ,
        BassInstallAutoVolume, BassRemoveAutoVolume, BassInstallDSPPlugin, BassRemoveDSPPlugin,
        AudioNoOperation,    AudioNoOperation,   AudioNoOperation,  BassApplyEQSettings,
        BassCheckSongEnded,  BassUpdatePosition, BassSeek,          BassGetCDID,
        BassGetDeviceInfo,
    };
    for (int i = 0; i < AudioProcedureCount; ++i)
        *AudioProcedureSlots[i] = procedures[i];
    AudioFetchFFTData = BassFetchFFTData;
    AudioFetchWaveData = BassFetchWaveData;
    BassInitialize();
    SongFinished = false;
}

void CheckBASSVersion(DWORD Version)
{
    // Runs before BASS_Init, so a wrong library is turned away before a device is opened.
    if ((Version & 0xFFFF) == 1 && (Version >> 16) == 7)
        return;
    ShowBassError("Error : BASS version 1.7 was not loaded because the bass.dll version is incorrect.\r"
                  "          This version of Quorvel Audio Player works only with BASS version 1.7.\r"
                  "          Get the correct bass.dll version to make Quorvel Audio Player work.");
    std::exit(EXIT_FAILURE);
}

void BassInitialize()
{
    // The handles are set to 0 without being freed, so an earlier session must have ended through
    // BassFreeAPI.
    StreamHandle = WMAStreamHandle = MusicHandle = 0;
    CDPlaying = false;
    SongFileType = sftNone;
    AllocateDSPWorkBuffer();
    CheckBASSVersion(BASS_GetVersion());
    // BASS_DEVICE_LATENCY makes the library measure the latency and minimum buffer that the device
    // report prints.
    const DWORD flags = BASS_DEVICE_LATENCY | BASS_DEVICE_NOVOL;
    if (!BASS_Init(-1, OutputSamplingRate, flags, MainWindowHandle)) {
        ShowBassError("Can't initialize digital sound system");
        // Songs still play, unheard, so that positions and visuals go on.
        BASS_Init(BASS_DEVICE_NOSOUND, OutputSamplingRate, flags, MainWindowHandle);
    }
    if (!BASS_CDInit(nullptr, BASS_DEVICE_NOVOL))
        ShowBassError("Can't initialize CD system");
    BASS_Start();
    if (!BASS_RecordInit(-1))
        ShowBassError("Cannot initialize device");
    // The inputs are numbered from 0 and the list ends at the first null name. Turning on the CD
    // input lets the recording pick up a playing disc.
    for (int input = 0;; ++input) {
        const char* name = BASS_RecordGetInputName(input);
        if (!name)
            break;
        if (UpperCase(name) == "CD AUDIO")
            BASS_RecordSetInput(input, BASS_INPUT_ON);
    }
    // The recording exists for its channel's data: BassRecordProc discards the blocks and returns
    // 1 to keep it running.
    if (!BASS_RecordStart(OutputSamplingRate, 0, BassRecordProc, 0))
        ShowBassError("Cannot start recording");
}

// Besides returning the type, this resets the global SongFileType to sftNone; the caller has to
// store the result for the song to be usable. Extensions are compared in upper case.
TSongFileType GetSongFileType(const std::string& Path)
{
    SongFileType = sftNone;
    const std::string ext = SongExt(Path);
    static const struct {
        const char* Ext;
        TSongFileType Type;
    } kinds[] = {
        {".MP3", sftStream},      {".MP2", sftStream},      {".MP1", sftStream},      {".OGG", sftStream},
        {".WAV", sftStream},      {".WMA", sftWMAStream},   {".WMV", sftWMAStream},   {".XM", sftMusicModule},
        {".MOD", sftMusicModule}, {".S3M", sftMusicModule}, {".IT", sftMusicModule},  {".MTM", sftMusicModule},
        {".UMX", sftMusicModule}, {".CDA", sftCDTrack},
    };
    for (const auto& kind : kinds)
        if (ext == kind.Ext)
            return kind.Type;
    return sftNone;
}

// Maps 0, 50 and 100 to -100, 0 and 100, from full left through centre to full right.
int BalanceToPan(int Balance) { return (Balance - 50) * 2; }

// Two slopes meet at the centre: 0 to 50 spans half to normal speed, 50 to 100 normal to double.
// With an output rate of 44,100, 25 gives 33,075 and 75 gives 66,150. Exactly 50 returns 0, which
// stands for the song's own rate.
int PitchToFrequency(int Pitch)
{
    if (Pitch > 50)
        return 2 * Pitch * OutputSamplingRate / 100;
    if (Pitch < 50)
        return (Pitch + 50) * OutputSamplingRate / 100;
    return 0;
}

// Multiplies before dividing so that small totals keep their precision; 25 percent of 200 is 50,
// and fractions are cut.
std::int64_t PercentOf(std::int64_t Percent, std::int64_t Total) { return Percent * Total / 100; }

// A total of 0 or less is replaced by 1, which avoids a division by zero when no song has set a
// length.
std::int64_t PercentFrom(std::int64_t Value, std::int64_t Total) { return Value * 100 / (Total <= 0 ? 1 : Total); }

// Callers must test the result, not the channel number: 0 is a valid answer for a CD track, and
// for sftNone Channel is left untouched.
bool SongChannel(DWORD& Channel)
{
    switch (SongFileType) {
    case sftStream: Channel = StreamHandle; return true;
    case sftWMAStream: Channel = WMAStreamHandle; return true;
    case sftMusicModule: Channel = MusicHandle; return true;
    case sftCDTrack: Channel = CDChannel; return true;
    default: return false;
    }
}

void ShowBassError(const std::string& Text) { ShowError(Text, BASS_ErrorGetCode()); }

void ShowBassWMAError(const std::string& Text) { ShowError(Text, BASS_WMA_ErrorGetCode()); }

void BassLoadSong()
{
    const std::string path = GetSongPath(CurrentPlaylistLine);
    // Kept in a local because a failed load resets SongFileType, and the test at the end still
    // needs the kind that was tried.
    const TSongFileType kind = GetSongFileType(path);
    SongFileType = kind;
    bool loaded = false;
    switch (SongFileType) {
    case sftStream:
        loaded = LoadStream({StreamHandle, BASS_StreamCreateFile, BASS_StreamGetLength, BASS_StreamFree, ShowBassError},
                            path);
        break;
    case sftWMAStream:
        loaded = LoadStream({WMAStreamHandle, BASS_WMA_StreamCreateFile, BASS_WMA_StreamGetLength,
                             BASS_WMA_StreamFree, ShowBassWMAError},
                            path);
        break;
    case sftMusicModule: loaded = LoadMusic(path); break;
    case sftCDTrack:
        loaded = LoadCDTrack(path, SongExt(path));
        if (loaded)
            BassGetCDID();
        break;
    case sftNone: break;
    }
    if (loaded) {
        SongLoaded = true;
        SongFailed = false;
    }
    // An unknown extension does not count as reported, so the following BassPlay shows its own
    // "Unknown File Type" box.
    LoadFailureShown = kind != sftNone && !loaded;
    PublishDataChannel();
}

void BassPlay()
{
    // The exchange clears the flag, so one failed load silences one play at most. The type is
    // tested too, so a song that has a type is still played.
    if (std::exchange(LoadFailureShown, false) && SongFileType == sftNone)
        return;  // stopped, and already said why
    // Set before the library is asked to start, so that on failure the psStopped from BassStop is
    // the state that remains.
    PlayerState = psPlaying;
    // Drops the filter's memory of earlier samples, which would otherwise colour the start of this
    // song.
    ClearEQHistory();
    bool started = true;
    switch (SongFileType) {
    case sftStream:
        if (!BASS_StreamPlay(StreamHandle, 0, 0))
            FailSong(ShowBassError, "Can't play stream");
        break;
    case sftWMAStream:
        if (!BASS_WMA_StreamPlay(WMAStreamHandle, 0, 0))
            FailSong(ShowBassWMAError, "Can't play WMA stream");
        break;
    case sftMusicModule:
        if (!BASS_MusicPlay(MusicHandle))
            FailSong(ShowBassError, "Can't play music");
        break;
    case sftCDTrack:
        CDPlaying = true;
        if (!BASS_CDPlay(CDTrack, 0, 0))
            FailSong(ShowBassError, "Can't play CD");
        break;
    case sftNone:
        started = false;
        FailSong(ShowBassError, "Unknown File Type");
        break;
    }
    if (started) {
        PlayStartTick = timeGetTime();
        MusicElapsedMs = 0;
    }
    // Published again because a failed start has just reset SongFileType, which moves the fetches
    // to the recording.
    PublishDataChannel();
}

void BassPause()
{
    PlayerState = psPaused;
    // The CD is played by the drive and needs its own pause; BASS_Pause halts the output the
    // library mixes.
    BASS_ChannelPause(CDChannel);
    CDPlaying = false;
    BASS_Pause();
}

void BassResume()
{
    PlayerState = psPlaying;
    ClearEQHistory();
    if (BASS_ChannelResume(CDChannel))
        CDPlaying = true;
    if (CDPlaying)
        BASS_ChannelResume(CDChannel);
    BASS_Start();
}

void BassStop()
{
    PlayerState = psStopped;
    DWORD channel = 0;
    // The type and handle are kept, so the same song can be played again without loading. With no
    // song only the state changes.
    if (SongChannel(channel))
        BASS_ChannelStop(channel);
}

void BassSetVolume()
{
    VolumeText = IntToStr(VolumeLevel) + "%";
    // A CD has its volume set on its channel, where -1 and -101 leave rate and pan alone; other
    // songs use the library's overall volume. Without a song just the text is updated.
    if (SongFileType == sftCDTrack)
        BASS_ChannelSetAttributes(CDChannel, -1, VolumeLevel, -101);
    else if (SongFileType != sftNone)
        BASS_SetVolume(VolumeLevel);
}

void BassSetBalance()
{
    const int pan = BalanceToPan(BalanceLevel);
    BalanceText = IntToStr(pan) + "%";
    DWORD channel = 0;
    if (SongChannel(channel))
        BASS_ChannelSetAttributes(channel, -1, -1, pan);
}

void BassSetPitch()
{
    const int frequency = PitchToFrequency(PitchLevel);
    double speed = frequency == 0 ? 1.0 : static_cast<double>(frequency) / OutputSamplingRate;
    DWORD channel = 0;
    // PitchedRate may lower or raise speed when it meets a rate limit, so the text has to be built
    // after this call to show what is really heard.
    if (SongChannel(channel))
        BASS_ChannelSetAttributes(channel, PitchedRate(channel, frequency, speed), -1, -101);
    PitchText = IntToStr(Round(100.0 * speed)) + "%";
}

void BassSeek()
{
    const std::int64_t seconds = PercentOf(SongPositionPercent, SongTotalSeconds);
    switch (SongFileType) {
    case sftStream:
        BASS_ChannelSetPosition(StreamHandle, BASS_ChannelSeconds2Bytes(StreamHandle, static_cast<float>(seconds)));
        break;
    case sftWMAStream:
        BASS_WMA_ChannelSetPosition(WMAStreamHandle,
                                    BASS_ChannelSeconds2Bytes(WMAStreamHandle, static_cast<float>(seconds)));
        break;
    case sftMusicModule:
        BASS_ChannelSetPosition(MusicHandle, MAKEMUSICPOS(seconds));
        // A module's position is read back from this clock and not from the library, so a seek
        // must move both.
        MusicElapsedMs = seconds * 1000;
        break;
    case sftCDTrack: BASS_ChannelSetPosition(CDChannel, static_cast<QWORD>(seconds * 1000)); break;
    case sftNone: break;
    }
}

void BassUpdatePosition()
{
    bool known = true;
    switch (SongFileType) {
    case sftStream:
    case sftWMAStream: {
        const DWORD channel = SongFileType == sftStream ? StreamHandle : WMAStreamHandle;
        // The signed cast turns the library's all-ones error value into a negative number, which
        // is shown as second 0.
        const auto bytes = static_cast<std::int64_t>(SongFileType == sftStream ? BASS_ChannelGetPosition(channel)
                                                                               : BASS_WMA_ChannelGetPosition(channel));
        SongCurrentSeconds = bytes < 0 ? 0 : Round(BASS_ChannelBytes2Seconds(channel, static_cast<QWORD>(bytes)));
        break;
    }
    case sftMusicModule: SongCurrentSeconds = MusicElapsedMs / 1000; break;
    case sftCDTrack: SongCurrentSeconds = static_cast<std::int64_t>(BASS_ChannelGetPosition(CDChannel)) / 1000; break;
    case sftNone: known = false; break;
    }
    // With no song the time fields keep their values, which FailSong has zeroed if a load or start
    // failed.
    if (known) {
        SecondsToHMS(CurrentHours, CurrentMinutes, CurrentSeconds, SongCurrentSeconds);
        SongPositionPercent64 = PercentFrom(SongCurrentSeconds, SongTotalSeconds);
    }
    // BassSeek reads this narrower copy, so it is refreshed even when the position is unknown and
    // thereby picks up the zero left by FailSong.
    SongPositionPercent = static_cast<int>(SongPositionPercent64);
    PublishDataChannel();
}

void BassCheckSongEnded()
{
    DWORD channel = 0;
    // A channel that is stopped while the state says playing has run out. Changing the state to
    // psEnded makes the end register once per play.
    if (SongChannel(channel) && PlayerState == psPlaying && BASS_ChannelIsActive(channel) == BASS_ACTIVE_STOPPED) {
        PlayerState = psEnded;
        SongFinished = true;
    }
}

void BassGetCDID()
{
    // The drive is asked for an ID only when it holds a disc; a null ID ends in the same text as
    // no disc.
    const char* id = BASS_CDInDrive() ? BASS_CDGetID(BASS_CDID_CDDB) : nullptr;
    CDDBID = id ? id : "CDDB ID Not Found";
}

// May run off the GUI thread, so it reads the published number and leaves SongFileType alone,
// unlike BassGetFFTData, which works the channel out afresh.
void BassFetchFFTData(TFFTData& Data) { FetchFFTData(PublishedDataChannel.load(std::memory_order_relaxed), Data); }

void BassFetchWaveData(TWaveData& Data) { FetchWaveData(PublishedDataChannel.load(std::memory_order_relaxed), Data); }

void BassGetFFTData() { FetchFFTData(PublishDataChannel(), FFTData); }

void BassGetWaveData() { FetchWaveData(PublishDataChannel(), WaveData); }

void BassGetLevel()
{
    const DWORD level = BASS_ChannelGetLevel(PublishDataChannel());
    // Without this test the all-ones error value would pass for a very high level.
    ChannelLevel = level == DataError ? 0 : level;
}

void BassGetCPUUsage() { CPUUsage = BASS_GetCPU(); }

// The library may adjust the requested length, so the variable takes the value it returns.
void BassSetBufferLength() { BufferLength = BASS_SetBufferLength(static_cast<float>(BufferLength)); }

std::string BuildDeviceInfoText(const std::string& Description, const BASS_INFO& Info)
{
    std::string text = "Sound Device used by Quorvel Audio Player : " + Description + "\r\r";
    Line(text, "Device Capabilities");
    Line(text, std::string(30, '-'));
    const DWORD f = Info.flags;
    Capability(text, f, DSCAPS_CONTINUOUSRATE,
               "The device supports all sampling rates between minimum and maximum sampling rate.",
               "The device doesn't support all sampling rates between minimum and maximum sampling rate.");
    // This flag is a drawback when set, so the first text is the unfavourable one, unlike in the
    // other entries.
    Capability(text, f, DSCAPS_EMULDRIVER,
               "The device's drivers do NOT have DirectSound support, so it is being emulated.\r"
               "Updated drivers should be installed.",
               "The device's drivers have DirectSound support.");
    Capability(text, f, DSCAPS_CERTIFIED, "The device's drivers have been certified by Microsoft.",
               "The device's drivers have not been certified by Microsoft.");
    Capability(text, f, DSCAPS_SECONDARYMONO, "Mono samples are supported by hardware mixing.",
               "Mono samples are not supported by hardware mixing, but only by software mixing.");
    Capability(text, f, DSCAPS_SECONDARYSTEREO, "Stereo samples are supported by hardware mixing.",
               "Stereo samples are not supported by hardware mixing, but only by software mixing.");
    Capability(text, f, DSCAPS_SECONDARY8BIT, "8 bit samples are supported by hardware mixing.",
               "8 bit samples are not supported by hardware mixing, but only by software mixing.");
    Capability(text, f, DSCAPS_SECONDARY16BIT, "16 bit samples are supported by hardware mixing.",
               "16 bit samples are not supported by hardware mixing, but only by software mixing.");
    text += "\r";
    Line(text, "Device Hardware Info");
    Line(text, std::string(35, '-'));
    Line(text, "Sound Device total hardware memory = " + IntToStr(Info.hwsize));
    Line(text, "Sound Device free hardware memory = " + IntToStr(Info.hwfree));
    Line(text, "Free sample slots in hardware = " + IntToStr(Info.freesam));
    Line(text, "Free 3D sample slots in hardware = " + IntToStr(Info.free3d));
    Line(text, "Minimum sampling rate supported by the hardware = " + IntToStr(Info.minrate));
    Line(text, "Maximum sampling rate supported by the hardware = " + IntToStr(Info.maxrate));
    Line(text, "DirectX version = " + IntToStr(Info.dsver));
    Line(text, "Device Latency = " + IntToStr(Info.latency) + "ms");
    text += "Minimum Recommended Buffer Length = " + IntToStr(Info.minbuf) + "ms";
    return text;
}

void BassGetDeviceInfo()
{
    BASS_INFO info {};
    // The library reads the size field to learn which record it was given, so it is set before the
    // call.
    info.size = sizeof(BASS_INFO);
    BASS_GetInfo(&info);
    const char* description = BASS_GetDeviceDescription(0);
    DeviceInfoText = BuildDeviceInfoText(description ? description : "", info);
}

// Playback and recording stop first, then the streams and modules are freed while the library is
// still open, and the devices close after them.
void BassFreeAPI()
{
    BASS_ChannelStop(RecordChannel);
    BASS_Stop();
    if (StreamHandle != 0)
        BASS_StreamFree(StreamHandle);
    if (WMAStreamHandle != 0)
        BASS_WMA_StreamFree(WMAStreamHandle);
    if (MusicHandle != 0)
        BASS_MusicFree(MusicHandle);
    StreamHandle = WMAStreamHandle = MusicHandle = 0;
    SongFileType = sftNone;
    // Moves fetches on other threads to the recording channel, so later ones do not pick up a
    // freed handle.
    PublishDataChannel();
    BASS_RecordFree();
    BASS_Free();
    BASS_CDFree();
    // Released after BASS_Free, when no playing channel is left to hand blocks to the DSP thread.
    FreeDSPWorkBuffer();
}
