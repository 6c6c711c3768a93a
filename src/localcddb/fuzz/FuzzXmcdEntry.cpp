// Entry texts through the local CD database's parser, and what it parsed written again.
#include "localcddb/XmcdEntry.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXmcdEntry entry;
    if (ParseXmcdEntry(std::string_view(reinterpret_cast<const char*>(data), size), entry)) {
        TXmcdEntry again;
        if (!ParseXmcdEntry(FormatXmcdEntry(entry, "fuzz", true), again))
            __builtin_trap();
    }
    return 0;
}
