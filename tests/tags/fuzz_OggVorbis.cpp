/*
 * Passes the fuzz bytes to ReadFuzzInput with a callback that queries IsCorrupted.
 */
#include "tags/OggVorbis.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return ReadFuzzInput<TOggVorbis>(data, size, [](const TOggVorbis& ogg) { return ogg.IsCorrupted(); });
}
