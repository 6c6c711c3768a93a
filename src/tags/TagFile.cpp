#include "tags/TagFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>

namespace {

bool WriteAllAt(int fd, const char* data, std::size_t n, std::int64_t offset)
{
    while (n > 0) {
        const ssize_t done = ::pwrite(fd, data, n, offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        n -= static_cast<std::size_t>(done);
        offset += done;
    }
    return true;
}

std::size_t ReadSomeAt(int fd, char* data, std::size_t n, std::int64_t offset)
{
    std::size_t total = 0;
    while (total < n) {
        const ssize_t got = ::pread(fd, data + total, n - total, offset + static_cast<std::int64_t>(total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

bool SyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

TagFile::~TagFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TagFile::Open(const std::string& path, bool writable)
{
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = st.st_size;
    return true;
}

bool TagFile::ReadAt(std::int64_t offset, void* buffer, std::size_t n) const
{
    return offset >= 0 && ReadSomeAt(fd_, static_cast<char*>(buffer), n, offset) == n;
}

std::string TagFile::ReadUpTo(std::int64_t offset, std::size_t n) const
{
    if (offset < 0 || offset >= size_)
        return {};
    std::string bytes(std::min<std::int64_t>(static_cast<std::int64_t>(n), size_ - offset), '\0');
    bytes.resize(ReadSomeAt(fd_, bytes.data(), bytes.size(), offset));
    return bytes;
}

bool TagFile::WriteRegion(std::int64_t offset, std::string_view bytes)
{
    if (offset < 0 || offset > size_)
        return false;
    const std::string old = ReadUpTo(offset, bytes.size());
    if (WriteAllAt(fd_, bytes.data(), bytes.size(), offset) && ::fsync(fd_) == 0) {
        size_ = std::max<std::int64_t>(size_, offset + static_cast<std::int64_t>(bytes.size()));
        return true;
    }
    WriteAllAt(fd_, old.data(), old.size(), offset);
    if (::ftruncate(fd_, size_) == 0)
        ::fsync(fd_);
    return false;
}

bool TagFile::Truncate(std::int64_t size)
{
    if (::ftruncate(fd_, size) != 0 || ::fsync(fd_) != 0)
        return false;
    size_ = size;
    return true;
}

bool RebuildFile(const std::string& path, std::string_view head, std::int64_t keepFrom)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return false;
    const std::string real = resolved;
    std::free(resolved);

    TagFile source;
    struct stat st {};
    if (!source.Open(real, true) || ::stat(real.c_str(), &st) != 0)
        return false;

    const std::string temporary = real + "~";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The owner may stay only for a privileged caller; the mode is set after it.
    [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
    bool ok = ::fchmod(fd, st.st_mode & 07777) == 0 && WriteAllAt(fd, head.data(), head.size(), 0);

    constexpr std::size_t kChunk = 1 << 20;
    std::int64_t from = std::max<std::int64_t>(keepFrom, 0);
    std::int64_t to = static_cast<std::int64_t>(head.size());
    while (ok) {
        const std::string chunk = source.ReadUpTo(from, kChunk);
        if (chunk.empty())
            break;
        ok = WriteAllAt(fd, chunk.data(), chunk.size(), to);
        from += static_cast<std::int64_t>(chunk.size());
        to += static_cast<std::int64_t>(chunk.size());
    }
    // A short read before the end is a failure, not a shorter file.
    ok = ok && from >= source.Size() && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), real.c_str()) == 0) {
        SyncFolderOf(real);
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}
