#pragma once
// Where the mixed sound goes: 44100 Hz 16-bit stereo frames, pulled by the sink's own thread
// (the mixing thread) through the render function.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace audiolib {

using TRenderFunction = std::function<void(std::int16_t* frames, std::size_t count)>;

class TOutputSink {
public:
    virtual ~TOutputSink() = default;
    // device -1: the default device. False when the device cannot be opened.
    virtual bool Open(int device, TRenderFunction render) = 0;
    // After Close returns, render is not called again. Never called under the layer's lock.
    virtual void Close() = 0;
    // Frames handed to the device that have not been heard yet.
    virtual std::size_t LatencyFrames() const = 0;
    virtual std::string Description() const = 0;
};

// The sink the next BASS_Init opens; null (the default) opens the SDL device.
void InstallOutputSink(std::shared_ptr<TOutputSink> sink);
std::shared_ptr<TOutputSink> InstalledOutputSink();

std::shared_ptr<TOutputSink> MakeSdlSink();

}  // namespace audiolib
