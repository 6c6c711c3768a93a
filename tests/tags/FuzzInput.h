#pragma once
// A fuzz input as a file the tag readers can open by name, kept in memory.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : fd_(::memfd_create("tag", 0))
    {
        for (std::size_t done = 0; fd_ >= 0 && done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    }
    ~FuzzInput() { ::close(fd_); }
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// Reads the input with a reader, then lets check look at what it read.
template <typename Reader, typename Check>
int ReadFuzzInput(const std::uint8_t* data, std::size_t size, Check check)
{
    const FuzzInput input(data, size);
    Reader reader;
    if (reader.ReadFromFile(input.Path()))
        check(reader);
    return 0;
}
