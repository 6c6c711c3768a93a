// The library calls over the mixer, the output sink, the CD reader and the recorder.
#include "platform/audiolib/bass.h"

#include "platform/audiolib/CDAudio.h"
#include "platform/audiolib/Error.h"
#include "platform/audiolib/Library.h"

#include <algorithm>
#include <cmath>

using namespace audiolib;

namespace audiolib {

namespace {
// One code per thread: a failure on one thread does not disturb what another reads after its own
// call.
thread_local int ErrorCode = BASS_OK;
}  // namespace

void SetError(int code)
{
    ErrorCode = code;
}

int LastError()
{
    return ErrorCode;
}

TLibrary& Library()
{
    // Never destroyed: the output thread may still run while the program exits.
    static TLibrary* library = new TLibrary;
    return *library;
}

// A handle counts only when its recorded family is among those asked for, so a stream handle given
// to a module call fails with BASS_ERROR_HANDLE although the mixer has that channel. The pointer
// is good only while the caller holds the layer's lock, as another call may free the channel.
TChannel* TLibrary::FileChannel(DWORD handle, std::initializer_list<TDecoderFamily> families)
{
    auto it = Families.find(handle);
    if (it == Families.end() || std::find(families.begin(), families.end(), it->second) == families.end())
        return Fail(BASS_ERROR_HANDLE, nullptr);
    return Mixer.Find(handle);
}

// Takes a handle of whatever family, the CD channel's included, for the calls that treat all
// channels alike.
TChannel* TLibrary::AnyChannel(DWORD handle)
{
    TChannel* channel = Mixer.Find(handle);
    return channel ? channel : Fail(BASS_ERROR_HANDLE, nullptr);
}

void TLibrary::FreeChannel(DWORD handle, TDecoderFamily family)
{
    if (FileChannel(handle, {family})) {
        // The channel and its family entry go together; a handle left in one map would still half
        // exist.
        Mixer.Channels().erase(handle);
        Families.erase(handle);
    }
}

void TLibrary::WakeIfPlaying()
{
    // There is no sink before BASS_Init or after BASS_Free, hence the first test.
    if (Sink && Mixer.Playing())
        Sink->Wake();
}

QWORD TLibrary::LengthBytes(DWORD handle, TDecoderFamily family)
{
    TChannel* channel = FileChannel(handle, {family});
    if (!channel)
        return static_cast<QWORD>(-1);
    // The channel counts frames while callers count bytes. Failure is the largest QWORD, because 0
    // can be a real length.
    return static_cast<QWORD>(channel->Length()) * channel->BytesPerFrame();
}

BOOL TLibrary::PlayChannel(DWORD handle, TDecoderFamily family, bool restart)
{
    // The handle is checked before the output, so a bad handle reports BASS_ERROR_HANDLE even when
    // the library is not initialised.
    TChannel* channel = FileChannel(handle, {family});
    if (!channel)
        return FALSE;
    if (!Initialised)
        return Fail(BASS_ERROR_INIT, FALSE);
    channel->Play(restart);
    return TRUE;
}

QWORD TLibrary::Position(DWORD handle)
{
    TChannel* channel = AnyChannel(handle);
    if (!channel)
        return static_cast<QWORD>(-1);
    // The mixer's latency is passed along because frames already rendered are heard only later.
    std::int64_t frame = channel->Position(Mixer.Latency());
    // The CD channel is counted in milliseconds, not bytes: 2 * MixRate frames give 2000. Other
    // channels give bytes, so frame 1000 at 4 bytes per frame gives 4000.
    if (handle == BASS_CD_CHANNEL)
        return static_cast<QWORD>(frame * 1000 / MixRate);
    return static_cast<QWORD>(frame) * channel->BytesPerFrame();
}

BOOL TLibrary::SetPosition(DWORD handle, QWORD pos)
{
    TChannel* channel = AnyChannel(handle);
    if (!channel)
        return FALSE;
    std::int64_t frame = 0;
    // Three units arrive in pos. For the CD it is milliseconds. For a module, 0xFFFF in the bits
    // above the low 16 marks seconds: 0xFFFF001E means second 30, that is 30 * OwnRate frames.
    // Otherwise it is bytes, rounded down to a whole frame: 1003 at 4 bytes per frame is frame
    // 250. The CD test must stay first, since that handle is not looked up in Families.
    if (handle == BASS_CD_CHANNEL)
        frame = static_cast<std::int64_t>(pos) * MixRate / 1000;
    else if ((pos >> 16) == 0xFFFF && Families[handle] == TDecoderFamily::dfModule)
        frame = static_cast<std::int64_t>(pos & 0xFFFF) * channel->OwnRate();
    else
        frame = static_cast<std::int64_t>(pos / static_cast<QWORD>(channel->BytesPerFrame()));
    return channel->SetPosition(frame) ? TRUE : Fail(BASS_ERROR_POSITION, FALSE);
}

// Opens the file outside the lock (decoders read and scan it), then adds the channel.
DWORD CreateFileChannel(BOOL mem, const void* file, TDecoderFamily family)
{
    {
        // This first lock covers only the checks and ends with the block, so that mixing goes on
        // while the file is opened.
        TCall call;
        if (!call->Initialised)
            return Fail(BASS_ERROR_INIT, 0u);
        if (mem)
            return Fail(BASS_ERROR_NOTAVAIL, 0u);
        if (!file)
            return Fail(BASS_ERROR_FILEOPEN, 0u);
    }
    auto decoder = OpenDecoder(static_cast<const char*>(file), family);
    if (!decoder)
        return 0;
    TCall call;
    // The number is taken only after the decoder has opened, so a failed open uses none up. DSP
    // handles come from the same counter, which keeps them distinct from channel handles.
    DWORD handle = call->NextHandle++;
    call->Mixer.Channels()[handle] = std::make_unique<TChannel>(handle, std::move(decoder), true);
    // Without this entry FileChannel would refuse the handle, and the channel could be neither
    // played nor freed.
    call->Families[handle] = family;
    return handle;
}

}  // namespace audiolib

