// The Windows Media calls: the same channels, opened only from ASF files, with their own
// error code.
#include "platform/audiolib/basswma.h"

#include "platform/audiolib/Library.h"

using namespace audiolib;

namespace {

// Set by the calls that go through WmaCall on this thread; reading it in BASS_WMA_ErrorGetCode
// leaves it as it was.
thread_local int WmaErrorCode = BASS_OK;

// Runs one call and keeps its error code as the add-on's.
template <typename F>
auto WmaCall(F call)
{
    // The call must finish before LastError is read, or the code kept would be that of an earlier
    // call.
    auto result = call();
    WmaErrorCode = LastError();
    return result;
}

}  // namespace

extern "C" {

DWORD BASS_WMA_ErrorGetCode()
{
    return static_cast<DWORD>(WmaErrorCode);
}

HSTREAM BASS_WMA_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    return WmaCall([&] { return CreateFileChannel(mem, file, TDecoderFamily::dfWindowsMedia); });
}

QWORD BASS_WMA_StreamGetLength(HSTREAM handle)
{
    return WmaCall([&] { return TCall()->LengthBytes(handle, TDecoderFamily::dfWindowsMedia); });
}

BOOL BASS_WMA_StreamPlay(HSTREAM handle, BOOL flush, DWORD flags)
{
    return WmaCall([&] { return TCall()->PlayChannel(handle, TDecoderFamily::dfWindowsMedia, flush != FALSE); });
}

void BASS_WMA_StreamFree(HSTREAM handle)
{
    // WmaCall stores the result in a variable, which cannot be void, so the lambda returns a 0
    // that is dropped.
    WmaCall([&] {
        TCall()->FreeChannel(handle, TDecoderFamily::dfWindowsMedia);
        return 0;
    });
}

QWORD BASS_WMA_ChannelGetPosition(HSTREAM handle)
{
    // One TCall covers both the family check and the read. A handle that fails the check gives all
    // bits set, since 0 is a valid position.
    return WmaCall([&] {
        TCall call;
        return call->FileChannel(handle, {TDecoderFamily::dfWindowsMedia}) ? call->Position(handle)
                                                                            : static_cast<QWORD>(-1);
    });
}

BOOL BASS_WMA_ChannelSetPosition(HSTREAM handle, QWORD pos)
{
    return WmaCall([&] {
        TCall call;
        return call->FileChannel(handle, {TDecoderFamily::dfWindowsMedia}) ? call->SetPosition(handle, pos) : FALSE;
    });
}

}  // extern "C"
