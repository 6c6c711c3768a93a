#pragma once
// Sound files for the back-end's tests, made at test time by real encoders, and a tracker
// module written byte by byte.
#include "TempDir.h"

#include <string>

// A sine of FREQUENCY Hz at half scale, 16-bit WAV, made by sox.
std::string MakeWav(const TempDir& dir, const std::string& name, double seconds, int rate = 44100,
                    int channels = 2, int frequency = 1000);
// The WAV encoded by lame, oggenc or ffmpeg's wmav2 into NAME (the extension picks the encoder).
std::string Encode(const TempDir& dir, const std::string& wav, const std::string& name);
// A four-channel module that plays a looped note on each of 16 rows at speed 6 and 125 BPM
// (1.92 s), then ends.
std::string MakeModule(const TempDir& dir, const std::string& name);
