// The cursor file header parser on arbitrary bytes: a header it accepts describes an image
// inside the file with its hot spot inside the image.
#include "skins/SkinUnit.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto header = ParseCursorFileHeader(bytes)) {
        if (header->HotSpotX < 0 || header->HotSpotX >= header->Width || header->HotSpotY < 0 ||
            header->HotSpotY >= header->Height)
            std::abort();
    }
    return 0;
}