namespace {

// Channel rates the mixer plays: songs from 8 kHz to 192 kHz at half to twice their speed, and more.
constexpr DWORD MinRate = 1000, MaxRate = 384000;
// Failure has all bits set, because 0 is an ordinary length, position or level.
constexpr QWORD BadLength = static_cast<QWORD>(-1);
constexpr DWORD BadValue = static_cast<DWORD>(-1);

std::size_t BufferFrames(float seconds)
{
    // Rounds to the nearest frame; 0.5 seconds is half of MixRate.
    return static_cast<std::size_t>(std::lround(seconds * MixRate));
}

// Runs action on the file or CD channel of the handle; FALSE for any other handle.
template <typename F>
BOOL OnChannel(DWORD handle, F action)
{
    // The lock is held until action returns, so the channel cannot be freed under it. For an
    // unknown handle AnyChannel has already set the error.
    TCall call;
    TChannel* channel = call->AnyChannel(handle);
    return channel ? action(*channel) : FALSE;
}

// Takes the caller's TCall to show that the lock must be held: the tap belongs to a channel or to
// the recorder and may be used only as long as that call object lives.
const TDataTap* TapOf(TCall& call, DWORD handle)
{
    // The recorder is not one of the mixer's channels, so its handle is handled before the lookup,
    // and it has a tap to offer only while recording.
    if (handle == BASS_RECORD_CHANNEL)
        return call->Mixer.Recorder().Recording() ? &call->Mixer.Recorder().Tap() : Fail(BASS_ERROR_HANDLE, nullptr);
    TChannel* channel = call->AnyChannel(handle);
    return channel ? &channel->Tap() : nullptr;
}

}  // namespace

