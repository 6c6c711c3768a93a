#include "tags/TagFile.h"

#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>

namespace {

// Written says how many bytes were written, also when not all of them could be.
bool WriteAllAt(int fd, const char* data, std::size_t n, std::int64_t offset, std::size_t* written = nullptr)
{
    std::size_t total = 0;
    while (total < n) {
        const ssize_t done = ::pwrite(fd, data + total, n - total, offset + static_cast<std::int64_t>(total));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        total += static_cast<std::size_t>(done);
    }
    if (written)
        *written = total;
    return total == n;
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

std::string RealPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string real = resolved;
    std::free(resolved);
    return real;
}

// One change in place: the new bytes at Offset and the size after them, with the old bytes
// they replace, so that the change can be completed or taken back.
struct Journal {
    std::int64_t Offset = 0;
    std::int64_t NewSize = 0;
    std::int64_t OldSize = 0;
    std::string NewBytes;
    std::string OldBytes;
};

constexpr char kJournalMagic[] = "QTJ1";
constexpr std::size_t kJournalHeader = 4 + 5 * 8;
constexpr std::size_t kJournalLimit = 1 << 20;  // bytes of each side; tags are far smaller

// The one temporary of a file: the journal of a change in place, or the new file of a rebuild.
std::string TemporaryOf(const std::string& real)
{
    return real + "~";
}

// Creates the temporary exclusively, after removing one left by a write that was cut short (a
// link itself, never its target). Such a one never holds the only whole copy: a journal is
// settled by the open before any write, and a rebuild's file replaces the file only when whole.
int CreateTemporary(const std::string& temporary)
{
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return -1;
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::uint64_t Checksum(std::string_view bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    return hash;
}

void PutLe64(std::string& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint64_t Le64At(std::string_view bytes, std::size_t at)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::string Encode(const Journal& j)
{
    std::string out(kJournalMagic, 4);
    for (const std::uint64_t v : {static_cast<std::uint64_t>(j.Offset), static_cast<std::uint64_t>(j.NewSize),
                                  static_cast<std::uint64_t>(j.OldSize), std::uint64_t(j.NewBytes.size()),
                                  std::uint64_t(j.OldBytes.size())})
        PutLe64(out, v);
    out += j.NewBytes;
    out += j.OldBytes;
    PutLe64(out, Checksum(out));
    return out;
}

// False for a journal that was never written whole.
bool Decode(std::string_view bytes, Journal& j)
{
    if (bytes.size() < kJournalHeader + 8 || bytes.substr(0, 4) != std::string_view(kJournalMagic, 4) ||
        Le64At(bytes, bytes.size() - 8) != Checksum(bytes.substr(0, bytes.size() - 8)))
        return false;
    const std::uint64_t newLength = Le64At(bytes, 28), oldLength = Le64At(bytes, 36);
    if (newLength > kJournalLimit || oldLength > kJournalLimit ||
        kJournalHeader + newLength + oldLength + 8 != bytes.size())
        return false;
    j.Offset = static_cast<std::int64_t>(Le64At(bytes, 4));
    j.NewSize = static_cast<std::int64_t>(Le64At(bytes, 12));
    j.OldSize = static_cast<std::int64_t>(Le64At(bytes, 20));
    j.NewBytes = bytes.substr(kJournalHeader, newLength);
    j.OldBytes = bytes.substr(kJournalHeader + newLength, oldLength);
    return j.Offset >= 0 && j.NewSize >= 0 && j.OldSize >= 0;
}

bool ReadJournal(const std::string& journal, Journal& j)
{
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(2 * kJournalLimit + kJournalHeader + 8)) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        bytes.resize(ReadSomeAt(fd, bytes.data(), bytes.size(), 0));
    }
    ::close(fd);
    return Decode(bytes, j);
}

// Creates the journal exclusively and makes it durable; on failure none is left.
bool WriteJournal(const std::string& journal, const std::string& bytes)
{
    const int fd = CreateTemporary(journal);
    if (fd < 0)
        return false;
    bool ok = WriteAllAt(fd, bytes.data(), bytes.size(), 0) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && SyncFolderOf(journal))
        return true;
    ::unlink(journal.c_str());
    return false;
}

bool RemoveJournal(const std::string& journal)
{
    const bool removed = ::unlink(journal.c_str()) == 0 || errno == ENOENT;
    SyncFolderOf(journal);
    return removed;
}

