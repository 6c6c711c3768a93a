#pragma once
// The audio back-end over the BASS-named audio library: registration, initialisation, song
// loading and transport, data fetches, device report and shut-down. The sound-processing
// callbacks are in BASSCallbacks.
#include "audio/KestrovanAudioApi.h"
#include "platform/audiolib/bass.h"

#include <cstdint>
#include <string>

// Fills row 1 of the back-end table and EQBandFrequencies. The program calls it first, before
// the deck selects a back-end.
void RegisterBASSApi();

// The row's load procedure: fills the 33 procedure variables and opens the library.
void BassLoadAPI();
void BassInitialize();

// Shows the wrong-version box and ends the program unless VERSION (major in the low word,
// minor in the high word) is 1.7.
void CheckBASSVersion(DWORD Version);

// The version text "major.minor" of a BASS_GetVersion value.
std::string BassVersionText(DWORD Version);

TSongFileType GetSongFileType(const std::string& Path);

int BalanceToPan(int Balance);
int PitchToFrequency(int Pitch);
std::int64_t PercentOf(std::int64_t Percent, std::int64_t Total);
std::int64_t PercentFrom(std::int64_t Value, std::int64_t Total);

// The channel of the loaded song by SongFileType (0, the CD channel, for a CD track); false
// for sftNone.
bool SongChannel(DWORD& Channel);

// Stops, then shows Text + CR LF + "(error code: N)" titled "Error", N being the library's or
// the WMA add-on's last error code.
void ShowBassError(const std::string& Text);
void ShowBassWMAError(const std::string& Text);

// The procedures behind the front-end's variables.
void BassPlay();
void BassPause();
void BassResume();
void BassStop();
void BassLoadSong();
void BassSetVolume();
void BassSetBalance();
void BassSetPitch();
void BassSeek();
void BassUpdatePosition();
void BassCheckSongEnded();
void BassGetCDID();
void BassGetWaveData();
void BassGetFFTData();
void BassGetLevel();
void BassGetCPUUsage();
void BassSetBufferLength();
void BassGetDeviceInfo();
void BassFreeAPI();

// The data fetches into a caller's own buffer, for threads other than the GUI thread; zeros
// when the library reports an error. They read the channel that the GUI thread's last load,
// play, position update or fetch found.
void BassFetchFFTData(TFFTData& Data);
void BassFetchWaveData(TWaveData& Data);

// The sound-device report built from the device's description and information record.
std::string BuildDeviceInfoText(const std::string& Description, const BASS_INFO& Info);
