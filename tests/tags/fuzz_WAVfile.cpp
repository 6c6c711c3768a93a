/*
 * Passes the fuzz bytes to ReadFuzzInput with a callback that asks for Duration.
 */
#include "tags/WAVfile.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return ReadFuzzInput<TWAVfile>(data, size, [](const TWAVfile& wav) { return wav.Duration(); });
}
