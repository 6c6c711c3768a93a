/*
 * Renders on the caller's thread under a mutex shared with Open and Close, so the render function
 * is never replaced or dropped in the middle of a pass.
 */
#include "platform/audiolib/ManualSink.h"

namespace audiolib {

bool TManualSink::Open(int, TRenderFunction render)
{
    std::lock_guard lock(mutex_);
    render_ = std::move(render);
    gate_.Reset();
    return true;
}

void TManualSink::Close()
{
    std::lock_guard lock(mutex_);
    render_ = nullptr;
}

std::vector<std::int16_t> TManualSink::Advance(std::size_t frames)
{
    std::lock_guard lock(mutex_);
    if (!render_)
        return {};
    std::vector<std::int16_t> out(frames * 2);
    gate_.Pass(render_, out.data(), frames);
    return out;
}

}  // namespace audiolib
