#pragma once
// The mixing pass: every playing channel renders ahead into its queue, up to the buffer
// length, and the frames the output takes are summed from the queues with each channel's
// volume and pan and the master volume. Runs on the output sink's thread under the layer's
// lock.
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

    // Frames the output device holds that were handed to it but not heard yet.
    void SetLatency(std::size_t frames) { latency_ = frames; }
    std::size_t Latency() const { return latency_; }
    // Frames each playing channel keeps rendered ahead of the output.
    void SetBufferFrames(std::size_t frames) { bufferFrames_ = frames; }
    std::size_t BufferFrames() const { return bufferFrames_; }
    void SetRunning(bool running) { running_ = running; }
    bool Running() const { return running_; }
    // The output runs and a channel plays: a mixing pass would have sound to hand out.
    bool Playing() const;
    void SetMasterVolume(int volume) { master_ = volume; }
    // Percent of an output period's duration spent in the mixing pass, averaged.
    float CPU() const { return cpu_; }

    // The sink's render function: count interleaved stereo frames into out. False when nothing
    // plays (the output is stopped, or no channel plays): silence until something starts.
    bool Render(std::int16_t* out, std::size_t count);

private:
    bool RenderChunk(std::int16_t* out, std::size_t count);

    std::recursive_mutex lock_;
    std::map<DWORD, std::unique_ptr<TChannel>> channels_;
    TChannel cd_;
    TRecorder recorder_;
    std::size_t latency_ = 0;
    std::size_t bufferFrames_ = 0;
    bool running_ = false;
    int master_ = 100;
    float cpu_ = 0;
    std::vector<std::int32_t> mix_;
    std::vector<std::int16_t> block_;
};

}  // namespace audiolib
