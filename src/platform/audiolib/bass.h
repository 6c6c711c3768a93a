#pragma once
// The audio library's C-style calls: output device, streams, tracker modules, the CD channel
// (handle 0), the recording channel (handle 1), channel attributes, data taps and DSP callbacks.
// A failing call returns 0 (or -1 where noted); BASS_ErrorGetCode tells why.
#include <cstdint>

typedef std::uint32_t DWORD;
typedef std::uint64_t QWORD;
typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
typedef DWORD HSTREAM;
typedef DWORD HMUSIC;
typedef DWORD HDSP;

#define BASS_OK 0
#define BASS_ERROR_MEM 1
#define BASS_ERROR_FILEOPEN 2
#define BASS_ERROR_DRIVER 3
#define BASS_ERROR_HANDLE 5
#define BASS_ERROR_FORMAT 6
#define BASS_ERROR_POSITION 7
#define BASS_ERROR_INIT 8
#define BASS_ERROR_START 9
#define BASS_ERROR_NOCD 12
#define BASS_ERROR_CDTRACK 13
#define BASS_ERROR_ALREADY 14
#define BASS_ERROR_NOPAUSE 16
#define BASS_ERROR_NOTAUDIO 17
#define BASS_ERROR_ILLPARAM 20
#define BASS_ERROR_DEVICE 23
#define BASS_ERROR_NOPLAY 24
#define BASS_ERROR_NOTAVAIL 37
#define BASS_ERROR_FILEFORM 41
#define BASS_ERROR_UNKNOWN -1

#define BASS_CD_CHANNEL 0
#define BASS_RECORD_CHANNEL 1

// BASS_Init device: no sound; channels play and are timed as on a device, and nothing is heard
#define BASS_DEVICE_NOSOUND (-2)

// BASS_Init flags
#define BASS_DEVICE_NOVOL 0x20
#define BASS_DEVICE_LATENCY 0x100
// BASS_ChannelGetFlags
#define BASS_SAMPLE_8BITS 1
#define BASS_SAMPLE_MONO 2
// BASS_MusicLoad flags
#define BASS_MUSIC_RAMP 1
#define BASS_MUSIC_CALCLEN 0x2000
// BASS_RecordSetInput
#define BASS_INPUT_OFF 0x10000
#define BASS_INPUT_ON 0x20000
// BASS_ChannelIsActive
#define BASS_ACTIVE_STOPPED 0
#define BASS_ACTIVE_PLAYING 1
#define BASS_ACTIVE_PAUSED 3
// BASS_ChannelGetData: 512 magnitudes of a 1024-point FFT
#define BASS_DATA_FFT1024 0x80000001
// BASS_CDGetID
#define BASS_CDID_CDDB 2
// BASS_ChannelSetPosition of a module: seconds in the low word, 0xFFFF in the high word
#define MAKEMUSICPOS(seconds) (0xFFFF0000u | ((DWORD)(seconds)&0xFFFF))

// BASS_GetInfo flags
#define DSCAPS_CONTINUOUSRATE 0x10
#define DSCAPS_EMULDRIVER 0x20
#define DSCAPS_CERTIFIED 0x40
#define DSCAPS_SECONDARYMONO 0x100
#define DSCAPS_SECONDARYSTEREO 0x200
#define DSCAPS_SECONDARY8BIT 0x400
#define DSCAPS_SECONDARY16BIT 0x800

struct BASS_INFO {
    DWORD size;     // 48
    DWORD flags;    // DSCAPS_*
    DWORD hwsize;   // total hardware memory, bytes
    DWORD hwfree;   // free hardware memory, bytes
    DWORD freesam;  // free hardware sample slots
    DWORD free3d;   // free hardware 3D sample slots
    DWORD minrate;  // Hz
    DWORD maxrate;  // Hz
    DWORD eax;      // unused
    DWORD minbuf;   // minimum recommended buffer length, ms
    DWORD dsver;    // DirectX version
    DWORD latency;  // ms
};

// Called on the mixing thread with a block of 16-bit interleaved stereo 44100 Hz frames,
// at most 8192 bytes, which it may change in place.
typedef void DSPPROC(HDSP handle, DWORD channel, void* buffer, DWORD length, DWORD user);
// Called on the recording thread with recorded 16-bit stereo frames; non-zero goes on.
typedef BOOL RECORDPROC(void* buffer, DWORD length, DWORD user);

extern "C" {
DWORD BASS_GetVersion();  // major in the low word, minor in the high word
DWORD BASS_ErrorGetCode();

BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* window);  // device -1: the default
BOOL BASS_Start();
BOOL BASS_Stop();
BOOL BASS_Pause();
void BASS_Free();
BOOL BASS_SetVolume(DWORD volume);  // 0..100, master of the file channels
float BASS_GetCPU();
float BASS_SetBufferLength(float seconds);
const char* BASS_GetDeviceDescription(int device);
void BASS_GetInfo(BASS_INFO* info);

BOOL BASS_CDInit(const char* drive, DWORD flags);  // drive null: the default drive, or a cue file
void BASS_CDFree();
BOOL BASS_CDInDrive();
const char* BASS_CDGetID(DWORD id);
DWORD BASS_CDGetTrackLength(DWORD track);  // ms, -1 on error
BOOL BASS_CDPlay(DWORD track, BOOL loop, BOOL wait);

BOOL BASS_RecordInit(int device);
const char* BASS_RecordGetInputName(int input);  // null past the last input
BOOL BASS_RecordSetInput(int input, DWORD setting);
BOOL BASS_RecordStart(DWORD freq, DWORD flags, RECORDPROC* proc, DWORD user);
void BASS_RecordFree();

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
QWORD BASS_StreamGetLength(HSTREAM handle);  // bytes, -1 on error
BOOL BASS_StreamPlay(HSTREAM handle, BOOL flush, DWORD flags);
void BASS_StreamFree(HSTREAM handle);

HMUSIC BASS_MusicLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
QWORD BASS_MusicGetLength(HMUSIC handle, BOOL playlen);  // bytes, -1 on error
BOOL BASS_MusicPlay(HMUSIC handle);
void BASS_MusicFree(HMUSIC handle);

float BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, float pos);
QWORD BASS_ChannelGetPosition(DWORD handle);  // bytes (CD channel: ms), -1 on error
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelResume(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
DWORD BASS_ChannelGetFlags(DWORD handle);
// freq: 0 = own rate, -1 = keep; volume 0..100, -1 = keep; pan -100..100, -101 = keep
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);  // -1 on error
DWORD BASS_ChannelGetLevel(DWORD handle);  // left in the low word, right in the high; -1 on error
HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, DWORD user);
BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp);
}
