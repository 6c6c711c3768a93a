// RIFF WAVE files through libsndfile.
#include "platform/audiolib/Decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace audiolib {
namespace {

// The libsndfile handle reads through the descriptor that file_ owns. The destructor body closes
// the handle first, and file_ closes the descriptor afterwards.
class TWavDecoder : public TDecoder {
public:
    TWavDecoder(std::unique_ptr<TSourceFile> file, SNDFILE* sf, const SF_INFO& info)
        : file_(std::move(file)), sf_(sf), info_(info)
    {
        rate_ = info.samplerate;
        channels_ = info.channels > 1 ? 2 : 1;
        length_ = info.frames;
    }
    ~TWavDecoder() override { sf_close(sf_); }
    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        // Mono and stereo go straight to the caller, with channels_ samples to a frame.
        if (info_.channels <= 2)
            return static_cast<std::size_t>(sf_readf_short(sf_, frames, count));
        std::size_t done = 0;
        // Wider files are read in blocks of up to 1024 frames into a buffer of their own, since
        // the caller's has room for two channels only. Six channels need 6144 samples.
        wide_.resize(1024 * static_cast<std::size_t>(info_.channels));
        while (done < count) {
            std::size_t want = std::min<std::size_t>(1024, count - done);
            auto got = static_cast<std::size_t>(sf_readf_short(sf_, wide_.data(), want));
            if (got == 0)
                break;
            FoldToStereo(wide_.data(), got, info_.channels);
            std::memcpy(frames + done * 2, wide_.data(), got * 2 * sizeof(std::int16_t));
            done += got;
        }
        return done;
    }
    bool Seek(std::int64_t frame) override { return sf_seek(sf_, frame, SEEK_SET) >= 0; }

private:
    std::unique_ptr<TSourceFile> file_;
    SNDFILE* sf_;
    SF_INFO info_;
    std::vector<std::int16_t> wide_;
};

bool ProbeWav(const TSourceFile& file)
{
    const auto& h = file.Head();
    // The size test comes first because the head of a tiny file is shorter than 12 bytes. Bytes 4
    // to 7 hold a size and are not compared.
    return h.size() >= 12 && std::memcmp(h.data(), "RIFF", 4) == 0 && std::memcmp(h.data() + 8, "WAVE", 4) == 0;
}

std::unique_ptr<TDecoder> OpenWav(std::unique_ptr<TSourceFile> file)
{
    SF_INFO info {};
    // SF_FALSE leaves the descriptor open on sf_close, so it is not closed twice.
    SNDFILE* sf = sf_open_fd(file->Fd(), SFM_READ, &info, SF_FALSE);
    if (!sf)
        return nullptr;
    if (info.samplerate <= 0 || info.channels < 1 || info.frames < 0) {
        // No decoder owns the handle yet, so it must be closed here.
        sf_close(sf);
        return nullptr;
    }
    return std::make_unique<TWavDecoder>(std::move(file), sf, info);
}

}  // namespace

// Without extern, a const at namespace scope would be visible in this source file only.
extern const TDecoderFormat WavFormat {"WAV", TDecoderFamily::dfStream, ProbeWav, OpenWav};

}  // namespace audiolib
