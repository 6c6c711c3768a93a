/*
 * Keeps the queued samples in one unbroken run from head to tail, so a renderer writes straight
 * into the storage between Reserve and Commit.
 */
#include "platform/audiolib/FrameQueue.h"

#include <algorithm>

namespace audiolib {

std::int16_t* TFrameQueue::Reserve(std::size_t count)
{
    reserved_ = count * 2;
    if (tail_ + reserved_ > capacity_) {
        const std::size_t live = tail_ - head_;
        // With 1000 samples live and 3000 wanted, a capacity below 8000 is replaced by 8000;
        // otherwise the live samples slide down, which is a valid forward copy because head_ is
        // above 0 there.
        if ((live + reserved_) * 2 > capacity_) {
            capacity_ = (live + reserved_) * 2;
            auto grown = std::make_unique_for_overwrite<std::int16_t[]>(capacity_);
            std::copy(samples_.get() + head_, samples_.get() + tail_, grown.get());
            samples_ = std::move(grown);
        } else {
            std::copy(samples_.get() + head_, samples_.get() + tail_, samples_.get());
        }
        head_ = 0;
        tail_ = live;
    }
    return samples_.get() + tail_;
}

void TFrameQueue::Commit(std::size_t count)
{
    tail_ += std::min(count * 2, reserved_);
    reserved_ = 0;
}

std::size_t TFrameQueue::Take(std::int16_t* out, std::size_t count)
{
    const std::size_t frames = std::min(count, Frames());
    std::copy(samples_.get() + head_, samples_.get() + head_ + frames * 2, out);
    head_ += frames * 2;
    if (head_ == tail_)
        head_ = tail_ = 0;
    return frames;
}

void TFrameQueue::Clear()
{
    head_ = tail_ = reserved_ = 0;
}

}  // namespace audiolib
