#pragma once
// Stereo 16-bit frames rendered ahead of the output device, oldest first. Its storage grows to
// the largest amount queued and is kept, so a steady stream of passes allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiolib {

class TFrameQueue {
public:
    std::size_t Frames() const { return (samples_.size() - head_) / 2; }
    // Room for count more frames at the end; the caller fills them, then calls Commit with the
    // frames it wrote (the rest are dropped).
    std::int16_t* Reserve(std::size_t count);
    void Commit(std::size_t count);
    // Moves up to count of the oldest frames to out; returns the frames moved.
    std::size_t Take(std::int16_t* out, std::size_t count);
    void Clear();

private:
    std::vector<std::int16_t> samples_;
    std::size_t head_ = 0;      // index of the oldest sample
    std::size_t reserved_ = 0;  // samples reserved past the committed end
};

}  // namespace audiolib
