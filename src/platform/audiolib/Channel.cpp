/*
 * Moves frames from a decoder through the resampler and the DSP chain into a queue (Fill), and
 * from there to the output and the data tap (Take). Two clocks in output frames, rendered_ and
 * taken_, run from the last seek, and marks pair the rendered clock with the source frame reached.
 * SourceAt reads these marks backwards to find what is heard, even across rate changes. Changes
 * that affect rendered sound go through Requeue, which seeks back to the last frame handed out.
 */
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
    // SetPosition returns early without a decoder, so the old track's frames are dropped here.
    queue_.Clear();
    SetPosition(0);
    return decoder;
}

void TChannel::Play(bool restart)
{
    if (!decoder_)
        return;
    // Fill renders nothing once ended_ is set, so a finished channel has to rewind, which clears
    // it.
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
    Requeue();
}

void TChannel::SetRate(int rate)
{
    const int before = PlaybackRate();
    rate_ = rate;
    if (PlaybackRate() != before)
        Requeue();
}

void TChannel::AddDSP(HDSP dsp, DSPPROC* proc, DWORD user)
{
    dsp_.Add(dsp, proc, user);
    Requeue();
}

bool TChannel::RemoveDSP(HDSP dsp)
{
    if (!dsp_.Remove(dsp))
        return false;
    Requeue();
    return true;
}

void TChannel::Requeue()
{
    // With an empty queue nothing was rendered under the old settings, so there is nothing to
    // redo.
    if (queue_.Frames() == 0 || SetPosition(static_cast<std::int64_t>(SourceAt(taken_))))
        return;
    // The seek failed: the queued frames are given up, and the source goes on from where the
    // decoder stands.
    queue_.Clear();
    rendered_ = taken_;
    Mark();
}

bool TChannel::SetPosition(std::int64_t frame)
{
    if (!decoder_ || frame < 0 || frame > Length())
        return false;
    if (!decoder_->Seek(frame))
        return false;
    resampler_.Reset();
    queue_.Clear();
    base_ = frame;
    source_ = static_cast<double>(frame);
    rendered_ = taken_ = 0;
    markerCount_ = markerNext_ = 0;
    ended_ = false;
    return true;
}

void TChannel::Mark()
{
    markers_[markerNext_] = {rendered_, source_};
    markerNext_ = (markerNext_ + 1) % markers_.size();
    markerCount_ = std::min(markerCount_ + 1, markers_.size());
}

// If the marks (0, 0) and (1000, 500) surround clock 400, the result is 0 + 500 * 400 / 1000 =
// 200.
double TChannel::SourceAt(std::int64_t clock) const
{
    // The newest mark at or before the clock, and the one after it; rendering between two marks
    // ran at one rate, so the source moved evenly.
    TMarker after {rendered_, source_};
    for (std::size_t i = 0; i < markerCount_; ++i) {
        const TMarker& m = markers_[(markerNext_ + markers_.size() - 1 - i) % markers_.size()];
        if (m.Clock <= clock) {
            if (after.Clock <= m.Clock)
                return m.Source;
            return m.Source + (after.Source - m.Source) * static_cast<double>(clock - m.Clock) /
                                  static_cast<double>(after.Clock - m.Clock);
        }
        after = m;
    }
    if (markerCount_ == markers_.size())
        return after.Source;  // older than the ring holds
    const TMarker start {0, static_cast<double>(base_)};
    // Just after a seek the clock less the latency can be negative; the start position is given
    // then.
    if (clock <= 0 || after.Clock <= 0)
        return start.Source;
    return start.Source + (after.Source - start.Source) * static_cast<double>(clock) / static_cast<double>(after.Clock);
}

std::int64_t TChannel::Position(std::size_t latency) const
{
    const double source = SourceAt(taken_ - static_cast<std::int64_t>(latency));
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(source), 0, Length());
}

DWORD TChannel::Activity(std::size_t latency)
{
    if (state_ == csPaused)
        return BASS_ACTIVE_PAUSED;
    // With endClock_ 10000 and a latency of 2000, the channel stops once 12000 frames are handed
    // out. Take counts silence too, so the clock gets there after the queue is empty.
    if (state_ == csPlaying && ended_ && taken_ - static_cast<std::int64_t>(latency) >= endClock_)
        state_ = csStopped;  // the last sample has been heard
    return state_ == csPlaying ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

void TChannel::Gains(int master, float& left, float& right) const
{
    // Volume 50, master 80 and pan 50 give a gain of 0.4: 0.2 on the left, 0.4 on the right.
    // Panning lowers the far side and never raises the near one.
    float gain = volume_ / 100.0f * (fileChannel_ ? master / 100.0f : 1.0f);
    left = gain * (pan_ > 0 ? (100 - pan_) / 100.0f : 1.0f);
    right = gain * (pan_ < 0 ? (100 + pan_) / 100.0f : 1.0f);
}

void TChannel::Fill(std::size_t ahead, std::size_t limit)
{
    const std::size_t queued = queue_.Frames();
    if (state_ != csPlaying || !decoder_ || ended_ || queued >= ahead)
        return;
    const std::size_t count = std::min(ahead - queued, limit);
    std::int16_t* block = queue_.Reserve(count);
    const int rate = PlaybackRate();
    const std::size_t produced = resampler_.Render(*decoder_, rate, block, count);
    // The source advances at its own rate: at half of MixRate, 1000 output frames use up 500
    // source frames.
    source_ += static_cast<double>(produced) * rate / MixRate;
    rendered_ += static_cast<std::int64_t>(produced);
    if (produced < count && !decoder_->Stalled()) {
        ended_ = true;
        endClock_ = rendered_;
        source_ = static_cast<double>(Length());
    }
    // The callbacks change the block before it is queued, which is why AddDSP and RemoveDSP have
    // to render the queue anew.
    dsp_.Run(handle_, block, produced);
    queue_.Commit(produced);
    Mark();
}

void TChannel::Take(std::int16_t* out, std::size_t count, std::size_t latency)
{
    const std::size_t got = queue_.Take(out, count);
    std::fill(out + got * 2, out + count * 2, 0);
    taken_ += static_cast<std::int64_t>(count);
    if (got < count) {
        // The gap moves the clock but not source_, so the position stands still while silence is
        // heard.
        rendered_ += static_cast<std::int64_t>(count - got);
        Mark();
    }
    tap_.Push(out, count);
    Activity(latency);
}

}  // namespace audiolib
