// The skin text file's line parser on arbitrary lines: colours are -1 or 24-bit, font names
// at most 20 characters.
#include "skins/SkinUnit.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    TPlaylistListBoxStyle list;
    ApplySkinTextLine(line, list);
    for (const char* key : {"NORMAL=", "CURRENT=", "NORMALBG=", "SELECTEDBG=", "MBBG=", "MBFG="}) {
        const TColor color = GetSkinTextColorValue(line, key);
        if (color < -1 || color > 0xFFFFFF)
            std::abort();
    }
    std::string font;
    GetSkinTextFontValue(line, "FONT=", font);
    if (font.size() > 20 * 4)
        std::abort();
    return 0;
}
