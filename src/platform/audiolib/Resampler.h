#pragma once
// Turns a decoder's frames at the channel's playback rate into 44100 Hz stereo 16-bit frames,
// through libsamplerate; a playback rate of 44100 passes the samples through unchanged.
#include "platform/audiolib/Decoder.h"

#include <samplerate.h>

namespace audiolib {

constexpr int MixRate = 44100;

class TResampler {
public:
    TResampler();
    ~TResampler();
    TResampler(const TResampler&) = delete;
    TResampler& operator=(const TResampler&) = delete;

    // Fills out with up to count frames; fewer only at the end of the decoder's data.
    std::size_t Render(TDecoder& decoder, int rate, std::int16_t* out, std::size_t count);
    // Forgets buffered input, after a seek.
    void Reset();
    // Source frames read from the decoder but not yet turned into output.
    std::size_t Buffered() const { return inputFrames_; }

private:
    SRC_STATE* state_;
    double ratio_ = 0;  // ratio of the last conversion, 0 before the first
    std::vector<float> input_;
    std::size_t inputFrames_ = 0;
    bool decoderEnded_ = false;
    std::vector<std::int16_t> scratch_;
    std::vector<float> output_;
};

// Reads up to count frames from the decoder as stereo (a mono frame on both sides).
std::size_t ReadStereo(TDecoder& decoder, std::int16_t* out, std::size_t count);

}  // namespace audiolib
