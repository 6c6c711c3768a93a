#pragma once
// Sound files for the layer's tests, and a test base that opens the library on a manual sink.
#include "platform/audiolib/ManualSink.h"
#include "platform/audiolib/bass.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Interleaved 16-bit frames of a sine on every channel.
std::vector<std::int16_t> Sine(int frames, int channels, double frequency, int rate, double amplitude);
// A 16-bit PCM RIFF WAVE file.
std::string WriteWav(const TempDir& dir, const std::string& name, int rate, int channels,
                     const std::vector<std::int16_t>& samples);
// A four-channel ProTracker module with one note that plays for 16 rows: 1.92 s.
std::string WriteModule(const TempDir& dir, const std::string& name);
// Runs an encoder command; fails the test when it fails.
void Encode(const std::string& command);

// Opens the library on a manual sink before each test and closes it after.
class ManualOutputTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Mixes the frames and returns them.
    std::vector<std::int16_t> Advance(std::size_t frames) { return sink->Advance(frames); }

    std::shared_ptr<audiolib::TManualSink> sink = std::make_shared<audiolib::TManualSink>();
};
