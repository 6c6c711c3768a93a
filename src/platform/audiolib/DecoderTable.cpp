#include "platform/audiolib/Decoder.h"

#include "platform/audiolib/Error.h"
#include "platform/audiolib/bass.h"

namespace audiolib {

extern const TDecoderFormat WavFormat;
extern const TDecoderFormat OggVorbisFormat;
extern const TDecoderFormat WindowsMediaFormat;
extern const TDecoderFormat ModuleFormat;
extern const TDecoderFormat MpegFormat;

namespace {
// Strict magic numbers first; MPEG, recognised by frame sync, last.
const TDecoderFormat* const Formats[] = {
    &WavFormat, &OggVorbisFormat, &WindowsMediaFormat, &ModuleFormat, &MpegFormat,
};
}  // namespace

std::unique_ptr<TDecoder> OpenDecoder(const std::string& path, TDecoderFamily family)
{
    auto file = TSourceFile::Open(path);
    if (!file)
        return nullptr;
    for (const TDecoderFormat* format : Formats) {
        if (format->Family != family || !format->Probe(*file))
            continue;
        auto decoder = format->Open(std::move(file));
        if (!decoder || decoder->Rate() <= 0 || decoder->Channels() < 1 || decoder->Channels() > 2)
            return Fail(BASS_ERROR_FILEFORM, nullptr);
        return decoder;
    }
    return Fail(BASS_ERROR_FILEFORM, nullptr);
}

}  // namespace audiolib
