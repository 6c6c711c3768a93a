/*
 * Opens plug-in libraries from permitted folders, moves data across the plug-in boundary and
 * carries work from other threads to the GUI thread. Opening checks the name and folder, creates
 * the GUI queue, loads the library and registers its code; closing undoes the last two in reverse.
 * Reads and writes of plug-in memory go through a short-lived pipe, so a bad address comes back as
 * a failed system call. The queue is the one piece of shared state, published through an atomic
 * pointer and kept until the program ends.
 */
#include "plugins/PluginLibrary.h"

#include "platform/FaultGuard.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An unresolvable path comes back empty, which the caller counts as no match.
fs::path Canonical(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    return error ? fs::path() : resolved;
}

// Moves bytes through a pipe: the kernel reports an address it cannot read or write as an
// error instead of a fault. A piece never crosses a page, so it moves whole or not at all.
class TProbePipe {
public:
    TProbePipe() { ok_ = ::pipe2(ends_, O_CLOEXEC) == 0; }
    ~TProbePipe()
    {
        if (ok_) {
            ::close(ends_[0]);
            ::close(ends_[1]);
        }
    }
    bool Move(void* To, const void* From, std::size_t Size)
    {
        const auto size = static_cast<ssize_t>(Size);
        // The write must come first and succeed: reading the empty pipe would block, since this
        // object holds the write end open too. After a failed read the bytes can stay in the pipe,
        // so a caller must stop using it at the first false, as both users here do.
        return ok_ && ::write(ends_[1], From, Size) == size && ::read(ends_[0], To, Size) == size;
    }

private:
    int ends_[2] = {-1, -1};
    bool ok_ = false;
};

constexpr std::size_t PageSize = 4096;

// The result is 1 to 4096, never 0, so a copy loop always advances: an address ending in 0xFF0
// gives 16, an aligned one 4096.
std::size_t BytesToPageEnd(const void* Address)
{
    return PageSize - reinterpret_cast<std::uintptr_t>(Address) % PageSize;
}

// Copies piece by piece, a piece ending at the next page of the plug-in's side.
bool CopyPieces(void* To, const void* From, std::size_t Size, bool PluginIsTo)
{
    TProbePipe pipe;
    auto* to = static_cast<unsigned char*>(To);
    auto* from = static_cast<const unsigned char*>(From);
    while (Size > 0) {
        // Only the plug-in's side sets the cut. 5000 bytes from page offset 4000 move as 96, 4096
        // and 808. A failure in a later piece leaves the earlier ones copied.
        const std::size_t piece = std::min(Size, BytesToPageEnd(PluginIsTo ? static_cast<const void*>(to) : from));
        if (!pipe.Move(to, from, piece))
            return false;
        to += piece;
        from += piece;
        Size -= piece;
    }
    return true;
}

// Work other threads hand to the GUI thread: a queue under a lock, and an event descriptor the
// GUI thread's event loop watches. Created on the GUI thread, kept for the run.
class TGUIThreadQueue {
public:
    TGUIThreadQueue() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), notifier_(wake_, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { RunPosted(); });
    }
    void Post(std::function<void()> Work)
    {
        {
            // The work is queued before the wake-up is written, so the woken thread finds it. The
            // lock ends first, so that thread need not wait for it.
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(Work));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    }

private:
    void RunPosted()
    {
        std::uint64_t count;
        // Resets the counter before the queue is taken. Work posted after this read raises it
        // again and brings another run; in the other order that wake-up could be swallowed.
        [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            // Takes the whole batch out so that it runs without the lock, and a work item may
            // itself call Post.
            work.swap(posted_);
        }
        for (const auto& w : work)
            w();
    }

    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    // Must stay declared before notifier_, whose constructor takes this descriptor.
    int wake_;
    QSocketNotifier notifier_;
};

std::atomic<TGUIThreadQueue*> GUIThreadQueue{nullptr};

// GUI thread, once an application exists.
void CreateGUIThreadQueue()
{
    // The release store pairs with the acquire load in PostToGUIThread, so another thread that
    // sees the pointer also sees the finished queue. Without an application nothing is created,
    // and the next opening tries again.
    if (!GUIThreadQueue.load(std::memory_order_acquire) && QCoreApplication::instance())
        GUIThreadQueue.store(new TGUIThreadQueue, std::memory_order_release);
}

}  // namespace

std::vector<std::string> PluginFolders(const std::string& Name) { return ShippedFolders(Name); }

bool IsInPluginFolder(const std::string& Path, const std::vector<std::string>& Folders)
{
    const fs::path file = fs::path(Path);
    if (!file.has_filename() || file.filename() == "." || file.filename() == ".." || !FileExists(Path))
        return false;
    const fs::path parent = Canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    return !parent.empty() && std::any_of(Folders.begin(), Folders.end(), [&](const std::string& Folder) {
        const fs::path folder = Canonical(Folder);
        // For folder /p/Vis this accepts /p/Vis/a.so and /p/Vis/x/a.so, but not /p/Vis/x/y/a.so.
        return !folder.empty() && (parent == folder || parent.parent_path() == folder);
    });
}

void* OpenPluginLibrary(const std::string& Path, const std::vector<std::string>& Folders,
                        bool (*NameMatches)(const std::string& FileName))
{
    // Checked before dlopen, because loading already runs the library's initialisers.
    if (!NameMatches(ExtractFileName(Path)) || !IsInPluginFolder(Path, Folders))
        return nullptr;
    CreateGUIThreadQueue();
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
    // keeps the exports from resolving symbols of libraries loaded later.
    void* handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    RegisterPluginCode(handle);
    return handle;
}

void ClosePluginLibrary(void* Handle)
{
    if (!Handle)
        return;
    // Unregistered while the handle is still valid.
    UnregisterPluginCode(Handle);
    ::dlclose(Handle);
}

void PostToGUIThread(std::function<void()> Work)
{
    if (TGUIThreadQueue* queue = GUIThreadQueue.load(std::memory_order_acquire))
        queue->Post(std::move(Work));
}

void ReportWithdrawnPlugin(const std::string& Path) { ShowMessage(Path + " failed too often and was stopped."); }

void ReportUnresponsivePlugin(const std::string& Path) { ShowMessage(Path + " did not respond and was stopped."); }

// A null handle must not reach dlsym, which on Linux would search the program's global symbols
// instead.
void* PluginSymbol(void* Handle, const char* Name) { return Handle ? ::dlsym(Handle, Name) : nullptr; }

bool PluginOwnsAddress(const void* Export, const void* Address)
{
    Dl_info library{}, owner{};
    // Two addresses belong to the same loaded object when dladdr reports the same base for both.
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

// Byte by byte: nothing past the terminator is read.
bool ReadPluginText(const char* Address, std::string& Text)
{
    if (!Address)
        return false;
    TProbePipe pipe;
    std::string text;
    // 1024 characters followed by a terminator still pass; a 1025th character ends the loop and
    // the call fails. Text is assigned on success only.
    for (char c; text.size() <= MaxPluginTextLength; text += c, ++Address) {
        if (!pipe.Move(&c, Address, 1))
            return false;
        if (c == 0) {
            Text = std::move(text);
            return true;
        }
    }
    return false;
}
