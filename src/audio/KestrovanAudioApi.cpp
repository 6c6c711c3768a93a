/*
 * Holds the state that the player's audio code shares: a table of back-ends, one procedure
 * variable per operation, and the song, level, equalizer and sound-data variables through which
 * those parameterless operations take inputs and give results. SelectAudioAPI only copies a table
 * row into CurrentAudioAPI; running its LoadProcedure is left to the caller. Until a back-end
 * replaces them, the operations do nothing and the two fetch functions give zeros. A few helpers
 * convert times and read a file's size.
 */
#include "audio/KestrovanAudioApi.h"

#include <sys/stat.h>

std::array<KESTROVANAUDIOAPI_AudioAPIToLoadStructure, AudioAPITableSize> AudioAPIsToLoad;
int AudioAPICount = 0;
int CurrentAudioAPIIndex = -1;
KESTROVANAUDIOAPI_AudioAPIToLoadStructure CurrentAudioAPI;

void AudioNoOperation() {}

// The slots start at a real function instead of null, so a caller can run one before a back-end is
// loaded without testing it. These initial values are constants, so they are in place before the
// constructor of any global object runs.
TAudioProcedure AudioFreeAPI = AudioNoOperation;
TAudioProcedure AudioPlay = AudioNoOperation;
TAudioProcedure AudioPause = AudioNoOperation;
TAudioProcedure AudioResume = AudioNoOperation;
TAudioProcedure AudioStop = AudioNoOperation;
TAudioProcedure AudioLoadSong = AudioNoOperation;
TAudioProcedure AudioReserved1 = AudioNoOperation;
TAudioProcedure AudioReserved2 = AudioNoOperation;
TAudioProcedure AudioSetVolume = AudioNoOperation;
TAudioProcedure AudioReserved3 = AudioNoOperation;
TAudioProcedure AudioSetBalance = AudioNoOperation;
TAudioProcedure AudioSetPitch = AudioNoOperation;
TAudioProcedure AudioReserved4 = AudioNoOperation;
TAudioProcedure AudioGetWaveData = AudioNoOperation;
TAudioProcedure AudioGetFFTData = AudioNoOperation;
TAudioProcedure AudioGetLevel = AudioNoOperation;
TAudioProcedure AudioGetCPUUsage = AudioNoOperation;
TAudioProcedure AudioSetBufferLength = AudioNoOperation;
TAudioProcedure AudioInstallEQ = AudioNoOperation;
TAudioProcedure AudioRemoveEQ = AudioNoOperation;
TAudioProcedure AudioInstallAutoVolume = AudioNoOperation;
TAudioProcedure AudioRemoveAutoVolume = AudioNoOperation;
TAudioProcedure AudioInstallDSPPlugin = AudioNoOperation;
TAudioProcedure AudioRemoveDSPPlugin = AudioNoOperation;
TAudioProcedure AudioReserved5 = AudioNoOperation;
TAudioProcedure AudioReserved6 = AudioNoOperation;
TAudioProcedure AudioReserved7 = AudioNoOperation;
TAudioProcedure AudioApplyEQSettings = AudioNoOperation;
TAudioProcedure AudioCheckSongEnded = AudioNoOperation;
TAudioProcedure AudioUpdatePosition = AudioNoOperation;
TAudioProcedure AudioSeek = AudioNoOperation;
TAudioProcedure AudioGetCDID = AudioNoOperation;
TAudioProcedure AudioGetDeviceInfo = AudioNoOperation;

// The entries are addresses of the variables, so writing through entry 1 changes what a call of
// AudioPlay runs, and entry 32 is AudioGetDeviceInfo. Leaving an entry out would still compile:
// the later ones would move down by one and the last would be null.
TAudioProcedure* const AudioProcedureSlots[AudioProcedureCount] = {
    &AudioFreeAPI,         &AudioPlay,           &AudioPause,          &AudioResume,
    &AudioStop,            &AudioLoadSong,       &AudioReserved1,      &AudioReserved2,
    &AudioSetVolume,       &AudioReserved3,      &AudioSetBalance,     &AudioSetPitch,
    &AudioReserved4,       &AudioGetWaveData,    &AudioGetFFTData,     &AudioGetLevel,
    &AudioGetCPUUsage,     &AudioSetBufferLength, &AudioInstallEQ,     &AudioRemoveEQ,
    &AudioInstallAutoVolume, &AudioRemoveAutoVolume, &AudioInstallDSPPlugin, &AudioRemoveDSPPlugin,
    &AudioReserved5,       &AudioReserved6,      &AudioReserved7,      &AudioApplyEQSettings,
    &AudioCheckSongEnded,  &AudioUpdatePosition, &AudioSeek,           &AudioGetCDID,
    &AudioGetDeviceInfo,
};

