#pragma once
// The 128-byte ID3v1 / ID3v1.1 tag at the end of an MPEG audio file, and the genre names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The published ID3v1 genre list with the Winamp extensions, by genre number.
extern const std::array<const char*, 148> GenreNames;

// The last 128 bytes of a file.
struct ID3v1Block {
    char Bytes[128];
};

class TID3v1 {
public:
    TID3v1();

    void ResetData();
    // True when the file's last 128 bytes could be read; TagFound tells whether they were a tag.
    bool ReadFromFile(const std::string& FileName);
    // Overwrites the existing tag in place, or appends one; a failure leaves the file as it was.
    // A saved file is read again, so the object then holds what the file holds.
    bool SaveToFile(const std::string& FileName);
    // True also when there is no tag to remove. Afterwards the object is empty.
    bool RemoveFromFile(const std::string& FileName);

    bool TagFound() const { return tagFound_; }
    std::uint8_t Version() const { return version_; }  // 1 = 1.0, 2 = 1.1
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    const std::string& Year() const { return year_; }
    const std::string& Comment() const { return comment_; }
    std::uint8_t Track() const { return track_; }
    std::uint8_t GenreNumber() const { return genreNumber_; }

    // Trailing characters of code 32 or less are dropped, then at most 30 characters kept (4 for the year).
    void SetTitle(std::string_view Value);
    void SetArtist(std::string_view Value);
    void SetAlbum(std::string_view Value);
    void SetYear(std::string_view Value);
    void SetComment(std::string_view Value);
    void SetTrack(std::uint8_t Value) { track_ = Value; }
    void SetGenreNumber(std::uint8_t Value) { genreNumber_ = Value; }

private:
    bool tagFound_;
    std::uint8_t version_;
    std::string title_, artist_, album_, year_, comment_;
    std::uint8_t track_;
    std::uint8_t genreNumber_;
};

// 2 (version 1.1) when byte 125 is 0 and byte 126 is not, or byte 125 is a blank and byte 126 is not; else 1.
std::uint8_t BlockVersion(const ID3v1Block& Block);
