/*
 * Reads a tag from the fuzz input's path and, when one is found, saves it back there.
 */
#include "tags/ID3v1.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    TID3v1 tag;
    if (tag.ReadFromFile(input.Path()) && tag.TagFound())
        tag.SaveToFile(input.Path());
    return 0;
}
