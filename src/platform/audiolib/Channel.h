#pragma once
// One playing channel: a decoder at its playback rate, turned into 44100 Hz stereo, run
// through its DSP chain and recorded by its data tap. Its position is the audible one: the
// output device holds `latency` frames that were mixed but not yet heard.
#include "platform/audiolib/DSPChain.h"
#include "platform/audiolib/DataTap.h"
#include "platform/audiolib/Decoder.h"
#include "platform/audiolib/Resampler.h"

#include <array>
#include <memory>

namespace audiolib {

class TChannel {
public:
    // fileChannel: the master volume applies to it (every channel but the CD's).
    TChannel(DWORD handle, std::unique_ptr<TDecoder> decoder, bool fileChannel);

    DWORD Handle() const { return handle_; }
    bool HasDecoder() const { return decoder_ != nullptr; }
    // Replaces the decoder (the CD channel's track); the channel is left stopped at its start.
    // Returns the previous one, for the caller to drop once it has let go of the layer's lock.
    std::unique_ptr<TDecoder> SetDecoder(std::unique_ptr<TDecoder> decoder);
    int OwnRate() const { return decoder_ ? decoder_->Rate() : MixRate; }
    int SourceChannels() const { return decoder_ ? decoder_->Channels() : 2; }
    std::int64_t Length() const { return decoder_ ? decoder_->Length() : 0; }
    // Bytes of the channel's own format: its rate, channels and 16-bit samples.
    int BytesPerFrame() const { return 2 * SourceChannels(); }

    void Play(bool restart);
    bool Pause();
    bool Resume();
    void Stop();
    bool IsPlaying() const { return state_ == csPlaying; }
    bool SetPosition(std::int64_t frame);
    std::int64_t Position(std::size_t latency) const;
    DWORD Activity(std::size_t latency);

    // rate: 0 = own rate; volume 0..100; pan -100..100.
    void SetRate(int rate) { rate_ = rate; }
    void SetVolume(int volume) { volume_ = volume; }
    void SetPan(int pan) { pan_ = pan; }
    // The channel's gain on each side, with the master volume (0..100) where it applies.
    void Gains(int master, float& left, float& right) const;

    TDSPChain& DSP() { return dsp_; }
    const TDataTap& Tap() const { return tap_; }

    // Renders count frames into block, zero past the end, through the DSP chain and into the
    // tap; returns the frames of sound. A channel that is not playing renders nothing.
    std::size_t Render(std::int16_t* block, std::size_t count, std::size_t latency);

private:
    enum TState { csStopped, csPlaying, csPaused };
    struct TMarker {
        std::int64_t Clock;
        std::int64_t Source;
    };
    int PlaybackRate() const { return rate_ > 0 ? rate_ : OwnRate(); }

    DWORD handle_;
    std::unique_ptr<TDecoder> decoder_;
    bool fileChannel_;
    TResampler resampler_;
    TDSPChain dsp_;
    TDataTap tap_;
    TState state_ = csStopped;
    int rate_ = 0;
    int volume_ = 100;
    int pan_ = 0;
    // Output frames rendered since the last start position, the source frame reached, and a
    // ring of (clock, source) pairs, one per render, to look back by the latency.
    std::int64_t clock_ = 0;
    double source_ = 0;
    std::int64_t base_ = 0;
    std::array<TMarker, 64> markers_ {};
    std::size_t markerCount_ = 0;
    std::size_t markerNext_ = 0;
    bool ended_ = false;
    std::int64_t endClock_ = 0;
};

}  // namespace audiolib
