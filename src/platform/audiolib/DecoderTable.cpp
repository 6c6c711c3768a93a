/*
 * Chooses a decoder by what a file contains. OpenDecoder opens the path once, ProbeFormat runs the
 * probes of the wanted family over that open file in table order, and the first match takes the
 * file over to build its decoder. Table order therefore settles which format wins when two probes
 * would accept the same bytes.
 */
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

const TDecoderFormat* ProbeFormat(const TSourceFile& file, TDecoderFamily family)
{
    for (const TDecoderFormat* format : Formats)
        if (format->Family == family && format->Probe(file))
            return format;
    return nullptr;
}

std::unique_ptr<TDecoder> OpenDecoder(const std::string& path, TDecoderFamily family)
{
    auto file = TSourceFile::Open(path);
    if (!file)
        return nullptr;
    const TDecoderFormat* format = ProbeFormat(*file, family);
    if (!format)
        return Fail(BASS_ERROR_FILEFORM, nullptr);
    auto decoder = format->Open(std::move(file));
    // Holds every format to the interface's promise of mono or stereo at a positive rate.
    if (!decoder || decoder->Rate() <= 0 || decoder->Channels() < 1 || decoder->Channels() > 2)
        return Fail(BASS_ERROR_FILEFORM, nullptr);
    return decoder;
}

}  // namespace audiolib
