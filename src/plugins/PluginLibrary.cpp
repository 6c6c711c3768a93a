#include "plugins/PluginLibrary.h"

#include "platform/Paths.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path Canonical(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    return error ? fs::path() : resolved;
}

// Moves Size bytes from From to To through a pipe: the kernel reports an address it cannot
// read or write as an error instead of a fault. At most one page at a time.
bool CopyThroughPipe(void* To, const void* From, std::size_t Size)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    // The raw system call: the kernel checks the source, and a sanitizer's wrapper of write()
    // does not take a read past a plug-in's string (within the page) for an overflow.
    const auto written = static_cast<ssize_t>(::syscall(SYS_write, pipeEnds[1], From, Size));
    const bool ok = written == static_cast<ssize_t>(Size) && ::read(pipeEnds[0], To, Size) == written;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return ok;
}

constexpr std::size_t PageSize = 4096;

std::size_t BytesToPageEnd(const void* Address)
{
    return PageSize - reinterpret_cast<std::uintptr_t>(Address) % PageSize;
}

// Copies piece by piece, never crossing a page within one piece.
bool CopyPieces(void* To, const void* From, std::size_t Size, bool PageOfTo)
{
    auto* to = static_cast<unsigned char*>(To);
    auto* from = static_cast<const unsigned char*>(From);
    while (Size > 0) {
        const std::size_t piece = std::min(Size, BytesToPageEnd(PageOfTo ? static_cast<const void*>(to) : from));
        if (!CopyThroughPipe(to, from, piece))
            return false;
        to += piece;
        from += piece;
        Size -= piece;
    }
    return true;
}

}  // namespace

std::string PluginFolder(const std::string& Name) { return JoinPath(ProgramFolder(), Name); }

bool IsInPluginFolder(const std::string& Path, const std::string& Folder)
{
    const fs::path folder = Canonical(Folder);
    const fs::path file = fs::path(Path);
    if (folder.empty() || !file.has_filename() || file.filename() == "." || file.filename() == "..")
        return false;
    const fs::path parent = Canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    return !parent.empty() && (parent == folder || parent.parent_path() == folder) && FileExists(Path);
}

void* OpenPluginLibrary(const std::string& Path, const std::string& Folder)
{
    if (!IsInPluginFolder(Path, Folder))
        return nullptr;
    return ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void ClosePluginLibrary(void* Handle)
{
    if (Handle)
        ::dlclose(Handle);
}

void* PluginSymbol(void* Handle, const char* Name) { return Handle ? ::dlsym(Handle, Name) : nullptr; }

bool PluginOwnsAddress(const void* Export, const void* Address)
{
    Dl_info library{}, owner{};
    return Export && Address && ::dladdr(Export, &library) != 0 && ::dladdr(Address, &owner) != 0 &&
           library.dli_fbase == owner.dli_fbase;
}

bool ReadPluginMemory(const void* Address, void* Out, std::size_t Size)
{
    return Address && CopyPieces(Out, Address, Size, false);
}

bool WritePluginMemory(void* Address, const void* In, std::size_t Size)
{
    return Address && CopyPieces(Address, In, Size, true);
}

bool ReadPluginText(const char* Address, std::string& Text)
{
    if (!Address)
        return false;
    std::string text;
    char chunk[256];
    while (text.size() <= MaxPluginTextLength) {
        const std::size_t size = std::min(sizeof chunk, BytesToPageEnd(Address));
        if (!ReadPluginMemory(Address, chunk, size))
            return false;
        if (const void* end = std::memchr(chunk, 0, size)) {
            text.append(chunk, static_cast<const char*>(end) - chunk);
            if (text.size() > MaxPluginTextLength)
                return false;
            Text = std::move(text);
            return true;
        }
        text.append(chunk, size);
        Address += size;
    }
    return false;
}
