/*
 * Passes the fuzz bytes to ReadFuzzInput with a callback that asks for ChannelModeText.
 */
#include "tags/WMAfile.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return ReadFuzzInput<TWMAfile>(data, size, [](const TWMAfile& wma) { return wma.ChannelModeText(); });
}
