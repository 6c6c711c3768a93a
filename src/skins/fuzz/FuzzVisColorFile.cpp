// The "viscolor.txt" reader on arbitrary text: every line parses or is refused without
// touching memory it does not own, whatever the number of lines.
#include "platform/TextFile.h"
#include "skins/WinAmpSkin.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLines(text);
    for (const std::string& line : lines)
        ParseRGBLine(line);
    ApplyVisColorLines(lines);
    return 0;
}
