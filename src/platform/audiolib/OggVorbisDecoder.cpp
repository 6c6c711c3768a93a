// Ogg Vorbis files through libvorbisfile.
#include "platform/audiolib/Decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace audiolib {
namespace {

// libvorbisfile reads through these, at the decoder's own offset in the file.
struct TOggSource {
    std::unique_ptr<TSourceFile> File;
    std::int64_t Offset = 0;
};

// Follows fread: the result counts whole items, not bytes, and the zero check guards the division.
size_t OggRead(void* buffer, size_t size, size_t count, void* source)
{
    auto* s = static_cast<TOggSource*>(source);
    if (size == 0)
        return 0;
    std::size_t got = s->File->ReadAt(s->Offset, buffer, size * count);
    s->Offset += static_cast<std::int64_t>(got);
    return got / size;
}

// Follows fseek: 0 on success, -1 for a position before the start. A position past the end is
// accepted.
int OggSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<TOggSource*>(source);
    std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->Offset : s->File->Size();
    if (base + offset < 0)
        return -1;
    s->Offset = base + offset;
    return 0;
}

long OggTell(void* source)
{
    return static_cast<long>(static_cast<TOggSource*>(source)->Offset);
}

// The close callback is null because the file belongs to TOggSource, not to the library.
const ov_callbacks OggCallbacks {OggRead, OggSeek, nullptr, OggTell};

// Decodes through libvorbisfile into the channel count fixed by Open, at most stereo. The library
// keeps the address of source_, so the object must stay where it is between Open and destruction.
class TOggVorbisDecoder : public TDecoder {
public:
    explicit TOggVorbisDecoder(std::unique_ptr<TSourceFile> file) { source_.File = std::move(file); }
    ~TOggVorbisDecoder() override
    {
        // A failed open leaves nothing to clear, as the library tidies up after itself.
        if (open_)
            ov_clear(&vf_);
    }
    bool Open()
    {
        open_ = ov_open_callbacks(&source_, &vf_, nullptr, 0, OggCallbacks) == 0;
        if (!open_)
            return false;
        const vorbis_info* info = ov_info(&vf_, -1);
        if (!info || info->channels < 1)
            return false;
        rate_ = static_cast<int>(info->rate);
        channels_ = info->channels > 1 ? 2 : 1;
        // The -1 asks for the total over all links of a chained file; an error comes back negative
        // and fails the opening.
        length_ = ov_pcm_total(&vf_, -1);
        return length_ >= 0;
    }
    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        std::size_t done = 0;
        while (done < count) {
            const vorbis_info* info = ov_info(&vf_, -1);
            int linkChannels = info ? info->channels : 0;
            if (linkChannels < 1)
                break;
            std::size_t want = std::min<std::size_t>(count - done, 1024);
            // A frame of a six-channel stream holds six samples while the caller's buffer has room
            // for two at most, so decoding goes through buffer_ first.
            buffer_.resize(want * static_cast<std::size_t>(linkChannels));
            int bitstream = 0;
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. The library may
            // return fewer bytes than requested, which is why the outer loop repeats.
            long bytes = ov_read(&vf_, reinterpret_cast<char*>(buffer_.data()),
                                 static_cast<int>(buffer_.size() * 2), 0, 2, 1, &bitstream);
            // A hole is a gap in the data that decoding can continue after; the end, 0, and the
            // other errors stop the loop.
            if (bytes == OV_HOLE)
                continue;
            if (bytes <= 0)
                break;
            // For six channels, 12288 bytes are 1024 frames.
            std::size_t got = static_cast<std::size_t>(bytes) / (2 * static_cast<std::size_t>(linkChannels));
            StoreFrames(frames + done * channels_, got, linkChannels);
            done += got;
        }
        return done;
    }
    bool Seek(std::int64_t frame) override { return ov_pcm_seek(&vf_, frame) == 0; }

private:
    // A chained file may change its channel count between links; keep the first link's.
    void StoreFrames(std::int16_t* out, std::size_t got, int linkChannels)
    {
        // Folding packs the frames in place, so from here they lie kept samples apart, not
        // linkChannels.
        int kept = FoldToStereo(buffer_.data(), got, linkChannels);
        for (std::size_t f = 0; f < got; ++f) {
            const std::int16_t* in = buffer_.data() + f * kept;
            if (channels_ == kept)
                std::memcpy(out + f * channels_, in, channels_ * sizeof(std::int16_t));
            else if (channels_ == 1)
                out[f] = static_cast<std::int16_t>((in[0] + in[1]) / 2);
            else
                out[f * 2] = out[f * 2 + 1] = in[0];
        }
    }

    TOggSource source_;
    OggVorbis_File vf_ {};
    bool open_ = false;
    std::vector<std::int16_t> buffer_;
};

bool ProbeOggVorbis(const TSourceFile& file)
{
    const auto& h = file.Head();
    // The first page holds the identification header: packet type 1, "vorbis".
    if (h.size() < 27 || std::memcmp(h.data(), "OggS", 4) != 0)
        return false;
    // A page header has 27 bytes, the last of which counts the segment table entries that follow.
    // With one entry the packet starts at byte 28, and the head must hold at least 35 bytes.
    std::size_t packet = 27 + h[26];
    return h.size() >= packet + 7 && h[packet] == 1 && std::memcmp(h.data() + packet + 1, "vorbis", 6) == 0;
}

std::unique_ptr<TDecoder> OpenOggVorbis(std::unique_ptr<TSourceFile> file)
{
    auto decoder = std::make_unique<TOggVorbisDecoder>(std::move(file));
    if (!decoder->Open())
        return nullptr;
    return decoder;
}

}  // namespace

extern const TDecoderFormat OggVorbisFormat {"Ogg Vorbis", TDecoderFamily::dfStream, ProbeOggVorbis, OpenOggVorbis};

}  // namespace audiolib
