#pragma once
// The header of a RIFF WAVE file: format, channels, rates, header size, file size, duration.
#include <cstdint>
#include <string>

class TWAVfile {
public:
    TWAVfile();

    void ResetData();
    // True when the header bytes could be read, whether or not they are valid.
    bool ReadFromFile(const std::string& FileName);

    bool HeaderFound() const { return headerFound_; }
    std::uint16_t FormatTag() const { return formatTag_; }
    std::uint8_t Channels() const { return channels_; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    std::uint32_t BytesPerSecond() const { return bytesPerSecond_; }
    std::uint16_t BlockAlign() const { return blockAlign_; }
    std::uint8_t BitsPerSample() const { return bitsPerSample_; }
    std::int64_t SampleCount() const { return sampleCount_; }  // from a "fact" chunk
    std::int64_t HeaderSize() const { return headerSize_; }    // bytes before the audio data
    std::int64_t FileSize() const { return fileSize_; }        // RIFF size + 8, at most the real size

    std::string FormatName() const;
    std::string ChannelModeText() const;
    double Duration() const;  // seconds

private:
    bool headerFound_;
    std::uint16_t formatTag_;
    std::uint8_t channels_;
    std::uint32_t sampleRate_;
    std::uint32_t bytesPerSecond_;
    std::uint16_t blockAlign_;
    std::uint8_t bitsPerSample_;
    std::int64_t sampleCount_;
    std::int64_t headerSize_;
    std::int64_t fileSize_;
};
