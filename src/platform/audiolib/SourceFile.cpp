/*
 * Gives decoders a regular file they can read at any offset, with its first bytes kept in memory
 * for recognising the format, and folds wide sample layouts down to stereo. The TSourceFile owns
 * the descriptor and closes it when destroyed.
 */
#include "platform/audiolib/Decoder.h"

#include "platform/audiolib/Error.h"
#include "platform/audiolib/bass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace audiolib {

std::unique_ptr<TSourceFile> TSourceFile::Open(const std::string& path)
{
    // O_NONBLOCK so that opening a FIFO returns at once; a regular file ignores it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(BASS_ERROR_FILEOPEN, nullptr);
    struct stat st {};
    // Directories, FIFOs and devices are refused; the descriptor is closed by hand because no
    // object owns it yet.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(BASS_ERROR_FILEOPEN, nullptr);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::unique_ptr<TSourceFile> file(new TSourceFile(fd, st.st_size));
    file->head_.resize(4096);
    // Shrinks to what was really read, so a 100-byte file has a 100-byte head and probes must
    // check its size.
    file->head_.resize(file->ReadAt(0, file->head_.data(), file->head_.size()));
    return file;
}

TSourceFile::TSourceFile(int fd, std::int64_t size) : fd_(fd), size_(size) {}

TSourceFile::~TSourceFile()
{
    ::close(fd_);
}

// Repeats short and interrupted reads; an end of file or an error just gives a smaller count.
// pread leaves the descriptor's own position alone.
std::size_t TSourceFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const
{
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, count - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

int FoldToStereo(std::int16_t* samples, std::size_t frames, int channels)
{
    if (channels <= 2)
        return channels;
    // Wider layouts: the first two channels carry the front pair; the rest are mixed in at half.
    for (std::size_t f = 0; f < frames; ++f) {
        // Folding in place works because frame f is written at f * 2, never beyond its source at f
        // * channels. Samples 1000, 2000, 400, 300 give 1350 and 2350.
        const std::int16_t* in = samples + f * channels;
        int left = in[0], right = in[1];
        for (int c = 2; c < channels; ++c) {
            left += in[c] / 2;
            right += in[c] / 2;
        }
        samples[f * 2] = static_cast<std::int16_t>(std::clamp(left, -32768, 32767));
        samples[f * 2 + 1] = static_cast<std::int16_t>(std::clamp(right, -32768, 32767));
    }
    return 2;
}

}  // namespace audiolib
