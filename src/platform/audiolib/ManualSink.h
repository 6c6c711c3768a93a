#pragma once
// An output sink driven by hand: each Advance mixes the given number of frames on the calling
// thread, as a device would consume them, and returns them. Nothing is held back, so what was
// mixed counts as heard.
#include "platform/audiolib/OutputSink.h"

#include <mutex>
#include <vector>

namespace audiolib {

class TManualSink : public TOutputSink {
public:
    bool Open(int device, TRenderFunction render) override;
    void Close() override;
    std::size_t LatencyFrames() const override { return 0; }
    std::string Description() const override { return "Manual output"; }

    // Interleaved stereo frames; empty when the sink is not open.
    std::vector<std::int16_t> Advance(std::size_t frames);

private:
    std::mutex mutex_;
    TRenderFunction render_;
};

}  // namespace audiolib
