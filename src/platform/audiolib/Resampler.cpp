/*
 * Fills a block by pulling chunks from the decoder, turning them into floats and running them
 * through one libsamplerate state that lives across calls. Input the converter has not used stays
 * at the front of input_ for the next Render, so Reset must follow a seek or old sound would come
 * out first.
 */
#include "platform/audiolib/Resampler.h"

#include <algorithm>
#include <cmath>

namespace audiolib {

std::size_t ReadStereo(TDecoder& decoder, std::int16_t* out, std::size_t count)
{
    std::size_t got = decoder.Read(out, count);
    // Widened in place from the last frame back, since going forward would overwrite out[1] before
    // it is read. Mono a b c becomes a a b b c c, so out needs room for count * 2 samples.
    if (decoder.Channels() == 1)
        for (std::size_t i = got; i-- > 0;)
            out[i * 2] = out[i * 2 + 1] = out[i];
    return got;
}

TResampler::TResampler()
{
    int error = 0;
    state_ = src_new(SRC_SINC_FASTEST, 2, &error);
}

TResampler::~TResampler()
{
    src_delete(state_);
}

void TResampler::Reset()
{
    src_reset(state_);
    inputFrames_ = 0;
    decoderEnded_ = false;
    ratio_ = 0;
}

std::size_t TResampler::Render(TDecoder& decoder, int rate, std::int16_t* out, std::size_t count)
{
    // The direct path waits until buffered input is used up; otherwise those frames would be
    // passed over.
    if (rate == MixRate && inputFrames_ == 0) {
        if (ratio_ != 0)
            Reset();
        return ReadStereo(decoder, out, count);
    }
    if (!state_)
        return 0;
    double ratio = static_cast<double>(MixRate) / rate;
    if (ratio != ratio_) {
        // A new rate applies at once, not by gliding.
        if (ratio_ != 0)
            src_set_ratio(state_, ratio);
        ratio_ = ratio;
    }
    constexpr std::size_t Chunk = 1024;
    // A refill happens only below 1024 frames, so at most 1023 + 1024 are held.
    input_.resize(Chunk * 2 * 2);
    scratch_.resize(Chunk * 2);
    output_.resize(count * 2);
    std::size_t done = 0;
    bool stalled = false;
    while (done < count) {
        if (inputFrames_ < Chunk && !decoderEnded_ && !stalled) {
            std::size_t got = ReadStereo(decoder, scratch_.data(), Chunk);
            // A stall stops reading for this call only, while a real end holds until Reset.
            stalled = got == 0 && decoder.Stalled();
            decoderEnded_ = got == 0 && !stalled;
            src_short_to_float_array(scratch_.data(), input_.data() + inputFrames_ * 2, static_cast<int>(got * 2));
            inputFrames_ += got;
        }
        SRC_DATA data {};
        data.data_in = input_.data();
        data.input_frames = static_cast<long>(inputFrames_);
        data.data_out = output_.data() + done * 2;
        data.output_frames = static_cast<long>(count - done);
        data.src_ratio = ratio;
        data.end_of_input = decoderEnded_ ? 1 : 0;
        if (src_process(state_, &data) != 0)
            break;
        auto used = static_cast<std::size_t>(data.input_frames_used);
        std::copy(input_.begin() + static_cast<std::ptrdiff_t>(used * 2),
                  input_.begin() + static_cast<std::ptrdiff_t>(inputFrames_ * 2), input_.begin());
        inputFrames_ -= used;
        done += static_cast<std::size_t>(data.output_frames_gen);
        // With no more input, the loop goes on until the converter has nothing left to give.
        if ((decoderEnded_ || stalled) && data.output_frames_gen == 0)
            break;
    }
    src_float_to_short_array(output_.data(), out, static_cast<int>(done * 2));
    return done;
}

}  // namespace audiolib
