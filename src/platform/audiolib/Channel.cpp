#include "platform/audiolib/Channel.h"

#include <algorithm>

namespace audiolib {

TChannel::TChannel(DWORD handle, std::unique_ptr<TDecoder> decoder, bool fileChannel)
    : handle_(handle), decoder_(std::move(decoder)), fileChannel_(fileChannel)
{
}

std::unique_ptr<TDecoder> TChannel::SetDecoder(std::unique_ptr<TDecoder> decoder)
{
    std::swap(decoder_, decoder);
    state_ = csStopped;
    SetPosition(0);
    return decoder;
}

void TChannel::Play(bool restart)
{
    if (!decoder_)
        return;
    if (restart || ended_)
        SetPosition(0);
    state_ = csPlaying;
}

bool TChannel::Pause()
{
    if (state_ != csPlaying)
        return false;
    state_ = csPaused;
    return true;
}

bool TChannel::Resume()
{
    if (state_ != csPaused)
        return false;
    state_ = csPlaying;
    return true;
}

void TChannel::Stop()
{
    state_ = csStopped;
}

bool TChannel::SetPosition(std::int64_t frame)
{
    if (!decoder_ || frame < 0 || frame > Length())
        return false;
    if (!decoder_->Seek(frame))
        return false;
    resampler_.Reset();
    base_ = frame;
    source_ = static_cast<double>(frame);
    clock_ = 0;
    markerCount_ = markerNext_ = 0;
    ended_ = false;
    return true;
}

std::int64_t TChannel::Position(std::size_t latency) const
{
    std::int64_t target = clock_ - static_cast<std::int64_t>(latency);
    std::int64_t position = base_;
    if (target >= clock_) {
        position = static_cast<std::int64_t>(source_);
    } else {
        for (std::size_t i = 0; i < markerCount_; ++i) {
            const TMarker& m = markers_[(markerNext_ + markers_.size() - 1 - i) % markers_.size()];
            if (m.Clock <= target) {
                position = m.Source;
                break;
            }
        }
    }
    return std::clamp<std::int64_t>(position, 0, Length());
}

DWORD TChannel::Activity(std::size_t latency)
{
    if (state_ == csPaused)
        return BASS_ACTIVE_PAUSED;
    if (state_ == csPlaying && ended_ && clock_ - static_cast<std::int64_t>(latency) >= endClock_)
        state_ = csStopped;  // the last sample has been heard
    return state_ == csPlaying ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

void TChannel::Gains(int master, float& left, float& right) const
{
    float gain = volume_ / 100.0f * (fileChannel_ ? master / 100.0f : 1.0f);
    left = gain * (pan_ > 0 ? (100 - pan_) / 100.0f : 1.0f);
    right = gain * (pan_ < 0 ? (100 + pan_) / 100.0f : 1.0f);
}

std::size_t TChannel::Render(std::int16_t* block, std::size_t count, std::size_t latency)
{
    if (state_ != csPlaying || !decoder_)
        return 0;
    std::size_t produced = 0;
    if (!ended_) {
        int rate = PlaybackRate();
        produced = resampler_.Render(*decoder_, rate, block, count);
        source_ += static_cast<double>(produced) * rate / MixRate;
        if (produced < count && !decoder_->Stalled()) {
            ended_ = true;
            endClock_ = clock_ + static_cast<std::int64_t>(produced);
            source_ = static_cast<double>(Length());
        }
        dsp_.Run(handle_, block, produced);
    }
    std::fill(block + produced * 2, block + count * 2, 0);
    tap_.Push(block, count);
    clock_ += static_cast<std::int64_t>(count);
    markers_[markerNext_] = {clock_, static_cast<std::int64_t>(source_)};
    markerNext_ = (markerNext_ + 1) % markers_.size();
    markerCount_ = std::min(markerCount_ + 1, markers_.size());
    Activity(latency);
    return produced;
}

}  // namespace audiolib