extern "C" {

DWORD BASS_GetVersion()
{
    // The result is 0x00070001: 7 in the high word, 1 in the low word.
    return (7u << 16) | 1u;
}

DWORD BASS_ErrorGetCode()
{
    return static_cast<DWORD>(LastError());
}

// Opens the output in three steps: check and reserve under the lock, open the device without it,
// then publish the result under the lock again. The mixer is left stopped, so nothing is heard
// before BASS_Start.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* window)
{
    std::shared_ptr<TOutputSink> sink;
    {
        TCall call;
        // Opening stands for an initialisation whose device is being opened right now. Without it
        // a second thread could pass this test while the lock is released.
        if (call->Initialised || call->Opening)
            return Fail(BASS_ERROR_ALREADY, FALSE);
        // The mixer works at one fixed rate, so another rate is refused rather than converted.
        if (freq != static_cast<DWORD>(MixRate))
            return Fail(BASS_ERROR_FORMAT, FALSE);
        call->Opening = true;
        sink = InstalledOutputSink();
    }
    // The device's thread takes the layer's lock, so it is opened outside it.
    TMixer& mixer = Library().Mixer;
    // The sink keeps a reference to the mixer, which stays valid because the library object is
    // never destroyed.
    bool opened = sink->Open(device, [&mixer](std::int16_t* out, std::size_t count) { return mixer.Render(out, count); });
    if (!opened)
        sink->Close();
    TCall call;
    // Cleared on failure as well, or each later attempt would report BASS_ERROR_ALREADY.
    call->Opening = false;
    if (!opened)
        return Fail(BASS_ERROR_DEVICE, FALSE);
    call->Sink = sink;
    call->Description = sink->Description();
    // The latency is asked for only now, after the device has been opened.
    call->Mixer.SetLatency(sink->LatencyFrames());
    // Applies a length that BASS_SetBufferLength may have set before the library was initialised.
    call->Mixer.SetBufferFrames(BufferFrames(call->BufferLength));
    call->Mixer.SetRunning(false);
    call->Initialised = true;
    return TRUE;
}

BOOL BASS_Start()
{
    TCall call;
    if (!call->Initialised)
        return Fail(BASS_ERROR_INIT, FALSE);
    call->Mixer.SetRunning(true);
    return TRUE;
}

BOOL BASS_Stop()
{
    TCall call;
    if (!call->Initialised)
        return Fail(BASS_ERROR_INIT, FALSE);
    call->Mixer.SetRunning(false);
    return TRUE;
}

BOOL BASS_Pause()
{
    // Pausing the output is the same as stopping it: the channels are left as they are, and
    // BASS_Start resumes both.
    return BASS_Stop();
}

void BASS_Free()
{
    // Both are declared outside the locked block, so the device is closed and the CD track
    // destroyed after the lock is released. The device's thread takes that lock, and closing while
    // holding it could wait forever.
    std::shared_ptr<TOutputSink> sink;
    std::unique_ptr<TDecoder> track;
    {
        TCall call;
        if (!call->Initialised)
            return (void)SetError(BASS_ERROR_INIT);
        call->Mixer.SetRunning(false);
        // Every file channel handle becomes invalid here, and its family with it.
        call->Mixer.Channels().clear();
        call->Families.clear();
        // The CD channel itself stays in the mixer and only gives up its track. The CD and
        // recording states are separate and are left alone.
        track = call->Mixer.CDChannel().SetDecoder(nullptr);
        call->Mixer.CDChannel().ClearTap();
        call->Initialised = false;
        // The move empties the member in the same locked step that clears Initialised, so an
        // initialised library always has a sink.
        sink = std::move(call->Sink);
    }
    sink->Close();
}

BOOL BASS_SetVolume(DWORD volume)
{
    TCall call;
    if (!call->Initialised)
        return Fail(BASS_ERROR_INIT, FALSE);
    // The type is unsigned, so a negative argument arrives as a huge number and is refused here
    // too.
    if (volume > 100)
        return Fail(BASS_ERROR_ILLPARAM, FALSE);
    call->Mixer.SetMasterVolume(static_cast<int>(volume));
    return TRUE;
}

float BASS_GetCPU()
{
    TCall call;
    return call->Mixer.CPU();
}

float BASS_SetBufferLength(float seconds)
{
    TCall call;
    // NaN would pass through the clamp and spoil the frame count, so it leaves the old length in
    // place. Otherwise 10 becomes 5 and 0 becomes 0.05; the return value is the length in force.
    if (!std::isnan(seconds))
        call->BufferLength = std::clamp(seconds, 0.05f, 5.0f);
    call->Mixer.SetBufferFrames(BufferFrames(call->BufferLength));
    return call->BufferLength;
}

const char* BASS_GetDeviceDescription(int device)
{
    TCall call;
    if (!call->Initialised)
        return Fail(BASS_ERROR_INIT, nullptr);
    if (device != 0)
        return Fail(BASS_ERROR_DEVICE, nullptr);
    // The text belongs to the library and stays valid until a later BASS_Init replaces the
    // description.
    return call->Description.c_str();
}

void BASS_GetInfo(BASS_INFO* info)
{
    TCall call;
    if (!info)
        return (void)SetError(BASS_ERROR_ILLPARAM);
    if (!call->Initialised)
        return (void)SetError(BASS_ERROR_INIT);
    // A software mixer: any rate in range, no hardware buffers. The sound is heard after the
    // buffer rendered ahead and what the device holds.
    const std::size_t device = call->Mixer.Latency();
    // Rounds up so that a delay is never reported too short: MixRate frames are 1000 ms, and one
    // more frame makes 1001.
    const auto ms = [](std::size_t frames) { return static_cast<DWORD>((frames * 1000 + MixRate - 1) / MixRate); };
    // The sink may be used without a test because Initialised was checked above.
    const DWORD flags = DSCAPS_CONTINUOUSRATE | (call->Sink->Emulated() ? DSCAPS_EMULDRIVER : 0);
    *info = BASS_INFO {48, flags, 0, 0, 0, 0, MinRate, MaxRate, 0, ms(device), 0,
                       ms(device + call->Mixer.BufferFrames())};
}

BOOL BASS_CDInit(const char* drive, DWORD flags)
{
    TCall call;
    // The CD side has its own flag and does not need BASS_Init; BASS_CDPlay is the call that wants
    // both.
    if (call->CDInitialised)
        return Fail(BASS_ERROR_ALREADY, FALSE);
    call->CD.Init(drive ? drive : "");
    call->CDInitialised = true;
    return TRUE;
}

// A CD track's reader may be waiting on the drive: the track is dropped after the lock.
void BASS_CDFree()
{
    // Declared before the lock because locals are destroyed in reverse order: the lock goes first,
    // then the track.
    std::unique_ptr<TDecoder> track;
    TCall call;
    track = call->Mixer.CDChannel().SetDecoder(nullptr);
    call->CDInitialised = false;
}

BOOL BASS_CDInDrive()
{
    TCall call;
    if (!call->CDInitialised)
        return Fail(BASS_ERROR_INIT, FALSE);
    return call->CD.InDrive() ? TRUE : FALSE;
}

const char* BASS_CDGetID(DWORD id)
{
    TCall call;
    if (!call->CDInitialised)
        return Fail(BASS_ERROR_INIT, nullptr);
    if (id != BASS_CDID_CDDB)
        return Fail(BASS_ERROR_ILLPARAM, nullptr);
    // Kept in a member so that the returned pointer outlives the call; the next request for the ID
    // replaces it. An empty ID is returned as nullptr.
    call->CDId = call->CD.CDDBId();
    return call->CDId.empty() ? nullptr : call->CDId.c_str();
}

DWORD BASS_CDGetTrackLength(DWORD track)
{
    TCall call;
    if (!call->CDInitialised)
        return Fail(BASS_ERROR_INIT, BadValue);
    std::int64_t ms = call->CD.TrackLengthMs(static_cast<int>(track));
    // A negative length from the reader means there is none to give, and it becomes the common
    // failure value.
    return ms < 0 ? BadValue : static_cast<DWORD>(ms);
}

BOOL BASS_CDPlay(DWORD track, BOOL loop, BOOL wait)
{
    TCDAudio cd;
    {
        TCall call;
        if (!call->CDInitialised || !call->Initialised)
            return Fail(BASS_ERROR_INIT, FALSE);
        // Works on a copy, so the drive can be opened without the lock while other calls use the
        // library's own reader.
        cd = call->CD;
    }
    // Opening the drive may take a while (spin-up): not under the layer's lock.
    SetError(BASS_OK);
    // The error was cleared just before, so a code found after a failure does not stem from an
    // earlier call.
    auto decoder = cd.OpenTrack(static_cast<int>(track));
    if (!decoder)
        return FALSE;
    TCall call;
    // The swap leaves the old track in decoder, which was declared before the lock and so is
    // destroyed after it is released. If opening fails, this point is not reached and the old
    // track plays on.
    decoder = call->Mixer.CDChannel().SetDecoder(std::move(decoder));  // the previous track
    call->Mixer.CDChannel().Play(true);
    return TRUE;
}

BOOL BASS_RecordInit(int device)
{
    TCall call;
    if (call->RecordInitialised)
        return Fail(BASS_ERROR_ALREADY, FALSE);
    // Device 0 and negative numbers are accepted; there is no second device to choose.
    if (device > 0)
        return Fail(BASS_ERROR_DEVICE, FALSE);
    call->RecordInitialised = true;
    return TRUE;
}

const char* BASS_RecordGetInputName(int input)
{
    TCall call;
    if (!call->RecordInitialised)
        return Fail(BASS_ERROR_INIT, nullptr);
    const char* name = call->Mixer.Recorder().InputName(input);
    // An input number the recorder has no name for gives nullptr with BASS_ERROR_ILLPARAM.
    return name ? name : Fail(BASS_ERROR_ILLPARAM, nullptr);
}

BOOL BASS_RecordSetInput(int input, DWORD setting)
{
    TCall call;
    if (!call->RecordInitialised)
        return Fail(BASS_ERROR_INIT, FALSE);
    return call->Mixer.Recorder().SetInput(input, setting) ? TRUE : Fail(BASS_ERROR_ILLPARAM, FALSE);
}

BOOL BASS_RecordStart(DWORD freq, DWORD flags, RECORDPROC* proc, DWORD user)
{
    TCall call;
    if (!call->RecordInitialised)
        return Fail(BASS_ERROR_INIT, FALSE);
    // Recording comes in the mixer's one rate and without flags, so anything else is refused.
    if (freq != static_cast<DWORD>(MixRate) || flags != 0)
        return Fail(BASS_ERROR_FORMAT, FALSE);
    if (!proc)
        return Fail(BASS_ERROR_ILLPARAM, FALSE);
    // Start refuses when a recording is already under way, which is reported as
    // BASS_ERROR_ALREADY.
    return call->Mixer.Recorder().Start(proc, user) ? TRUE : Fail(BASS_ERROR_ALREADY, FALSE);
}

void BASS_RecordFree()
{
    {
        TCall call;
        if (!call->RecordInitialised)
            return (void)SetError(BASS_ERROR_INIT);
        // Cleared under the lock first, so no new recording can be started while the recorder is
        // being stopped below.
        call->RecordInitialised = false;
    }
    // The callback may be calling the library: stop it without the lock held.
    Library().Mixer.Recorder().Free();
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    return CreateFileChannel(mem, file, TDecoderFamily::dfStream);
}

QWORD BASS_StreamGetLength(HSTREAM handle)
{
    TCall call;
    return call->LengthBytes(handle, TDecoderFamily::dfStream);
}

BOOL BASS_StreamPlay(HSTREAM handle, BOOL flush, DWORD flags)
{
    TCall call;
    // A nonzero flush starts the stream from the beginning; zero plays on from where it stands.
    return call->PlayChannel(handle, TDecoderFamily::dfStream, flush != FALSE);
}

void BASS_StreamFree(HSTREAM handle)
{
    TCall call;
    call->FreeChannel(handle, TDecoderFamily::dfStream);
}

HMUSIC BASS_MusicLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    return CreateFileChannel(mem, file, TDecoderFamily::dfModule);
}

