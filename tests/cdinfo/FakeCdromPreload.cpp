// A CD drive for the built program, preloaded (LD_PRELOAD) in tests: "/dev" is listed from the
// folder that QUORVEL_FAKE_DEV names, and its "sr0" is a drive holding a two-track disc
// (identifier 0c016602) that answers as FakeDrive.h's drives do. Every other file, folder and
// device call goes to the C library.
#include "FakeDrive.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <mutex>
#include <scsi/scsi.h>
#include <scsi/sg.h>
#include <set>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr const char* FakeDevice = "/dev/sr0";

// The C library's own calls.
using TOpen = int(const char*, int, ...);
using TOpenAt = int(int, const char*, int, ...);
using TIoctl = int(int, unsigned long, ...);
using TClose = int(int);
template <class Function>
Function* Next(const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

std::mutex mutex;

// The descriptors opened on the fake device; made at the first call, which may come before the
// library's own start-up.
std::set<int>& Drives()
{
    static std::set<int> drives;
    return drives;
}

bool IsDrive(int fd)
{
    std::lock_guard lock(mutex);
    return Drives().count(fd) != 0;
}

TFakeDrive& Drive()
{
    static std::vector<std::vector<std::uint8_t>> commands;
    static TFakeDrive drive({"FAKE    CDROM", TwoTrackDisc()}, commands);
    return drive;
}

// A descriptor standing for the drive: one on /dev/null, so that it is a real one to close.
int OpenDrive()
{
    static TOpen* const next = Next<TOpen>("open");
    const int fd = next("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::lock_guard lock(mutex);
        Drives().insert(fd);
    }
    return fd;
}

int DriveIoctl(unsigned long request, void* argument)
{
    std::lock_guard lock(mutex);
    int error = 0;
    switch (request) {
    case CDROM_GET_CAPABILITY: return CDC_PLAY_AUDIO;
    case SG_IO: {
        auto& io = *static_cast<sg_io_hdr_t*>(argument);
        error = Drive().ExecuteScsi({{io.cmdp, io.cmd_len}, {static_cast<std::uint8_t*>(io.dxferp), io.dxfer_len}, io.timeout});
        io.info = error ? SG_INFO_CHECK : SG_INFO_OK;
        return 0;
    }
    case CDROMREADTOCHDR: {
        auto& header = *static_cast<cdrom_tochdr*>(argument);
        error = Drive().ReadTocHeader(header.cdth_trk0, header.cdth_trk1);
        break;
    }
    case CDROMREADTOCENTRY: {
        auto& entry = *static_cast<cdrom_tocentry*>(argument);
        TTocEntryAnswer answer;
        error = Drive().ReadTocEntry(entry.cdte_track, answer);
        entry.cdte_adr = answer.Adr & 0xF;
        entry.cdte_ctrl = answer.Control & 0xF;
        entry.cdte_addr.msf = {answer.Minute, answer.Second, answer.Frame};
        break;
    }
    case SCSI_IOCTL_GET_IDLUN: std::memset(argument, 0, 2 * sizeof(int)); break;
    default: error = ENOTTY;
    }
    if (error) {
        errno = error;
        return -1;
    }
    return 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list list;
    va_start(list, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(list, mode_t) : 0;
    va_end(list);
    static TOpen* const next = Next<TOpen>("open");
    if (std::strcmp(path, FakeDevice) == 0)
        return OpenDrive();
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int __open_2(const char* path, int flags)
{
    return open(path, flags);
}

int __open64_2(const char* path, int flags) __attribute__((alias("__open_2")));

// The listing of "/dev" (the standard library opens a folder to list with openat).
int openat(int dirfd, const char* path, int flags, ...)
{
    va_list list;
    va_start(list, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(list, mode_t) : 0;
    va_end(list);
    static TOpenAt* const next = Next<TOpenAt>("openat");
    const char* folder = std::getenv("QUORVEL_FAKE_DEV");
    if (folder && (flags & O_DIRECTORY) && std::strcmp(path, "/dev") == 0)
        path = folder;
    else if (std::strcmp(path, FakeDevice) == 0)
        return OpenDrive();
    return next(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));

int ioctl(int fd, unsigned long request, ...) noexcept
{
    static TIoctl* const next = Next<TIoctl>("ioctl");
    va_list list;
    va_start(list, request);
    void* argument = va_arg(list, void*);
    va_end(list);
    if (IsDrive(fd))
        return DriveIoctl(request, argument);
    return next(fd, request, argument);
}

int close(int fd)
{
    static TClose* const next = Next<TClose>("close");
    {
        std::lock_guard lock(mutex);
        Drives().erase(fd);
    }
    return next(fd);
}

} // extern "C"
