#pragma once
// The state behind the library calls: the mixer with its channels, the output sink, the CD
// reader and the recorder's set-up. Touched only under the mixer's lock.
#include "platform/audiolib/CDAudio.h"
#include "platform/audiolib/Error.h"
#include "platform/audiolib/Mixer.h"
#include "platform/audiolib/OutputSink.h"

#include <initializer_list>
#include <map>
#include <string>

namespace audiolib {

struct TLibrary {
    TMixer Mixer;
    std::shared_ptr<TOutputSink> Sink;
    bool Initialised = false;
    bool Opening = false;
    bool CDInitialised = false;
    bool RecordInitialised = false;
    TCDAudio CD;
    float BufferLength = 0.5f;
    DWORD NextHandle = 0x100;
    std::map<DWORD, TDecoderFamily> Families;  // of the file channels
    std::string Description;
    std::string CDId;

    // The file channel of one of the families; null with the handle error otherwise.
    TChannel* FileChannel(DWORD handle, std::initializer_list<TDecoderFamily> families);
    // A file channel or the CD channel.
    TChannel* AnyChannel(DWORD handle);
    void FreeChannel(DWORD handle, TDecoderFamily family);
    QWORD LengthBytes(DWORD handle, TDecoderFamily family);
    BOOL PlayChannel(DWORD handle, TDecoderFamily family, bool restart);
    QWORD Position(DWORD handle);
    BOOL SetPosition(DWORD handle, QWORD pos);
    // Wakes the output when something plays, after a call that may have started it.
    void WakeIfPlaying();
};

TLibrary& Library();

// Holds the layer's lock for one call and clears the error code; wakes a resting output when
// the call left something playing.
struct TCall {
    std::lock_guard<std::recursive_mutex> Lock {Library().Mixer.Lock()};
    TCall() { SetError(BASS_OK); }
    ~TCall() { Library().WakeIfPlaying(); }
    TCall(const TCall&) = delete;
    TCall& operator=(const TCall&) = delete;
    TLibrary* operator->() { return &Library(); }
};

// Opens the file outside the lock (decoders read and scan it), then adds the channel.
DWORD CreateFileChannel(BOOL mem, const void* file, TDecoderFamily family);

}  // namespace audiolib