TPlayerState PlayerState = psPlaying;
TSongFileType SongFileType = sftStream;
std::string CurrentPlaylistLine;
bool SongLoaded = false;
bool SongFailed = false;
bool SongFinished = false;
std::int64_t SongTotalSeconds = 0;
std::int64_t SongCurrentSeconds = 0;
int CurrentHours = 0, CurrentMinutes = 0, CurrentSeconds = 0;
int SongPositionPercent = 0;
std::int64_t SongPositionPercent64 = 0;
bool PositionSliderDragging = false;
std::int16_t SongBitrateKbps = 0;
std::uint8_t ChannelCount = 0;
std::uint8_t BitsPerSample = 0;
std::uint8_t BytesPerSample = 0;
std::int64_t PlayStartTick = 0;
std::int64_t MusicElapsedMs = 0;
std::string CDDBID;

int VolumeLevel = 0;
int BalanceLevel = 0;
int PitchLevel = 0;
std::string VolumeText;
std::string BalanceText;
std::string PitchText;

bool EQEnabled = false;
bool AutoVolumeEnabled = false;
int EQPreampPosition = 0;
std::array<int, EQBandCount> EQBandPositions{};
std::array<double, EQBandCount + 1> EQValues{};
std::array<int, EQBandCount> EQBandFrequencies{};
std::string EQPreampText;
std::array<std::string, EQBandCount> EQBandTexts;

TFFTData FFTData{};
TWaveData WaveData{};
// The default clears the caller's buffer, so a caller reads silence and not whatever the buffer
// held before.
void (*AudioFetchFFTData)(TFFTData& Data) = [](TFFTData& Data) { Data.fill(0); };
void (*AudioFetchWaveData)(TWaveData& Data) = [](TWaveData& Data) { Data.fill(0); };
std::uint32_t ChannelLevel = 0;
std::array<long double, EQBandCount> EQBandSpectrumLevels{};

long double CPUUsage = 0;
long double BufferLength = 0;
std::string DeviceInfoText;
TWindowHandle MainWindowHandle = nullptr;
std::string ApplicationExeName;
std::atomic<DSPPluginModule*> CurrentDSPModule{nullptr};
bool DSPPluginEnabled = false;

bool SelectAudioAPI(int Index)
{
    // The range test has to come first, because the last condition indexes the table with Index.
    if (Index < 0 || Index >= AudioAPITableSize || !AudioAPIsToLoad[Index].LoadProcedure)
        return false;
    CurrentAudioAPI = AudioAPIsToLoad[Index];
    CurrentAudioAPIIndex = Index;
    return true;
}

void SecondsToHMS(int& Hours, int& Minutes, int& Seconds, std::int64_t TotalSeconds)
{
    // 3725 seconds give 1 hour with a rest of 125, then 2 minutes and 5 seconds. Division
    // truncates toward zero, so a negative total gives parts that are negative or zero: -61
    // becomes 0, -1, -1.
    const std::int64_t hours = TotalSeconds / 3600;
    const std::int64_t rest = TotalSeconds - hours * 3600;
    Hours = static_cast<int>(hours);
    Minutes = static_cast<int>(rest / 60);
    Seconds = static_cast<int>(rest - Minutes * 60);
}

void HMSToSeconds(int Hours, int Minutes, int Seconds, std::int64_t& TotalSeconds)
{
    // Computed in 32 bits as the original did; the unsigned arithmetic wraps like it.
    const auto sum = static_cast<std::uint32_t>(Hours) * 3600u + static_cast<std::uint32_t>(Minutes) * 60u +
                     static_cast<std::uint32_t>(Seconds);
    // The cast back to signed makes a sum from 2^31 up negative: 596523 hours still fit, 596524
    // hours come out as -2147480896.
    TotalSeconds = static_cast<std::int32_t>(sum);
}

std::int64_t GetFileSizeByName(const std::string& FileName)
{
    struct stat st {};
    // An empty file gives 0, so callers must test for -1 and not for zero to learn that the file
    // is missing.
    if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}
