#pragma once
// Windows Media streams (WMA, WMV) of the audio library, with their own error code.
#include "platform/audiolib/bass.h"

extern "C" {
DWORD BASS_WMA_ErrorGetCode();
HSTREAM BASS_WMA_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
QWORD BASS_WMA_StreamGetLength(HSTREAM handle);  // bytes, -1 on error
BOOL BASS_WMA_StreamPlay(HSTREAM handle, BOOL flush, DWORD flags);
void BASS_WMA_StreamFree(HSTREAM handle);
QWORD BASS_WMA_ChannelGetPosition(HSTREAM handle);  // bytes, -1 on error
BOOL BASS_WMA_ChannelSetPosition(HSTREAM handle, QWORD pos);
}
