#pragma once
// The ASF header of a Windows Media audio file: stream facts and seven text attributes.
#include <array>
#include <cstdint>
#include <string>

// Extended content descriptor names (compared trimmed and upper-cased) by attribute slot:
// title, artist, album, track, year, genre, comment.
extern const std::array<const char*, 7> WMAAttributeNames;

class TWMAfile {
public:
    TWMAfile();

    void ResetData();
    // True when the file could be opened and walked; HeaderFound tells whether it was valid.
    bool ReadFromFile(const std::string& FileName);

    bool HeaderFound() const { return headerFound_; }
    std::int64_t FileSize() const { return fileSize_; }
    std::uint8_t Channels() const { return channels_; }
    std::int32_t SampleRate() const { return sampleRate_; }
    double Duration() const { return duration_; }  // seconds
    std::int32_t BitRate() const { return bitRate_; }  // kbit/s
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    const std::string& Year() const { return year_; }
    const std::string& Genre() const { return genre_; }
    const std::string& Comment() const { return comment_; }
    std::int32_t Track() const { return track_; }

    std::string ChannelModeText() const;

private:
    bool headerFound_;
    std::int64_t fileSize_;
    std::uint8_t channels_;
    std::int32_t sampleRate_;
    double duration_;
    std::int32_t bitRate_;
    std::string title_, artist_, album_, year_, genre_, comment_;
    std::int32_t track_;
};
