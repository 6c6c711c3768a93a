#pragma once
// The mixing pass: every playing channel's frames, with its volume and pan and the master
// volume, summed into the output. Runs on the output sink's thread under the layer's lock.
#include "platform/audiolib/Channel.h"
#include "platform/audiolib/Recorder.h"

#include <map>
#include <mutex>

namespace audiolib {

class TMixer {
public:
    TMixer() : cd_(BASS_CD_CHANNEL, nullptr, false) {}

    // The layer's lock: every library call and every mixing pass hold it.
    std::recursive_mutex& Lock() { return lock_; }

    std::map<DWORD, std::unique_ptr<TChannel>>& Channels() { return channels_; }
    TChannel& CDChannel() { return cd_; }
    TRecorder& Recorder() { return recorder_; }
    // The file channel of the handle, the CD channel for 0, else null.
    TChannel* Find(DWORD handle);

    void SetLatency(std::size_t frames) { latency_ = frames; }
    std::size_t Latency() const { return latency_; }
    void SetRunning(bool running) { running_ = running; }
    bool Running() const { return running_; }
    void SetMasterVolume(int volume) { master_ = volume; }
    // Percent of an output period's duration spent in the mixing pass, averaged.
    float CPU() const { return cpu_; }

    // The sink's render function: count interleaved stereo frames into out.
    void Render(std::int16_t* out, std::size_t count);

private:
    void RenderChunk(std::int16_t* out, std::size_t count);

    std::recursive_mutex lock_;
    std::map<DWORD, std::unique_ptr<TChannel>> channels_;
    TChannel cd_;
    TRecorder recorder_;
    std::size_t latency_ = 0;
    bool running_ = false;
    int master_ = 100;
    float cpu_ = 0;
    std::vector<std::int32_t> mix_;
    std::vector<std::int16_t> block_;
};

}  // namespace audiolib
