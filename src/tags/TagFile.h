#pragma once
// File access of the tag classes: each operation opens the file, works and closes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An open regular file (opening never blocks on a FIFO or device), closed with the object.
// Changes in place go through a journal, the file's temporary "<file>~" beside the real file
// (a symbolic link's target): a change cut short by a kill is completed by the next open of
// the file, so the file always reads as before the change or after it. A file without a name
// (a memory file) is changed directly.
class TagFile {
public:
    TagFile() = default;
    ~TagFile();
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    // Read-only, or for reading and writing (false when the file may not be written, or when
    // an earlier change could not be completed).
    bool Open(const std::string& path, bool writable = false);
    std::int64_t Size() const { return size_; }
    // Exactly n bytes at offset; false on a short read or an error.
    bool ReadAt(std::int64_t offset, void* buffer, std::size_t n) const;
    // Up to n bytes at offset, fewer at the end of the file.
    std::string ReadUpTo(std::int64_t offset, std::size_t n) const;
    // Writes over old bytes or appends (offset at most the size). All or nothing: a failed
    // write leaves the old bytes and the old size.
    bool WriteRegion(std::int64_t offset, std::string_view bytes);
    // Cuts the file to size, all or nothing.
    bool Truncate(std::int64_t size);

private:
    // Writes bytes at offset, then sets the size to newSize.
    bool Change(std::int64_t offset, std::string_view bytes, std::int64_t newSize);

    int fd_ = -1;
    std::int64_t size_ = 0;
    std::string path_;  // the real name; empty for a file without one
};

// Replaces the file by head followed by its own bytes from keepFrom to its end. The
// temporary "<file>~" beside the real file is created exclusively with the file's mode and
// takes the file's place only when complete; on any failure the file is left as it was and
// no temporary stays behind. Every write first removes a stale temporary that a write cut
// short left (a link itself, never its target).
bool RebuildFile(const std::string& path, std::string_view head, std::int64_t keepFrom);
