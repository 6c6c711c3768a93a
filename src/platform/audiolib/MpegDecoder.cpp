// MPEG audio layers 1, 2 and 3 through libmpg123.
#include "platform/audiolib/Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace audiolib {
namespace {

// Decodes through an mpg123 handle reading from the descriptor of file_. Open must succeed before
// Read or Seek, since it fixes the sample format and sets the channel count that Read divides by.
// The destructor's body deletes the handle before the members go, so the file outlives its reader.
class TMpegDecoder : public TDecoder {
public:
    TMpegDecoder(std::unique_ptr<TSourceFile> file, mpg123_handle* mh) : file_(std::move(file)), mh_(mh) {}
    ~TMpegDecoder() override { mpg123_delete(mh_); }
    bool Open()
    {
        if (mpg123_open_fd(mh_, file_->Fd()) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
            return false;
        // Fix the output to the stream's own rate and channels, 16 bits.
        mpg123_format_none(mh_);
        if (mpg123_format(mh_, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
        rate_ = static_cast<int>(rate);
        channels_ = channels == 1 ? 1 : 2;
        // Without a header that gives the exact length (VBR without Xing), scan the frames.
        long accurate = 0;
        if (mpg123_getstate(mh_, MPG123_ACCURATE, &accurate, nullptr) != MPG123_OK || !accurate)
            mpg123_scan(mh_);
        length_ = mpg123_length(mh_);
        // mpg123 reports an unknown length as a negative value, which makes the opening fail.
        return length_ >= 0;
    }
    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
        const std::size_t total = count * frameBytes;
        auto* out = reinterpret_cast<unsigned char*>(frames);
        std::size_t done = 0;
        while (done < total) {
            size_t got = 0;
            int rc = mpg123_read(mh_, out + done, total - done, &got);
            done += got;
            // A new format is only a notice and may come without bytes, so the loop goes on.
            // Success without bytes has to end it, or it could spin for ever. Bytes delivered
            // together with an error or the end of the stream are already counted.
            if ((rc != MPG123_OK && rc != MPG123_NEW_FORMAT) || (rc == MPG123_OK && got == 0))
                break;
        }
        return done / frameBytes;
    }
    bool Seek(std::int64_t frame) override { return mpg123_seek(mh_, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    std::unique_ptr<TSourceFile> file_;
    mpg123_handle* mh_;
};

// The length in bytes of the frame whose header is at p, or 0 when p holds no valid header.
std::size_t FrameLength(const unsigned char* p)
{
    static const int Bitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1, layer 1
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1, layer 2
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1, layer 3
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2, layer 1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2, layers 2, 3
    };
    static const int Rates[3] = {44100, 48000, 32000};
    // A header starts with eleven set bits.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return 0;
    int version = (p[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    // The layer bits count backwards: 3 is layer 1, 1 is layer 3, and 0 becomes the reserved value
    // 4.
    int layer = 4 - ((p[1] >> 1) & 3);
    int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    // Besides the reserved values this turns away bitrate index 0, free format, whose frame length
    // cannot be worked out from the header.
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    bool mpeg1 = version == 3;
    int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    long bitrate = Bitrates[table][bitrateIndex] * 1000L;
    // MPEG 2 halves the base rate and MPEG 2.5 quarters it: 44100 becomes 22050 or 11025.
    long rate = Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    // Layer 1 counts in slots of four bytes, so the division is cut to whole slots before
    // multiplying: 384 kbit/s at 44100 Hz gives 104 slots, or 416 bytes.
    if (layer == 1)
        return static_cast<std::size_t>((12 * bitrate / rate + padding) * 4);
    long factor = (layer == 3 && !mpeg1) ? 72 : 144;
    // MPEG 1 layer 3 at 128 kbit/s and 44100 Hz gives 417 bytes, or 418 with padding.
    return static_cast<std::size_t>(factor * bitrate / rate + padding);
}

// An ID3v2 tag, or two frame headers in a row within the first bytes.
bool ProbeMpeg(const TSourceFile& file)
{
    const auto& h = file.Head();
    // A tag can be longer than the head and push the first frame out of its reach, so the mark
    // alone is accepted.
    if (h.size() >= 10 && h[0] == 'I' && h[1] == 'D' && h[2] == '3')
        return true;
    for (std::size_t i = 0; i + 4 <= h.size(); ++i) {
        std::size_t length = FrameLength(&h[i]);
        unsigned char next[4];
        // Sync bits also turn up by chance, so another header must follow at exactly the computed
        // distance. It is read from the file because it may lie beyond the head.
        if (length > 0 && file.ReadAt(static_cast<std::int64_t>(i + length), next, 4) == 4 && FrameLength(next) > 0)
            return true;
    }
    return false;
}

std::unique_ptr<TDecoder> OpenMpeg(std::unique_ptr<TSourceFile> file)
{
    static std::once_flag initialised;
    // Files are opened outside the layer's lock, so two threads may get here together.
    std::call_once(initialised, [] { mpg123_init(); });
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (!mh)
        return nullptr;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // The decoder owns the handle from here on, so a failed Open frees it as well.
    auto decoder = std::make_unique<TMpegDecoder>(std::move(file), mh);
    if (!decoder->Open())
        return nullptr;
    return decoder;
}

}  // namespace

extern const TDecoderFormat MpegFormat {"MPEG audio", TDecoderFamily::dfStream, ProbeMpeg, OpenMpeg};

}  // namespace audiolib
