#pragma once
// One playing channel: a decoder at its playback rate, turned into 44100 Hz stereo, run
// through its DSP chain into a queue rendered ahead of the output, and recorded by its data
// tap as the frames leave the queue. Its position is the audible one: the queue holds frames
// not yet handed out, and the output device `latency` frames handed out but not yet heard.
#include "platform/audiolib/DSPChain.h"
#include "platform/audiolib/DataTap.h"
#include "platform/audiolib/Decoder.h"
#include "platform/audiolib/FrameQueue.h"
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
    // Drops the queued frames; a later play goes on from the last frame handed out.
    void Stop();
    bool IsPlaying() const { return state_ == csPlaying; }
    bool SetPosition(std::int64_t frame);
    std::int64_t Position(std::size_t latency) const;
    DWORD Activity(std::size_t latency);

    // rate: 0 = own rate; volume 0..100; pan -100..100. All three are heard at once: a new
    // rate renders the queue anew.
    void SetRate(int rate);
    void SetVolume(int volume) { volume_ = volume; }
    void SetPan(int pan) { pan_ = pan; }
    // The channel's gain on each side, with the master volume (0..100) where it applies.
    void Gains(int master, float& left, float& right) const;

    // A callback added or removed is heard at once: the queue renders anew.
    void AddDSP(HDSP dsp, DSPPROC* proc, DWORD user);
    bool RemoveDSP(HDSP dsp);
    const TDataTap& Tap() const { return tap_; }
    void ClearTap() { tap_.Clear(); }

    // Renders, through the DSP chain, until `ahead` frames are queued, at most `limit` frames
    // in this call. A channel that is not playing renders nothing.
    void Fill(std::size_t ahead, std::size_t limit);
    std::size_t Queued() const { return queue_.Frames(); }
    // Hands count frames from the queue to out, silence past it, and taps them.
    void Take(std::int16_t* out, std::size_t count, std::size_t latency);

private:
    enum TState { csStopped, csPlaying, csPaused };
    struct TMarker {
        std::int64_t Clock;
        double Source;
    };
    int PlaybackRate() const { return rate_ > 0 ? rate_ : OwnRate(); }
    // Drops the queued frames and goes on from the last frame handed out.
    void Requeue();
    // Notes the source frame reached at the rendered clock.
    void Mark();
    // The source frame heard at CLOCK, between the marks around it.
    double SourceAt(std::int64_t clock) const;

    DWORD handle_;
    std::unique_ptr<TDecoder> decoder_;
    bool fileChannel_;
    TResampler resampler_;
    TDSPChain dsp_;
    TDataTap tap_;
    TFrameQueue queue_;
    TState state_ = csStopped;
    int rate_ = 0;
    int volume_ = 100;
    int pan_ = 0;
    // Since the last start position: output frames rendered (queued or handed out; a gap where
    // the queue ran dry counts as rendered silence) and handed out, the source frame reached,
    // and a ring of (clock, source) marks to look back from the handed-out clock.
    std::int64_t rendered_ = 0;
    std::int64_t taken_ = 0;
    double source_ = 0;
    std::int64_t base_ = 0;
    std::array<TMarker, 1024> markers_ {};
    std::size_t markerCount_ = 0;
    std::size_t markerNext_ = 0;
    bool ended_ = false;
    std::int64_t endClock_ = 0;
};

}  // namespace audiolib
