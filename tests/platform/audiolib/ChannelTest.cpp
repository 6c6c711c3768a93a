// A channel over a decoder whose data arrive late, as a CD drive's do, and a channel's queue
// rendered ahead of the output.
#include "platform/audiolib/Channel.h"

#include <gtest/gtest.h>

namespace {

// 1000 frames of value 7; only the frames released so far can be read.
class LateDecoder : public audiolib::TDecoder {
public:
    LateDecoder()
    {
        rate_ = 44100;
        channels_ = 2;
        length_ = 1000;
    }
    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        std::size_t take = std::min<std::size_t>(count, static_cast<std::size_t>(Released - position_));
        std::fill(frames, frames + take * 2, std::int16_t(7));
        position_ += static_cast<std::int64_t>(take);
        return take;
    }
    bool Stalled() const override { return position_ == Released && Released < length_; }
    bool Seek(std::int64_t frame) override
    {
        position_ = frame;
        return true;
    }
    std::int64_t Released = 0;

private:
    std::int64_t position_ = 0;
};

// One output pass with nothing kept ahead: renders count frames and hands them out; returns
// the frames of sound.
std::size_t Pass(audiolib::TChannel& channel, std::int16_t* block, std::size_t count)
{
    channel.Fill(count, count);
    const std::size_t sound = std::min(channel.Queued(), count);
    channel.Take(block, count, 0);
    return sound;
}

TEST(ChannelTest, AStallPlaysSilenceAndNeitherEndsNorMovesThePosition)
{
    auto decoder = std::make_unique<LateDecoder>();
    LateDecoder& late = *decoder;
    audiolib::TChannel channel(0x100, std::move(decoder), true);
    channel.Play(false);
    std::vector<std::int16_t> block(600 * 2);

    late.Released = 300;
    EXPECT_EQ(Pass(channel, block.data(), 600), 300u);
    EXPECT_EQ(block[599], 7);
    EXPECT_EQ(block[600], 0);
    EXPECT_EQ(channel.Position(0), 300);
    EXPECT_EQ(channel.Activity(0), DWORD(BASS_ACTIVE_PLAYING));

    late.Released = 1000;
    EXPECT_EQ(Pass(channel, block.data(), 600), 600u);
    EXPECT_EQ(channel.Position(0), 900);
    EXPECT_EQ(Pass(channel, block.data(), 600), 100u);
    EXPECT_EQ(channel.Activity(0), DWORD(BASS_ACTIVE_STOPPED));
    EXPECT_EQ(channel.Position(0), 1000);
}

TEST(ChannelTest, TheResampledPathWaitsOutAStallToo)
{
    auto decoder = std::make_unique<LateDecoder>();
    LateDecoder& late = *decoder;
    audiolib::TChannel channel(0x100, std::move(decoder), true);
    channel.SetRate(22050);  // through the resampler
    channel.Play(false);
    std::vector<std::int16_t> block(4000 * 2);
    EXPECT_EQ(Pass(channel, block.data(), 4000), 0u);
    EXPECT_EQ(channel.Activity(0), DWORD(BASS_ACTIVE_PLAYING));
    late.Released = 1000;
    std::size_t produced = Pass(channel, block.data(), 4000);
    EXPECT_NEAR(static_cast<double>(produced), 2000, 40);
    EXPECT_EQ(channel.Activity(0), DWORD(BASS_ACTIVE_STOPPED));
}

}  // namespace