QWORD BASS_MusicGetLength(HMUSIC handle, BOOL playlen)
{
    TCall call;
    return call->LengthBytes(handle, TDecoderFamily::dfModule);
}

BOOL BASS_MusicPlay(HMUSIC handle)
{
    TCall call;
    // Modules have no flush argument here, so playing one never restarts it; to start over, set
    // the position first.
    return call->PlayChannel(handle, TDecoderFamily::dfModule, false);
}

void BASS_MusicFree(HMUSIC handle)
{
    TCall call;
    call->FreeChannel(handle, TDecoderFamily::dfModule);
}

float BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos)
{
    TCall call;
    TChannel* channel = call->AnyChannel(handle);
    if (!channel)
        return -1;
    // The same two factors as in BASS_ChannelSeconds2Bytes, so each undoes the other up to
    // rounding: at 4 bytes per frame and 44100 frames a second, 176400 bytes are 1 second.
    return static_cast<float>(static_cast<double>(pos) / channel->BytesPerFrame() / channel->OwnRate());
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, float pos)
{
    TCall call;
    TChannel* channel = call->AnyChannel(handle);
    if (!channel)
        return BadLength;
    // Written as a negation so that NaN is refused together with negative times.
    if (!(pos >= 0))
        return Fail(BASS_ERROR_ILLPARAM, BadLength);
    // Cut to whole frames before the multiplication, so the result falls on a frame boundary: 1.5
    // seconds at 44100 are 66150 frames, or 264600 bytes at 4 bytes each.
    auto frames = static_cast<QWORD>(static_cast<double>(pos) * channel->OwnRate());
    return frames * static_cast<QWORD>(channel->BytesPerFrame());
}

