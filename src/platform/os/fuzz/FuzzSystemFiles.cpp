// The parsers of the system's description files on arbitrary text: every name and value comes
// from the text and is no longer than it.
#include "platform/os/SystemFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const TSystemFields& fields : {ParseColonFields(text), ParseOsReleaseFields(text)})
        for (const auto& [name, value] : fields)
            if (name.empty() || name.size() > size || value.size() > size)
                std::abort();
    return 0;
}
