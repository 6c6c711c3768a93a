/*
 * Reads text files into lines and writes files back so that a reader finds either the old content
 * or the new. Reading goes from ReadFileBytes through a decoder to SplitLines; the decoder is the
 * one difference between text meant for display and the player's own files. Writing ends in
 * WriteFileAtomically, which fills a temporary beside the target and renames it into place. Errors
 * travel through errno, so the order of calls on the failure paths matters.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF is one ending; without this step it would produce an extra empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last ending is a line of its own, but an ending at the very end adds none:
    // "a\nb" gives two lines, "a\n" gives one.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int follow;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // The lead bytes start at 0xC2 because 0xC0 and 0xC1 could only encode values below
            // 0x80, so two-byte forms need no overlong check later.
            follow = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte without a lead, by 0xC0 and 0xC1, and by 0xF5 and
            // above.
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (i + follow >= bytes.size())
            return false;
        for (int k = 1; k <= follow; ++k) {
            const auto f = static_cast<unsigned char>(bytes[i + k]);
            if ((f & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
            // 0x20AC.
            cp = (cp << 6) | (f & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((follow == 2 && cp < 0x800) || (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned codes, which map to U+FFFD.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// The inverse of the decoding in IsValidUtf8: 0x20AC becomes E2 82 AC. The value is not checked,
// so the caller must pass a code point up to 0x10FFFF that is no surrogate.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Only these 32 codes need the table. The others equal their Unicode code points: 0xE9 is
        // U+00E9 and is written as C3 A9.
        if (c >= 0x80 && c <= 0x9F)
            AppendUtf8(out, kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : 0xFFFD);
        else
            AppendUtf8(out, c);
    }
    return out;
}

namespace {

std::string WithoutByteOrderMark(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return std::string(bytes);
}

} // namespace

std::string DecodeTextBytes(std::string_view bytes)
{
    // The text is judged as a whole: a single invalid byte makes all of it Windows-1252, including
    // sequences that would be valid UTF-8 by themselves.
    return IsValidUtf8(bytes) ? WithoutByteOrderMark(bytes) : Windows1252ToUtf8(bytes);
}

TextReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::uint64_t maxBytes)
{
    // O_NONBLOCK so that a FIFO never blocks the open; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A path that runs through something that is not a folder counts as missing too, not as
    // unreadable.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? TextReadResult::Missing : TextReadResult::Unreadable;
    struct stat st {};
    // Checks the open descriptor rather than the path, so the file tested is the file read even if
    // the name changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TextReadResult::Unreadable;
    }
    // The earlier returns leave the caller's bytes untouched; from here on the old content is
    // gone.
    bytes.clear();
    char buffer[65536];
    // The first round tests the reported size, so a file too large is refused before any read.
    // Later rounds test what has arrived, and the end is a read of 0 bytes, not the reported size.
    for (std::uint64_t total = static_cast<std::uint64_t>(st.st_size);;) {
        if (total > maxBytes) {  // also a file that grows while it is read
            ::close(fd);
            bytes.clear();
            return TextReadResult::TooLarge;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            // What was read so far stays in bytes, so the content counts only when the result is
            // Ok.
            return TextReadResult::Unreadable;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        total = bytes.size();
    }
    ::close(fd);
    return TextReadResult::Ok;
}

namespace {

TextReadResult ReadLines(const std::string& path, std::vector<std::string>& lines, std::uint64_t maxBytes,
                         std::string (*decode)(std::string_view))
{
    std::string bytes;
    const TextReadResult result = ReadFileBytes(path, bytes, maxBytes);
    // On any other result the caller's lines keep their old content.
    if (result == TextReadResult::Ok)
        lines = SplitLines(decode(bytes));
    return result;
}

} // namespace

TextReadResult ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::uint64_t maxBytes)
{
    return ReadLines(path, lines, maxBytes, DecodeTextBytes);
}

TextReadResult ReadOwnTextLines(const std::string& path, std::vector<std::string>& lines, std::uint64_t maxBytes)
{
    return ReadLines(path, lines, maxBytes, WithoutByteOrderMark);
}

namespace {

// Takes the reason from errno, so it must run before any call that may change it. It returns false
// so that callers can return its result directly.
bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

std::string ExtractFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Gives a name that can be opened as a folder: "song" gives ".", "/song" gives "/", "/a/song"
    // gives "/a".
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take fewer bytes than offered; the rest goes into the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string TemporaryFileName(const std::string& path) { return path + ".tmp"; }

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Syncing a file does not cover its name; the folder's own sync makes a rename last through a
    // power loss.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool SyncFolderOf(const std::string& path) { return SyncFolder(ExtractFolder(path)); }

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error)
{
    // Through a symbolic link the link's target is replaced, so the link stays.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        // A link whose target does not exist fails here, and nothing is written.
        if (!::realpath(path.c_str(), resolved))
            return Fail(error, path);
        target = resolved;
    }
    // From here st describes the target, not the link; its mode is reused below.
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // The rename needs only the folder to be writable: a file its user may not write (made
    // read-only to keep it) is refused as opening it for writing would be.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(error, target);
    mode_t mode;
    if (exists) {
        // The rename puts a new file in place of the old one, so the permissions have to be
        // carried over by hand.
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // One fixed temporary per target: a write killed halfway leaves only it, and the next
    // write removes it (a link in its place is removed, never followed).
    const std::string temp = TemporaryFileName(target);
    ::unlink(temp.c_str());
    // O_EXCL refuses anything that has appeared under the name since the unlink. The mode stays
    // 0600 until the content is written, and fchmod then sets the final one regardless of the
    // mask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail(error, target);
    // Content and mode must reach the disk before the rename; otherwise a crash could leave the
    // name on an incomplete file.
    const bool written = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // The close may overwrite errno, so the reason for a failed write is kept for the message.
    const int savedErrno = errno;
    // The close always runs; the rename runs only when both the write and the close succeeded.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (!written)
            errno = savedErrno;
        // Reported before the unlink, which may change errno.
        Fail(error, target);
        ::unlink(temp.c_str());
        return false;
    }
    // The new content already stands under the name, so a failed folder sync does not make the
    // call fail.
    SyncFolderOf(target);
    return true;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* error)
{
    std::string text;
    // The last line gets an ending too, so SplitLines gives back the same lines, provided none
    // contains CR or LF. No lines make an empty file.
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return WriteFileAtomically(path, text, error);
}

std::string UnreadableFileKeptError(const std::string& path)
{
    return path + ": it could not be read when the player started, so it is kept as it is";
}

bool BackUpDamagedFile(const std::string& path, std::string& keptError)
{
    std::string bytes, error = path + ": it cannot be read";
    // The preset error covers a failed read; a failed write replaces it with its own reason. An
    // earlier ".bak" is overwritten.
    if (ReadFileBytes(path, bytes) == TextReadResult::Ok && WriteFileAtomically(path + ".bak", bytes, &error))
        return true;
    keptError = path + ": it was damaged and could not be copied (" + error + "), so it is kept as it is";
    return false;
}
