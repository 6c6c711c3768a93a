#include "tags/ID3v2.h"

#include "FuzzInput.h"

// Reads the tag, then saves an edit, which parses and keeps every frame again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    TID3v2 tag;
    if (tag.ReadFromFile(input.Path()) && tag.TagFound() && tag.TagSize() <= 4096) {
        tag.SetTitle(tag.Title() + "\xE2\x82\xAC");
        tag.SetComment("");
        tag.SaveToFile(input.Path());
    }
    return 0;
}
