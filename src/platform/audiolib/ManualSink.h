#pragma once
// An output sink driven by hand: each Advance mixes the given number of frames on the calling
// thread, as a device would consume them, and returns them. Nothing is held back, so what was
// handed out counts as heard.
#include "platform/audiolib/OutputSink.h"

#include <mutex>
#include <vector>

namespace audiolib {

class TManualSink : public TOutputSink {
public:
    bool Open(int device, TRenderFunction render) override;
    void Close() override;
    void Wake() override { gate_.Wake(); }
    std::size_t LatencyFrames() const override { return 0; }
    std::string Description() const override { return "Manual output"; }
    bool Emulated() const override { return true; }

    // Interleaved stereo frames; empty when the sink is not open.
    std::vector<std::int16_t> Advance(std::size_t frames);
    // The last pass found nothing to play, and nothing woke the sink since: a device's thread
    // would sleep now.
    bool Idle() const { return gate_.Idle(); }

private:
    std::mutex mutex_;  // held while render runs, so Close waits for a pass
    TRenderFunction render_;
    TIdleGate gate_;
};

}  // namespace audiolib
