// The SDL2 audio device: the driver SDL_AUDIODRIVER names, else the first of SDL's real drivers
// that opens; SDL's dummy driver for the no-sound device.
// SDL's thread runs on while a device is paused, so while nothing plays it sleeps inside the
// callback instead, until the layer wakes it or the device closes.
#include "platform/audiolib/OutputSink.h"
#include "platform/audiolib/bass.h"

#include <SDL.h>

#include <pthread.h>

#include <algorithm>

namespace audiolib {
namespace {

// About 93 ms a period: the device's thread wakes 11 times a second while playing. Positions and
// the data taps count this much as still to be heard.
constexpr int PeriodFrames = 4096;

class TSdlSink : public TOutputSink {
public:
    bool Open(int device, TRenderFunction render) override
    {
        render_ = std::move(render);
        gate_.Reset();
        // Without SDL_AUDIODRIVER, SDL never picks its dummy or disk driver by itself.
        driverOpen_ = SDL_AudioInit(device == BASS_DEVICE_NOSOUND ? "dummy" : nullptr) == 0;
        return driverOpen_ && OpenDevice(device);
    }

    void Close() override
    {
        gate_.Release();
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
        if (driverOpen_)
            SDL_AudioQuit();
        driverOpen_ = false;
    }

    void Wake() override { gate_.Wake(); }

    std::size_t LatencyFrames() const override { return static_cast<std::size_t>(obtained_.samples); }

    std::string Description() const override { return description_; }

    bool Emulated() const override { return emulated_; }

private:
    bool OpenDevice(int device)
    {
        const char* name = device >= 0 ? SDL_GetAudioDeviceName(device, 0) : nullptr;
        SDL_AudioSpec wanted {};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = PeriodFrames;
        wanted.callback = Callback;
        wanted.userdata = this;
        device_ = SDL_OpenAudioDevice(name, 0, &wanted, &obtained_, 0);
        if (device_ == 0)
            return false;
        const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "SDL";
        const char* shown = device == BASS_DEVICE_NOSOUND ? "No sound" : name ? name : "Default device";
        description_ = std::string(shown) + " (" + driver + ")";
        emulated_ = driver == "dummy" || driver == "disk";
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    static void Callback(void* self, Uint8* stream, int bytes)
    {
        thread_local const bool named = pthread_setname_np(pthread_self(), "quorvel-output") == 0;
        (void)named;
        auto* sink = static_cast<TSdlSink*>(self);
        auto* frames = reinterpret_cast<std::int16_t*>(stream);
        const auto count = static_cast<std::size_t>(bytes) / 4;
        if (sink->gate_.WaitWhileIdle())
            sink->gate_.Pass(sink->render_, frames, count);
        else
            std::fill(frames, frames + count * 2, 0);
    }

    TRenderFunction render_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec obtained_ {};
    bool driverOpen_ = false;
    bool emulated_ = false;
    std::string description_;
    TIdleGate gate_;
};

}  // namespace

std::shared_ptr<TOutputSink> MakeSdlSink()
{
    return std::make_shared<TSdlSink>();
}

}  // namespace audiolib