QWORD BASS_ChannelGetPosition(DWORD handle)
{
    TCall call;
    return call->Position(handle);
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos)
{
    TCall call;
    return call->SetPosition(handle, pos);
}

BOOL BASS_ChannelPause(DWORD handle)
{
    // Pausing a channel that is not playing fails with BASS_ERROR_NOPLAY; the counterpart below
    // fails with BASS_ERROR_NOPAUSE when there is nothing to resume.
    return OnChannel(handle, [](TChannel& c) { return c.Pause() ? TRUE : Fail(BASS_ERROR_NOPLAY, FALSE); });
}

BOOL BASS_ChannelResume(DWORD handle)
{
    return OnChannel(handle, [](TChannel& c) { return c.Resume() ? TRUE : Fail(BASS_ERROR_NOPAUSE, FALSE); });
}

BOOL BASS_ChannelStop(DWORD handle)
{
    return OnChannel(handle, [](TChannel& c) {
        // Unlike pausing, stopping succeeds for every known handle, whether it plays or not.
        c.Stop();
        return TRUE;
    });
}

DWORD BASS_ChannelIsActive(DWORD handle)
{
    TCall call;
    if (handle == BASS_RECORD_CHANNEL)
        return call->Mixer.Recorder().Recording() ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
    TChannel* channel = call->AnyChannel(handle);
    // An unknown handle reads as stopped, with the error set, so a caller polling a freed channel
    // sees its end.
    return channel ? channel->Activity(call->Mixer.Latency()) : BASS_ACTIVE_STOPPED;
}