// Writes bytes at offset, sets the size and syncs.
bool Apply(int fd, std::int64_t offset, std::string_view bytes, std::int64_t size, std::size_t* written = nullptr)
{
    return WriteAllAt(fd, bytes.data(), bytes.size(), offset, written) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

// True when the file holds what it held before the change, what it holds after it, or the
// mix that a change cut short leaves; a file changed otherwise since is not the journal's.
bool BeforeOrDuringChange(int fd, const Journal& j, std::int64_t size)
{
    const std::int64_t newEnd = j.Offset + static_cast<std::int64_t>(j.NewBytes.size());
    const std::int64_t oldEnd = j.Offset + static_cast<std::int64_t>(j.OldBytes.size());
    if (size < std::min(j.OldSize, j.NewSize) || size > std::max({j.OldSize, j.NewSize, newEnd}))
        return false;
    const std::int64_t end = std::min(size, std::max(newEnd, oldEnd));
    if (end <= j.Offset)
        return true;
    std::string now(static_cast<std::size_t>(end - j.Offset), '\0');
    if (ReadSomeAt(fd, now.data(), now.size(), j.Offset) != now.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool old = i < j.OldBytes.size() && now[i] == j.OldBytes[i];
        if (!old && !(i < j.NewBytes.size() && now[i] == j.NewBytes[i]))
            return false;
    }
    return true;
}

// Completes a change that a kill cut short, or takes it back when it cannot be completed.
// Anything else in the journal's place (a journal never written whole, a rebuild's file) is
// left for the next write to remove. False when the file is left with an unfinished change.
bool CompletePendingChange(const std::string& real)
{
    const std::string journal = TemporaryOf(real);
    Journal j;
    if (!ReadJournal(journal, j))
        return true;
    const int fd = ::open(real.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool settled = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (settled && BeforeOrDuringChange(fd, j, st.st_size))
        settled = Apply(fd, j.Offset, j.NewBytes, j.NewSize) || Apply(fd, j.Offset, j.OldBytes, j.OldSize);
    ::close(fd);
    return settled && RemoveJournal(journal);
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
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The journal stands beside the file's real name; a file without one (a memory file, an
    // unlinked one) has none, and no later open could find it.
    const std::string real = ok ? RealPath(path) : std::string();
    struct stat named {};
    if (!real.empty() && ::stat(real.c_str(), &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino) {
        path_ = real;
        ok = (CompletePendingChange(real) || !writable) && ::fstat(fd, &st) == 0;
    }
    if (!ok) {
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
    return Change(offset, bytes, std::max<std::int64_t>(size_, offset + static_cast<std::int64_t>(bytes.size())));
}

bool TagFile::Truncate(std::int64_t size)
{
    return size <= size_ && Change(size, std::string_view(), size);
}

bool TagFile::Change(std::int64_t offset, std::string_view bytes, std::int64_t newSize)
{
    if (fd_ < 0 || offset < 0 || offset > size_ || newSize < 0 || bytes.size() > kJournalLimit)
        return false;
    const std::int64_t oldEnd = newSize < size_ ? size_ : std::min(size_, offset + static_cast<std::int64_t>(bytes.size()));
    Journal j {offset, newSize, size_, std::string(bytes), ReadUpTo(offset, static_cast<std::size_t>(oldEnd - offset))};
    const bool journaled = !path_.empty();
    const std::string journal = TemporaryOf(path_);
    if (j.OldBytes.size() != static_cast<std::size_t>(oldEnd - offset) || j.OldBytes.size() > kJournalLimit ||
        (journaled && !WriteJournal(journal, Encode(j))))
        return false;
    std::size_t written = 0;
    const bool changed = Apply(fd_, offset, bytes, newSize, &written);
    // Only the bytes written are put back. When that fails too, the journal stays for the next
    // open to settle.
    const std::string_view touched = std::string_view(j.OldBytes).substr(0, std::min(written, j.OldBytes.size()));
    if ((changed || Apply(fd_, offset, touched, size_)) && journaled)
        RemoveJournal(journal);
    if (changed)
        size_ = newSize;
    return changed;
}

bool RebuildFile(const std::string& path, std::string_view head, std::int64_t keepFrom)
{
    const std::string real = RealPath(path);
    TagFile source;
    struct stat st {};
    if (real.empty() || !source.Open(real, true) || ::stat(real.c_str(), &st) != 0)
        return false;

    const std::string temporary = TemporaryOf(real);
    const int fd = CreateTemporary(temporary);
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
