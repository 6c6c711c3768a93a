#pragma once
// File access of the tag classes: each operation opens the file, works and closes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An open regular file (opening never blocks on a FIFO or device), closed with the object.
class TagFile {
public:
    TagFile() = default;
    ~TagFile();
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    // Read-only, or for reading and writing (false when the file may not be written).
    bool Open(const std::string& path, bool writable = false);
    std::int64_t Size() const { return size_; }
    // Exactly n bytes at offset; false on a short read or an error.
    bool ReadAt(std::int64_t offset, void* buffer, std::size_t n) const;
    // Up to n bytes at offset, fewer at the end of the file.
    std::string ReadUpTo(std::int64_t offset, std::size_t n) const;
    // Writes over old bytes or appends (offset at most the size), then syncs. A failed
    // write puts the old bytes and the old size back.
    bool WriteRegion(std::int64_t offset, std::string_view bytes);
    bool Truncate(std::int64_t size);

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
};

// Replaces the file by head followed by its own bytes from keepFrom to its end. The
// temporary "<file>~" beside the real file (a symbolic link's target) is created
// exclusively with the file's mode and takes its place only when complete; on any failure
// the file is left as it was and no temporary stays behind.
bool RebuildFile(const std::string& path, std::string_view head, std::int64_t keepFrom);
