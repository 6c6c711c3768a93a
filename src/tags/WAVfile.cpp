/*
 * Reads the facts of a RIFF WAVE header by walking the chunks from offset 12 until the data chunk,
 * the end of the RIFF area or the chunk limit. ReadFromFile clears the object first, so a failed
 * or invalid read leaves zeros and headerFound_ false. Duration then works from the stored numbers
 * without touching the file again.
 */
#include "tags/WAVfile.h"

#include "tags/TagFile.h"
#include "tags/TagText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int64_t kMinimumHeader = 40;
// Bounds the walk through a file made of very many tiny chunks.
constexpr int kChunkLimit = 4096;

std::uint32_t Le32(const unsigned char* b)
{
    // The top byte is cast before the shift, as an int shifted by 24 could run into its sign bit.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t Le16(const unsigned char* b)
{
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

}  // namespace

TWAVfile::TWAVfile()
{
    ResetData();
}

void TWAVfile::ResetData()
{
    headerFound_ = false;
    formatTag_ = 0;
    channels_ = 0;
    sampleRate_ = bytesPerSecond_ = 0;
    blockAlign_ = 0;
    bitsPerSample_ = 0;
    sampleCount_ = headerSize_ = fileSize_ = 0;
}

bool TWAVfile::ReadFromFile(const std::string& FileName)
{
    ResetData();
    TagFile file;
    unsigned char riff[12];
    if (!file.Open(FileName) || file.Size() < kMinimumHeader || !file.ReadAt(0, riff, sizeof riff))
        return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return true;
    // Writers that cannot seek back leave the RIFF size 0 (or 0xFFFFFFFF): the file's end bounds it.
    const std::uint32_t riffSize = Le32(riff + 4);
    // The sum is made in 64 bits, so a size of 0xFFFFFFFF does not wrap to 7.
    const std::int64_t size = riffSize == 0 ? file.Size() : std::min<std::int64_t>(riffSize + std::int64_t(8), file.Size());

    // Walks the chunks, word-aligned, up to the data chunk.
    bool formatFound = false;
    std::int64_t pos = 12;
    for (int n = 0; n < kChunkLimit && pos + 8 <= size; ++n) {
        unsigned char chunk[8];
        if (!file.ReadAt(pos, chunk, sizeof chunk))
            break;
        const std::int64_t length = Le32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // With a 16-byte format chunk directly before it, data starts at 12 + 8 + 16 = 36 and
            // the header size is 44.
            headerSize_ = pos + 8;
            break;
        }
        unsigned char body[16];
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && file.ReadAt(pos + 8, body, 16)) {
            formatFound = true;
            formatTag_ = Le16(body);
            channels_ = static_cast<std::uint8_t>(body[2]);
            sampleRate_ = Le32(body + 4);
            bytesPerSecond_ = Le32(body + 8);
            blockAlign_ = Le16(body + 12);
            bitsPerSample_ = static_cast<std::uint8_t>(body[14]);
        } else if (std::memcmp(chunk, "fact", 4) == 0 && length >= 4 && file.ReadAt(pos + 8, body, 4)) {
            sampleCount_ = Le32(body);
        }
        // Chunks start at even offsets: a length of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
    }
    if (!formatFound || (channels_ != 1 && channels_ != 2)) {
        ResetData();
        return true;
    }
    headerFound_ = true;
    fileSize_ = size;
    // Without a data chunk the header ends where the walk stopped. The cap at the file size keeps
    // Duration from going negative.
    if (headerSize_ == 0 || headerSize_ > fileSize_)
        headerSize_ = std::min(pos, fileSize_);
    return true;
}

std::string TWAVfile::FormatName() const
{
    switch (formatTag_) {
    case 1: return "Windows PCM";
    case 2: return "Microsoft ADPCM";
    case 6: return "A-LAW";
    case 7: return "MU-LAW";
    case 17: return "DVI/IMA ADPCM";
    case 85: return "MPEG Layer III";
    default: return "";
    }
}

std::string TWAVfile::ChannelModeText() const
{
    return ChannelModeName(channels_);
}

double TWAVfile::Duration() const
{
    if (!headerFound_)
        return 0.0;
    // A sample count wins over the byte rate: 88200 samples at 44100 Hz are 2 seconds. Otherwise
    // the bytes after the header count, so 176400 of them at 176400 bytes per second are 1 second.
    if (sampleCount_ > 0 && sampleRate_ > 0)
        return static_cast<double>(sampleCount_) / sampleRate_;
    if (sampleCount_ == 0 && bytesPerSecond_ > 0)
        return static_cast<double>(fileSize_ - headerSize_) / bytesPerSecond_;
    return 0.0;
}
