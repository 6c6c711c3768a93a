#pragma once
// Stereo 16-bit frames rendered ahead of the output device, oldest first. Its storage grows to
// twice the largest amount queued and is kept, so a steady stream of passes allocates nothing
// and moves the queued frames back to the start only now and then.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace audiolib {

class TFrameQueue {
public:
    std::size_t Frames() const { return (tail_ - head_) / 2; }
    // Room for count more frames at the end; the caller fills them, then calls Commit with the
    // frames it wrote (the rest are dropped).
    std::int16_t* Reserve(std::size_t count);
    void Commit(std::size_t count);
    // Moves up to count of the oldest frames to out; returns the frames moved.
    std::size_t Take(std::int16_t* out, std::size_t count);
    void Clear();

private:
    std::unique_ptr<std::int16_t[]> samples_;
    std::size_t capacity_ = 0;  // samples
    std::size_t head_ = 0;      // index of the oldest sample
    std::size_t tail_ = 0;      // index past the newest
    std::size_t reserved_ = 0;  // samples reserved past the tail
};

}  // namespace audiolib
