#pragma once
// One decoder per format behind one interface, chosen by the file's content from a table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiolib {

// A regular file opened for decoding. FIFOs, devices and folders are refused, so a playlist
// entry naming one never blocks.
class TSourceFile {
public:
    // Returns null and sets the library error code (file open) when the path is not a readable
    // regular file.
    static std::unique_ptr<TSourceFile> Open(const std::string& path);
    ~TSourceFile();
    TSourceFile(const TSourceFile&) = delete;
    TSourceFile& operator=(const TSourceFile&) = delete;

    int Fd() const { return fd_; }
    std::int64_t Size() const { return size_; }
    // The first bytes of the file (up to 4096), for the probes.
    const std::vector<unsigned char>& Head() const { return head_; }
    // Reads up to count bytes at offset; returns the bytes read.
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;

private:
    TSourceFile(int fd, std::int64_t size);
    int fd_;
    std::int64_t size_;
    std::vector<unsigned char> head_;
};

class TDecoder {
public:
    virtual ~TDecoder() = default;
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }  // 1 or 2
    std::int64_t Length() const { return length_; }  // frames
    // Reads up to count frames of interleaved 16-bit samples; fewer at the end, or while
    // Stalled.
    virtual std::size_t Read(std::int16_t* frames, std::size_t count) = 0;
    // The last Read came short because data are still on their way, not at the end.
    virtual bool Stalled() const { return false; }
    virtual bool Seek(std::int64_t frame) = 0;

protected:
    int rate_ = 0;
    int channels_ = 0;
    std::int64_t length_ = 0;
};

// Which library call may open a format.
enum class TDecoderFamily { dfStream, dfWindowsMedia, dfModule };

struct TDecoderFormat {
    const char* Name;
    TDecoderFamily Family;
    bool (*Probe)(const TSourceFile& file);
    // Takes the file; null when it cannot be decoded after all.
    std::unique_ptr<TDecoder> (*Open)(std::unique_ptr<TSourceFile> file);
};

// The first format of the family whose probe accepts the file's content, or null.
const TDecoderFormat* ProbeFormat(const TSourceFile& file, TDecoderFamily family);
// The decoder of the first format of the family whose probe accepts the file's content. Sets
// the library error code (file open, file format) and returns null on failure.
std::unique_ptr<TDecoder> OpenDecoder(const std::string& path, TDecoderFamily family);

// Folds interleaved frames of `channels` channels into stereo (or keeps mono) in place;
// returns the channel count kept.
int FoldToStereo(std::int16_t* samples, std::size_t frames, int channels);

}  // namespace audiolib
