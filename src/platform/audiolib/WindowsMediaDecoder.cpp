// Windows Media files (ASF: WMA, WMV) through FFmpeg: the first audio stream, as 16-bit frames.
#include "platform/audiolib/Decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace audiolib {
namespace {

// FFmpeg is loaded with the first Windows Media file: its libraries hold more memory than the
// rest of the player, and most runs never need them. The calls, by library:
#define FFMPEG_CALLS(X) \
    X(avutil, av_channel_layout_default) \
    X(avutil, av_frame_alloc) \
    X(avutil, av_frame_free) \
    X(avutil, av_frame_unref) \
    X(avutil, av_freep) \
    X(avutil, av_log_set_level) \
    X(avutil, av_malloc) \
    X(avutil, av_rescale) \
    X(avutil, av_rescale_q) \
    X(avcodec, av_packet_alloc) \
    X(avcodec, av_packet_free) \
    X(avcodec, av_packet_unref) \
    X(avcodec, avcodec_alloc_context3) \
    X(avcodec, avcodec_flush_buffers) \
    X(avcodec, avcodec_free_context) \
    X(avcodec, avcodec_open2) \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame) \
    X(avcodec, avcodec_send_packet) \
    X(avformat, av_find_best_stream) \
    X(avformat, av_read_frame) \
    X(avformat, av_seek_frame) \
    X(avformat, avformat_alloc_context) \
    X(avformat, avformat_close_input) \
    X(avformat, avformat_find_stream_info) \
    X(avformat, avformat_open_input) \
    X(avformat, avio_alloc_context) \
    X(avformat, avio_context_free) \
    X(swresample, swr_alloc_set_opts2) \
    X(swresample, swr_convert) \
    X(swresample, swr_free) \
    X(swresample, swr_get_out_samples) \
    X(swresample, swr_init)

// One typed pointer for each listed call. decltype takes the type from the FFmpeg headers, so
// calls through the table are checked like direct ones.
struct TFFmpeg {
#define FFMPEG_ENTRY(library, name) decltype(&::name) name = nullptr;
    FFMPEG_CALLS(FFMPEG_ENTRY)
#undef FFMPEG_ENTRY
};

// The major goes through a second macro so that its value is put in quotes, not its name: a value
// of 7 gives "libavutil.so.7".
#define FFMPEG_SONAME(library, major) "lib" #library ".so." FFMPEG_STRING(major)
#define FFMPEG_STRING(major) #major

