// The skin bitmap loader on arbitrary bytes: a file it accepts gives a picture within the
// largest side; any other is refused with the loader's exception.
#include "platform/ui/Graphics.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The one file every input is written to; removed at exit.
struct TScratchFile {
    std::string Path;
    TScratchFile()
    {
        char name[] = "/tmp/fuzz_skin_bitmap_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0)
            ::close(fd);
        Path = name;
    }
    ~TScratchFile() { std::filesystem::remove(Path); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TScratchFile file;
    std::ofstream(file.Path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(file.Path);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    if (bitmap.Width() < 1 || bitmap.Width() > MaxBitmapSide || bitmap.Height() < 1 || bitmap.Height() > MaxBitmapSide)
        std::abort();
    return 0;
}