DWORD BASS_ChannelGetFlags(DWORD handle)
{
    TCall call;
    TChannel* channel = call->AnyChannel(handle);
    if (!channel)
        return BadValue;
    return channel->SourceChannels() == 1 ? BASS_SAMPLE_MONO : 0;
}

BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan)
{
    TCall call;
    TChannel* channel = call->AnyChannel(handle);
    if (!channel)
        return FALSE;
    bool rateOk = freq == -1 || freq == 0 || (freq >= static_cast<int>(MinRate) && freq <= static_cast<int>(MaxRate));
    // Everything is checked before anything is set, so a refused call changes nothing.
    if (!rateOk || volume < -1 || volume > 100 || pan < -101 || pan > 100)
        return Fail(BASS_ERROR_ILLPARAM, FALSE);
    // -1 leaves the rate or the volume as it is. Pan uses -101 for that because -1 is a real pan
    // position: (-1, 50, -101) changes the volume alone.
    if (freq != -1)
        channel->SetRate(freq);
    if (volume != -1)
        channel->SetVolume(volume);
    if (pan != -101)
        channel->SetPan(pan);
    return TRUE;
}

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length)
{
    TCall call;
    const TDataTap* tap = TapOf(call, handle);
    if (!tap)
        return BadValue;
    if (!buffer)
        return Fail(BASS_ERROR_ILLPARAM, BadValue);
    // This value of length is a request, not a size: the buffer then has to hold 512 floats, 2048
    // bytes.
    if (length == BASS_DATA_FFT1024) {
        TapSpectrum(*tap, call->Mixer.Latency(), static_cast<float*>(buffer));
        return 512 * sizeof(float);
    }
    // A frame is 4 bytes, two 16-bit samples. A length of 1003 gives 250 frames and returns 1000;
    // more than the tap holds is cut to its capacity, so callers must go by the returned count.
    std::size_t frames = std::min<std::size_t>(length / 4, TDataTap::Capacity);
    tap->Last(static_cast<std::int16_t*>(buffer), frames, call->Mixer.Latency());
    return static_cast<DWORD>(frames * 4);
}

DWORD BASS_ChannelGetLevel(DWORD handle)
{
    TCall call;
    const TDataTap* tap = TapOf(call, handle);
    return tap ? TapLevel(*tap, call->Mixer.Latency()) : BadValue;
}

HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, DWORD user)
{
    TCall call;
    // All three file families are allowed, but the CD channel is in none of them and is refused
    // with BASS_ERROR_HANDLE.
    TChannel* channel = call->FileChannel(
        handle, {TDecoderFamily::dfStream, TDecoderFamily::dfWindowsMedia, TDecoderFamily::dfModule});
    if (!channel)
        return 0;
    if (!proc)
        return Fail(BASS_ERROR_ILLPARAM, 0u);
    HDSP dsp = call->NextHandle++;
    // The callback runs inside mixing passes with the layer's lock held, so slow work in it delays
    // other library calls.
    channel->AddDSP(dsp, proc, user);
    return dsp;
}

BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp)
{
    // The lock is held by a mixing pass while callbacks run, so taking it waits for them.
    TCall call;
    TChannel* channel = call->AnyChannel(handle);
    if (!channel)
        return FALSE;
    // A DSP handle that is not on this channel fails with the same error as an unknown channel.
    return channel->RemoveDSP(dsp) ? TRUE : Fail(BASS_ERROR_HANDLE, FALSE);
}

}  // extern "C"