// The libraries of the versions the headers describe, with every call found; null when they
// cannot be had. Loaded once and kept.
const TFFmpeg* LoadFFmpeg()
{
    // The static runs the loading once, even with several threads calling. A failure is kept too,
    // so later files do not try again.
    static const TFFmpeg* const loaded = [] () -> const TFFmpeg* {
        // The handles are never closed, since the table's pointers lead into these libraries.
        // RTLD_NOW makes a library with unresolved symbols fail here and not in the middle of
        // decoding.
        void* avutil = ::dlopen(FFMPEG_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        void* avcodec = ::dlopen(FFMPEG_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        void* avformat = ::dlopen(FFMPEG_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        void* swresample = ::dlopen(FFMPEG_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        static TFFmpeg table;
        // Turns false at the first missing library or call; the remaining lookups are then skipped
        // and no partly filled table is handed out.
        bool complete = avutil && avcodec && avformat && swresample;
#define FFMPEG_FIND(library, name) \
    if (complete) \
        complete = (table.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name))) != nullptr;
        FFMPEG_CALLS(FFMPEG_FIND)
#undef FFMPEG_FIND
        return complete ? &table : nullptr;
    }();
    return loaded;
}

constexpr int IoBufferSize = 32768;

// FFmpeg reads the file through IoRead and IoSeek, packets go to the codec, and its frames are
// converted into pending_, from which Read copies. Open must succeed before Read or Seek is used.
// The I/O context keeps a pointer to this object, so it must stay at one address.
class TWindowsMediaDecoder : public TDecoder {
public:
    TWindowsMediaDecoder(const TFFmpeg& ff, std::unique_ptr<TSourceFile> file) : ff_(ff), file_(std::move(file)) {}
    // Also cleans up after an Open that stopped halfway, as these FFmpeg calls accept pointers
    // that are still null. The I/O context outlives format_, which uses it, and its buffer is
    // freed separately because avio_context_free does not do that. The buffer is taken from io_
    // since FFmpeg may have replaced the first one.
    ~TWindowsMediaDecoder() override
    {
        ff_.av_frame_free(&frame_);
        ff_.av_packet_free(&packet_);
        ff_.swr_free(&swr_);
        ff_.avcodec_free_context(&codec_);
        ff_.avformat_close_input(&format_);
        if (io_)
            ff_.av_freep(&io_->buffer);
        ff_.avio_context_free(&io_);
    }

    bool Open()
    {
        auto* buffer = static_cast<unsigned char*>(ff_.av_malloc(IoBufferSize));
        io_ = ff_.avio_alloc_context(buffer, IoBufferSize, 0, this, IoRead, nullptr, IoSeek);
        format_ = ff_.avformat_alloc_context();
        if (!io_ || !format_)
            return false;
        // Must be set before avformat_open_input, which then reads through it and needs no file
        // name.
        format_->pb = io_;
        if (ff_.avformat_open_input(&format_, nullptr, nullptr, nullptr) < 0 ||
            ff_.avformat_find_stream_info(format_, nullptr) < 0)
            return false;
        const AVCodec* codec = nullptr;
        stream_ = ff_.av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec)
            return false;
        AVStream* st = format_->streams[stream_];
        codec_ = ff_.avcodec_alloc_context3(codec);
        if (!codec_ || ff_.avcodec_parameters_to_context(codec_, st->codecpar) < 0 ||
            ff_.avcodec_open2(codec_, codec, nullptr) < 0 || codec_->sample_rate <= 0 ||
            codec_->ch_layout.nb_channels < 1)
            return false;
        rate_ = codec_->sample_rate;
        channels_ = codec_->ch_layout.nb_channels > 1 ? 2 : 1;
        AVChannelLayout outLayout;
        ff_.av_channel_layout_default(&outLayout, channels_);
        // Input and output rates are equal, so this changes only the sample format and the channel
        // layout, for example 5.1 floats to 16-bit stereo.
        if (ff_.swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_S16, rate_, &codec_->ch_layout,
                                codec_->sample_fmt, rate_, 0, nullptr) < 0 ||
            ff_.swr_init(swr_) < 0)
            return false;
        // The stream's own duration comes first, in its time base: 5000 at 1/1000 s and 44100 Hz
        // gives 220500 frames. The container's duration, in microseconds, is the fallback; with
        // neither, length_ keeps its initial value.
        if (st->duration > 0)
            length_ = ff_.av_rescale_q(st->duration, st->time_base, AVRational {1, rate_});
        else if (format_->duration > 0)
            length_ = ff_.av_rescale(format_->duration, rate_, AV_TIME_BASE);
        packet_ = ff_.av_packet_alloc();
        frame_ = ff_.av_frame_alloc();
        return packet_ && frame_;
    }


    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        std::size_t done = 0;
        while (done < count) {
            if (pendingStart_ < pending_.size()) {
                // pending_ counts samples and count counts frames. With 2048 stereo samples and a
                // start of 48, 1000 frames are left; a request for 600 moves the start to 1248.
                std::size_t take = std::min((pending_.size() - pendingStart_) / channels_, count - done);
                std::memcpy(frames + done * channels_, pending_.data() + pendingStart_,
                            take * channels_ * sizeof(std::int16_t));
                pendingStart_ += take * channels_;
                done += take;
                continue;
            }
            // Reached only with pending_ used up, so a short result means that decoding has ended.
            if (!DecodeFrame())
                break;
        }
        return done;
    }

    bool Seek(std::int64_t frame) override
    {
        AVStream* st = format_->streams[stream_];
        std::int64_t ts = ff_.av_rescale_q(frame, AVRational {1, rate_}, st->time_base);
        // Lands at or before the target, on a point where decoding can begin; skipTo_ then makes
        // up the difference.
        if (ff_.av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // Drops frames from the old position and also ends draining, without which a codec that
        // had reached the end would take no more packets.
        ff_.avcodec_flush_buffers(codec_);
        pending_.clear();
        pendingStart_ = 0;
        ended_ = false;
        skipTo_ = frame;  // decoded frames before the target are dropped
        return true;
    }

private:
    static int IoRead(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* self = static_cast<TWindowsMediaDecoder*>(opaque);
        std::size_t got = self->file_->ReadAt(self->offset_, buffer, static_cast<std::size_t>(size));
        self->offset_ += static_cast<std::int64_t>(got);
        // FFmpeg expects an end code and not 0 when nothing is left. ReadAt also gives 0 on a read
        // error, so that ends the stream too.
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }

    static std::int64_t IoSeek(void* opaque, std::int64_t offset, int whence)
    {
        auto* self = static_cast<TWindowsMediaDecoder*>(opaque);
        std::int64_t size = self->file_->Size();
        // AVSEEK_FORCE is only a hint and is masked off before the comparison. AVSEEK_SIZE asks
        // for the file size and must not move offset_.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size;
        case SEEK_SET: break;
        case SEEK_CUR: offset += self->offset_; break;
        // With a size of 1000, an offset of -100 from the end gives 900. A place beyond the end is
        // accepted, and the next read there reports the end.
        case SEEK_END: offset += size; break;
        default: return -1;
        }
        if (offset < 0)
            return -1;
        self->offset_ = offset;
        return offset;
    }

    // Decodes the next frame of the audio stream into pending_; false at the end.
    bool DecodeFrame()
    {
        while (!ended_) {
            // Finished frames are taken before another packet is read, so the codec has room when
            // one is sent.
            int rc = ff_.avcodec_receive_frame(codec_, frame_);
            if (rc == 0) {
                StoreFrame();
                ff_.av_frame_unref(frame_);
                // A frame that lies wholly before a seek target leaves nothing to play, so the
                // loop decodes the next one.
                if (pendingStart_ < pending_.size())
                    return true;
                continue;
            }
            if (rc == AVERROR_EOF) {
                ended_ = true;
                break;
            }
            if (ff_.av_read_frame(format_, packet_) < 0) {
                // The null packet makes the codec give out the frames it still holds; after them
                // it returns AVERROR_EOF, which ends the loop.
                ff_.avcodec_send_packet(codec_, nullptr);  // drain
                continue;
            }
            // Packets of other streams, such as video, are dropped, but each packet read must
            // still be released.
            if (packet_->stream_index == stream_)
                ff_.avcodec_send_packet(codec_, packet_);
            ff_.av_packet_unref(packet_);
        }
        return false;
    }

    void StoreFrame()
    {
        // An upper bound, so the buffer is made large enough first and cut to the real count after
        // converting.
        int out = ff_.swr_get_out_samples(swr_, frame_->nb_samples);
        if (out <= 0)
            return;
        pending_.resize(static_cast<std::size_t>(out) * channels_);
        auto* dst = reinterpret_cast<std::uint8_t*>(pending_.data());
        int got = ff_.swr_convert(swr_, &dst, out, const_cast<const std::uint8_t**>(frame_->extended_data),
                              frame_->nb_samples);
        pending_.resize(got > 0 ? static_cast<std::size_t>(got) * channels_ : 0);
        pendingStart_ = 0;
        // A frame without a timestamp is taken to start right at the target, so none of it is
        // dropped.
        std::int64_t first = frame_->pts == AV_NOPTS_VALUE
                                 ? skipTo_
                                 : ff_.av_rescale_q(frame_->pts, format_->streams[stream_]->time_base, AVRational {1, rate_});
        // With a target of 44100, a first frame of 43008 and 2048 frames converted, 1092 are
        // skipped: in stereo the start becomes 2184 and 956 frames remain. The skip is limited to
        // the converted count, so the start never passes the end of pending_.
        if (skipTo_ > first) {
            std::size_t skip = static_cast<std::size_t>(std::min<std::int64_t>(skipTo_ - first, got > 0 ? got : 0));
            pendingStart_ = skip * channels_;
        }
        // The target is reached once something is kept; clearing it stops later frames from being
        // trimmed.
        if (pendingStart_ < pending_.size())
            skipTo_ = 0;
    }

    const TFFmpeg& ff_;
    std::unique_ptr<TSourceFile> file_;
    // Byte position of FFmpeg's next read, kept here because ReadAt takes its offset from the
    // caller.
    std::int64_t offset_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    std::vector<std::int16_t> pending_;
    // Index in samples, not frames, of the first one not yet handed out.
    std::size_t pendingStart_ = 0;
    std::int64_t skipTo_ = 0;
    bool ended_ = false;
};

bool ProbeWindowsMedia(const TSourceFile& file)
{
    static const unsigned char AsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    const auto& h = file.Head();
    // A file shorter than 16 bytes cannot match, and the size test keeps memcmp within the head.
    return h.size() >= 16 && std::memcmp(h.data(), AsfHeader, 16) == 0;
}

std::unique_ptr<TDecoder> OpenWindowsMedia(std::unique_ptr<TSourceFile> file)
{
    // Runs only after a file is to be opened as this format; probing needs no FFmpeg. Without the
    // libraries the file is given up and closed.
    const TFFmpeg* ff = LoadFFmpeg();
    if (!ff)
        return nullptr;
    ff->av_log_set_level(AV_LOG_QUIET);
    auto decoder = std::make_unique<TWindowsMediaDecoder>(*ff, std::move(file));
    // On failure the decoder's destructor frees whatever Open had made, along with the file.
    if (!decoder->Open())
        return nullptr;
    return decoder;
}

}  // namespace

extern const TDecoderFormat WindowsMediaFormat {"Windows Media", TDecoderFamily::dfWindowsMedia, ProbeWindowsMedia,
                                               OpenWindowsMedia};

}  // namespace audiolib
