#pragma once
// The audio front-end: the table of back-ends, the selected back-end's operations as
// parameterless procedures, and the shared playback state through which callers hand inputs
// to those operations and read their results.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

using TAudioProcedure = void (*)();

struct KESTROVANAUDIOAPI_AudioAPIToLoadStructure {
    TAudioProcedure LoadProcedure = nullptr;  // null marks an empty row
    std::string APIDeveloper;
    std::string APIName;
    std::string APIVersion;
    std::string APIDLL;
};

inline constexpr int AudioAPITableSize = 10;
extern std::array<KESTROVANAUDIOAPI_AudioAPIToLoadStructure, AudioAPITableSize> AudioAPIsToLoad;
extern int AudioAPICount;
extern int CurrentAudioAPIIndex;
extern KESTROVANAUDIOAPI_AudioAPIToLoadStructure CurrentAudioAPI;

// Copies row INDEX into CurrentAudioAPI; False (and nothing changed) for an empty row or an
// index outside the table. Does not call the load procedure.
bool SelectAudioAPI(int Index);

// Does nothing; every procedure variable holds it until a back-end fills the slots.
void AudioNoOperation();

// The 33 slots, in slot order.
extern TAudioProcedure AudioFreeAPI;
extern TAudioProcedure AudioPlay;
extern TAudioProcedure AudioPause;
extern TAudioProcedure AudioResume;
extern TAudioProcedure AudioStop;
extern TAudioProcedure AudioLoadSong;
extern TAudioProcedure AudioReserved1;
extern TAudioProcedure AudioReserved2;
extern TAudioProcedure AudioSetVolume;
extern TAudioProcedure AudioReserved3;
extern TAudioProcedure AudioSetBalance;
extern TAudioProcedure AudioSetPitch;
extern TAudioProcedure AudioReserved4;
extern TAudioProcedure AudioGetWaveData;
extern TAudioProcedure AudioGetFFTData;
extern TAudioProcedure AudioGetLevel;
extern TAudioProcedure AudioGetCPUUsage;
extern TAudioProcedure AudioSetBufferLength;
extern TAudioProcedure AudioInstallEQ;
extern TAudioProcedure AudioRemoveEQ;
extern TAudioProcedure AudioInstallAutoVolume;
extern TAudioProcedure AudioRemoveAutoVolume;
extern TAudioProcedure AudioInstallDSPPlugin;
extern TAudioProcedure AudioRemoveDSPPlugin;
extern TAudioProcedure AudioReserved5;
extern TAudioProcedure AudioReserved6;
extern TAudioProcedure AudioReserved7;
extern TAudioProcedure AudioApplyEQSettings;
extern TAudioProcedure AudioCheckSongEnded;
extern TAudioProcedure AudioUpdatePosition;
extern TAudioProcedure AudioSeek;
extern TAudioProcedure AudioGetCDID;
extern TAudioProcedure AudioGetDeviceInfo;

inline constexpr int AudioProcedureCount = 33;
// The slots in slot order, for a back-end's load procedure and for tests.
extern TAudioProcedure* const AudioProcedureSlots[AudioProcedureCount];

enum TPlayerState : std::uint8_t { psPlaying = 0, psPaused = 1, psStopped = 2, psEnded = 3 };
enum TSongFileType : std::uint8_t {
    sftStream = 0,
    sftWMAStream = 1,
    sftMusicModule = 2,
    sftCDTrack = 3,
    sftNone = 4,
};

// Transport and song.
extern TPlayerState PlayerState;
extern TSongFileType SongFileType;
extern std::string CurrentPlaylistLine;
extern bool SongLoaded;
// A load or a start failed since the deck last looked: no song is loaded any more.
extern bool SongFailed;
extern bool SongFinished;
extern std::int64_t SongTotalSeconds;
extern std::int64_t SongCurrentSeconds;
extern int CurrentHours, CurrentMinutes, CurrentSeconds;
extern int SongPositionPercent;
extern std::int64_t SongPositionPercent64;
extern bool PositionSliderDragging;
extern std::int16_t SongBitrateKbps;
extern std::uint8_t ChannelCount;
extern std::uint8_t BitsPerSample;
extern std::uint8_t BytesPerSample;
extern std::int64_t PlayStartTick;
extern std::int64_t MusicElapsedMs;
extern std::string CDDBID;

// Levels and their texts.
extern int VolumeLevel;
extern int BalanceLevel;
extern int PitchLevel;
extern std::string VolumeText;
extern std::string BalanceText;
extern std::string PitchText;

// Equalizer.
inline constexpr int EQBandCount = 10;
extern bool EQEnabled;
extern bool AutoVolumeEnabled;
extern int EQPreampPosition;
extern std::array<int, EQBandCount> EQBandPositions;
extern std::array<double, EQBandCount + 1> EQValues;  // [0] pre-amplifier, [1..10] bands
extern std::array<int, EQBandCount> EQBandFrequencies;
extern std::string EQPreampText;
extern std::array<std::string, EQBandCount> EQBandTexts;

// Sound data, filled on the GUI thread; another thread fetches into buffers of its own.
inline constexpr int FFTDataSize = 512;
inline constexpr int WaveDataFrames = 512;
using TFFTData = std::array<float, FFTDataSize>;
using TWaveData = std::array<std::int16_t, WaveDataFrames * 2>;  // 2048 bytes: left, right per frame
extern TFFTData FFTData;
extern TWaveData WaveData;
// The same fetches into a caller's own buffer, for the threads that are not the GUI thread;
// zeros until a back-end fills them.
extern void (*AudioFetchFFTData)(TFFTData& Data);
extern void (*AudioFetchWaveData)(TWaveData& Data);
extern std::uint32_t ChannelLevel;  // left in the low 16 bits, right in the high 16 bits
extern std::array<long double, EQBandCount> EQBandSpectrumLevels;

// Engine and environment.
struct DSPPluginModule;
using TWindowHandle = void*;
inline constexpr int OutputSamplingRate = 44100;
extern long double CPUUsage;
extern long double BufferLength;
extern std::string DeviceInfoText;
extern TWindowHandle MainWindowHandle;
extern std::string ApplicationExeName;
// Read by the DSP bridge on the mixing thread.
extern std::atomic<DSPPluginModule*> CurrentDSPModule;
extern bool DSPPluginEnabled;

void SecondsToHMS(int& Hours, int& Minutes, int& Seconds, std::int64_t TotalSeconds);
void HMSToSeconds(int Hours, int Minutes, int Seconds, std::int64_t& TotalSeconds);

// Size in bytes of the file of that literal name, or -1 when there is none.
std::int64_t GetFileSizeByName(const std::string& FileName);
