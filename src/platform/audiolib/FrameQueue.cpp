#include "platform/audiolib/FrameQueue.h"

#include <algorithm>

namespace audiolib {

std::int16_t* TFrameQueue::Reserve(std::size_t count)
{
    // Taken frames are dropped once they are at least half the storage.
    if (head_ > 0 && head_ * 2 >= samples_.size()) {
        samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    const std::size_t end = samples_.size();
    reserved_ = count * 2;
    samples_.resize(end + reserved_);
    return samples_.data() + end;
}

void TFrameQueue::Commit(std::size_t count)
{
    samples_.resize(samples_.size() - reserved_ + std::min(count * 2, reserved_));
    reserved_ = 0;
}

std::size_t TFrameQueue::Take(std::int16_t* out, std::size_t count)
{
    const std::size_t frames = std::min(count, Frames());
    const auto first = samples_.begin() + static_cast<std::ptrdiff_t>(head_);
    std::copy(first, first + static_cast<std::ptrdiff_t>(frames * 2), out);
    head_ += frames * 2;
    if (head_ == samples_.size())
        Clear();
    return frames;
}

void TFrameQueue::Clear()
{
    samples_.clear();
    head_ = 0;
    reserved_ = 0;
}

}  // namespace audiolib
