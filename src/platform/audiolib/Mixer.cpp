/*
 * Turns the playing channels into one run of stereo output. Render takes the lock and splits the
 * request into chunks; for each chunk the playing channels top up their queues, hand over the
 * frames due, and are scaled, summed in 32 bits and clamped. A lone file channel at full volume
 * skips the sum and writes to the output directly. The recorder gets one call per chunk, silent or
 * not.
 */
#include "platform/audiolib/Mixer.h"

#include <algorithm>
#include <chrono>

namespace audiolib {

namespace {
constexpr std::size_t ChunkFrames = 4096;

// Gains in 1/65536: full volume adds the samples as they are.
std::int32_t Fixed(float gain)
{
    // Adding 0.5 rounds to the nearest step for gains of zero or more.
    return static_cast<std::int32_t>(gain * 65536 + 0.5f);
}

bool FullVolume(float left, float right)
{
    return Fixed(left) == 65536 && Fixed(right) == 65536;
}

void AddScaled(std::int32_t* mix, const std::int16_t* block, std::size_t count, float left, float right)
{
    std::int32_t l = Fixed(left), r = Fixed(right);
    if (l == 65536 && r == 65536) {
        for (std::size_t i = 0; i < count * 2; ++i)
            mix[i] += block[i];
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Adding 32768, half a unit, rounds before the shift: 1001 at gain 0.5 gives 501. With
        // gains up to 1 the largest value, 32767 * 65536 + 32768, still fits 32 bits.
        mix[i * 2] += (block[i * 2] * l + 32768) >> 16;
        mix[i * 2 + 1] += (block[i * 2 + 1] * r + 32768) >> 16;
    }
}
}  // namespace

TChannel* TMixer::Find(DWORD handle)
{
    if (handle == BASS_CD_CHANNEL)
        return &cd_;
    auto it = channels_.find(handle);
    return it == channels_.end() ? nullptr : it->second.get();
}

bool TMixer::Playing() const
{
    if (!running_)
        return false;
    return cd_.IsPlaying() || std::any_of(channels_.begin(), channels_.end(),
                                          [](const auto& entry) { return entry.second->IsPlaying(); });
}

bool TMixer::Render(std::int16_t* out, std::size_t count)
{
    auto start = std::chrono::steady_clock::now();
    std::lock_guard lock(lock_);
    bool playing = false;
    // RenderChunk stands left of the || so that it still runs once an earlier chunk has played.
    for (std::size_t done = 0; done < count; done += ChunkFrames)
        playing = RenderChunk(out + done * 2, std::min(ChunkFrames, count - done)) || playing;
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double period = static_cast<double>(count) / MixRate;
    // Moves the average a tenth of the way to this pass: from 0, a pass that took half its period
    // gives 5. Time spent waiting for the lock counts too.
    if (period > 0)
        cpu_ += static_cast<float>((spent / period * 100 - cpu_) * 0.1);
    return playing;
}

bool TMixer::RenderChunk(std::int16_t* out, std::size_t count)
{
    TChannel* only = nullptr;
    std::size_t playing = 0;
    for (auto& [handle, channel] : channels_) {
        if (running_ && channel->IsPlaying()) {
            only = channel.get();
            ++playing;
        }
    }
    const bool cd = running_ && cd_.IsPlaying();
    if (playing == 0 && !cd) {
        std::fill(out, out + count * 2, 0);
        recorder_.Quiet();
        return false;
    }
    // Each pass renders at most twice its own length ahead, so a long buffer fills over a few
    // passes rather than in one long one.
    const std::size_t ahead = bufferFrames_ + count, limit = count * 3;
    float left = 0, right = 0;
    // One file channel at full volume, and no CD: its frames are the output as they are.
    if (playing == 1 && !cd) {
        // No frames have been taken yet, so falling through to the general path loses nothing.
        only->Gains(master_, left, right);
        if (FullVolume(left, right)) {
            only->Fill(ahead, limit);
            only->Take(out, count, latency_);
            recorder_.Feed(nullptr, count);
            return true;
        }
    }
    mix_.assign(count * 2, 0);
    block_.resize(count * 2);
    for (auto& [handle, channel] : channels_) {
        if (!channel->IsPlaying())
            continue;
        channel->Fill(ahead, limit);
        channel->Take(block_.data(), count, latency_);
        channel->Gains(master_, left, right);
        AddScaled(mix_.data(), block_.data(), count, left, right);
    }
    // The CD channel also feeds the recording, which carries silence while no CD plays.
    if (cd) {
        cd_.Fill(ahead, limit);
        cd_.Take(block_.data(), count, latency_);
        cd_.Gains(master_, left, right);
        AddScaled(mix_.data(), block_.data(), count, left, right);
    }
    // block_ still holds the CD frames without their gain, since AddScaled writes only to the mix;
    // that is why the CD is mixed last.
    recorder_.Feed(cd ? block_.data() : nullptr, count);
    for (std::size_t i = 0; i < count * 2; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mix_[i], -32768, 32767));
    return true;
}

}  // namespace audiolib
