// Arbitrary bytes as an audio file: every family's probe, then the chosen decoder opens it,
// reads a bounded number of frames and seeks.
#include "platform/audiolib/Decoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace audiolib;
    int fd = memfd_create("fuzz-audio", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    for (TDecoderFamily family : {TDecoderFamily::dfStream, TDecoderFamily::dfWindowsMedia, TDecoderFamily::dfModule}) {
        auto decoder = OpenDecoder(path, family);
        if (!decoder)
            continue;
        std::int16_t frames[4096 * 2];
        for (int i = 0; i < 4 && decoder->Read(frames, 4096) > 0; ++i) {
        }
        decoder->Seek(decoder->Length() / 2);
        decoder->Read(frames, 4096);
    }
    ::close(fd);
    return 0;
}
