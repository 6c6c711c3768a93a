#pragma once
// The DSP callbacks of one channel, run in the order they were added. Guarded by the layer's
// lock, which the mixing pass holds, so a removal returns only when no callback of it runs.
#include "platform/audiolib/bass.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiolib {

constexpr std::size_t DSPBlockFrames = 2048;  // 8192 bytes of 16-bit stereo

class TDSPChain {
public:
    void Add(HDSP handle, DSPPROC* proc, DWORD user);
    bool Remove(HDSP handle);
    void Clear() { entries_.clear(); }
    // Hands the frames to every callback in blocks of at most DSPBlockFrames.
    void Run(DWORD channel, std::int16_t* frames, std::size_t count) const;

private:
    struct TEntry {
        HDSP Handle;
        DSPPROC* Proc;
        DWORD User;
    };
    std::vector<TEntry> entries_;
};

}  // namespace audiolib
