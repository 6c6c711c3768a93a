#pragma once
// The identification and comment headers of an Ogg Vorbis file, which may start with an ID3v2 tag.
#include "tags/ID3v2.h"

#include <cstdint>
#include <string>

class TOggVorbis {
public:
    TOggVorbis();

    void ResetData();
    // True when the identification bytes could be read, whether or not they were Vorbis.
    bool ReadFromFile(const std::string& FileName);

    bool HeaderFound() const { return headerFound_; }
    std::int64_t FileSize() const { return fileSize_; }
    std::uint8_t Channels() const { return channels_; }              // 1 or 2, else 0
    std::uint16_t SampleRate() const { return sampleRate_; }         // 8000..48000 Hz, else 0
    std::uint16_t NominalBitRate() const { return nominalBitRate_; } // 16..350 kbit/s, else 0
    std::int64_t SampleCount() const { return sampleCount_; }        // from the last page
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    const std::string& Date() const { return date_; }
    const std::string& Genre() const { return genre_; }
    const std::string& Comment() const { return comment_; }
    const std::string& Vendor() const { return vendor_; }
    std::uint8_t Track() const { return track_; }
    const TID3v2& LeadingTag() const { return leadingTag_; }

    std::string ChannelModeText() const;
    double Duration() const;              // seconds
    std::uint16_t AverageBitRate() const; // kbit/s
    bool IsCorrupted() const;

private:
    bool headerFound_;
    std::int64_t fileSize_;
    std::uint8_t channels_;
    std::uint16_t sampleRate_;
    std::uint16_t nominalBitRate_;
    std::int64_t sampleCount_;
    std::string title_, artist_, album_, date_, genre_, comment_, vendor_;
    std::uint8_t track_;
    TID3v2 leadingTag_;
};
