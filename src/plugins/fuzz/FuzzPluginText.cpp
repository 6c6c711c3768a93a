// A plug-in's text and record reads on arbitrary bytes that end where the readable memory ends:
// a text is accepted only with its terminator inside, a record only when it lies wholly inside.
#include "plugins/PluginLibrary.h"
#include "plugins/SoniqueVisPlugin_API.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    static auto* pages = static_cast<char*>(::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE,
                                                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    static const bool guarded = ::mprotect(pages + page, page, PROT_NONE) == 0;
    if (!guarded || size > page)
        return 0;
    char* start = pages + page - size;  // the bytes end at the unreadable page
    std::memcpy(start, data, size);

    std::string text;
    const void* terminator = std::memchr(start, 0, size);
    const bool accepted = ReadPluginText(start, text);
    const std::size_t length = terminator ? static_cast<const char*>(terminator) - start : 0;
    if (accepted != (terminator && length <= MaxPluginTextLength) || (accepted && text != std::string(start, length)))
        std::abort();

    VisPluginInfo info;
    if (ReadPluginRecord(start, info) != (size >= sizeof info))
        std::abort();
    return 0;
}
