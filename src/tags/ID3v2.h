#pragma once
// The ID3v2 tag at the start of a file: versions 2.2 to 2.4 read, 2.3 and 2.4 written.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TID3v2 {
public:
    TID3v2();

    void ResetData();
    // True when the first 10 bytes could be read; TagFound tells whether they were a header.
    bool ReadFromFile(const std::string& FileName);
    // Replaces the frames of the fields that differ from what the last read gave (every
    // non-empty field when the file had no 2.3/2.4 tag) and keeps all other frames. A saved
    // file is read again, so the object then holds what the file holds.
    bool SaveToFile(const std::string& FileName);
    // False also when the file has no tag. A removal leaves the object empty.
    bool RemoveFromFile(const std::string& FileName);

    bool TagFound() const { return tagFound_; }
    std::uint8_t TagVersion() const { return tagVersion_; }
    std::int64_t TagSize() const { return tagSize_; }
    std::uint16_t Track() const { return track_; }

    enum TextField { tfTitle, tfArtist, tfAlbum, tfYear, tfGenre, tfComment, tfComposer,
                     tfEncoder, tfCopyright, tfLanguage, tfLink, tfCount };
    const std::string& Text(TextField Field) const { return text_[Field]; }
    // Leading and trailing characters of code 32 or less are dropped.
    void SetText(TextField Field, std::string_view Value);

    const std::string& Title() const { return text_[tfTitle]; }
    const std::string& Artist() const { return text_[tfArtist]; }
    const std::string& Album() const { return text_[tfAlbum]; }
    const std::string& Year() const { return text_[tfYear]; }
    const std::string& Genre() const { return text_[tfGenre]; }
    const std::string& Comment() const { return text_[tfComment]; }
    const std::string& Composer() const { return text_[tfComposer]; }
    const std::string& Encoder() const { return text_[tfEncoder]; }
    const std::string& Copyright() const { return text_[tfCopyright]; }
    const std::string& Language() const { return text_[tfLanguage]; }
    const std::string& Link() const { return text_[tfLink]; }
    void SetTitle(std::string_view Value) { SetText(tfTitle, Value); }
    void SetArtist(std::string_view Value) { SetText(tfArtist, Value); }
    void SetAlbum(std::string_view Value) { SetText(tfAlbum, Value); }
    void SetYear(std::string_view Value) { SetText(tfYear, Value); }
    void SetGenre(std::string_view Value) { SetText(tfGenre, Value); }
    void SetComment(std::string_view Value) { SetText(tfComment, Value); }
    void SetComposer(std::string_view Value) { SetText(tfComposer, Value); }
    void SetEncoder(std::string_view Value) { SetText(tfEncoder, Value); }
    void SetCopyright(std::string_view Value) { SetText(tfCopyright, Value); }
    void SetLanguage(std::string_view Value) { SetText(tfLanguage, Value); }
    void SetLink(std::string_view Value) { SetText(tfLink, Value); }
    void SetTrack(std::uint16_t Value) { track_ = Value; }

private:
    bool tagFound_;
    std::uint8_t tagVersion_;
    std::int64_t tagSize_;
    std::array<std::string, tfCount> text_;
    std::uint16_t track_;
    // The values as the last read decoded them: a field still equal to its read value is
    // not written back.
    std::array<std::string, tfCount> readText_;
    std::uint16_t readTrack_;
    // The field was read from its fallback frame (TIT1 for the title, ...).
    std::array<bool, tfCount> readFromFallback_;
};
