/*
 * Keeps a channel's callbacks in a list and passes its frames through them in place, so that a
 * callback gets the samples as the one before it left them.
 */
#include "platform/audiolib/DSPChain.h"

#include <algorithm>

namespace audiolib {

void TDSPChain::Add(HDSP handle, DSPPROC* proc, DWORD user)
{
    entries_.push_back({handle, proc, user});
}

bool TDSPChain::Remove(HDSP handle)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& e) { return e.Handle == handle; });
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

void TDSPChain::Run(DWORD channel, std::int16_t* frames, std::size_t count) const
{
    for (std::size_t start = 0; start < count; start += DSPBlockFrames) {
        // 5000 frames go out as 2048, 2048 and 904, or 8192, 8192 and 3616 bytes.
        auto bytes = static_cast<DWORD>(std::min(DSPBlockFrames, count - start) * 4);
        // By index: a callback may remove itself or another from the chain.
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // A copy, because a callback that changes the list could move or erase the entry
            // during the call.
            TEntry entry = entries_[i];
            entry.Proc(entry.Handle, channel, frames + start * 2, bytes, entry.User);
        }
    }
}

}  // namespace audiolib
