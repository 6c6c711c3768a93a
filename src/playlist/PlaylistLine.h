#pragma once
// The playlist line: one string per song,
//   ";PL_SONGPATH_ID=" path ";PL_SONGARTIST_ID=" artist ";PL_SONGTITLE_ID=" title
// with no escaping; readers take the first occurrence of each marker. Positions count
// characters (UTF-8 code points), as the line's rules are stated in characters.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

inline constexpr std::string_view PL_SONGPATH_ID = ";PL_SONGPATH_ID=";
inline constexpr std::string_view PL_SONGARTIST_ID = ";PL_SONGARTIST_ID=";
inline constexpr std::string_view PL_SONGTITLE_ID = ";PL_SONGTITLE_ID=";

void SplitFileNameToArtistTitle(std::string_view path, std::string& artist, std::string& title);
std::string MakePlaylistLine(std::string_view path);
// A path that can be stored in a line: no line break and none of the three markers.
bool IsStorableInPlaylistLine(std::string_view path);
bool IsControlCharacter(char c);  // ASCII control characters and DEL
// An artist or title as a line can store it: control characters as spaces, markers taken out.
std::string StorableInPlaylistLine(std::string_view text);

std::string GetSongPath(std::string_view line);
std::string GetSongArtist(std::string_view line);
std::string GetSongTitle(std::string_view line);
// Rewrite the field in place; a line without the field's own marker stays unchanged.
void SetSongArtist(std::string_view artist, std::string& line);
void SetSongTitle(std::string_view title, std::string& line);

// Appends blanks until S is LEN characters long; never cuts.
void PadWithSpaces(std::string& s, int len);

// Character count of a UTF-8 text.
std::size_t Utf8Length(std::string_view text);

enum TPlayListDisplayOption : std::uint8_t {
    doFullSongFileName = 1,
    doOnlySongFileName = 2,
    doSongArtistTitle = 4,
    doHideCounter = 8,
};

// A set of display options, one byte as stored.
struct TPlayListDisplayOptions {
    std::uint8_t bits = 0;

    constexpr TPlayListDisplayOptions() = default;
    constexpr TPlayListDisplayOptions(std::initializer_list<TPlayListDisplayOption> members)
    {
        for (TPlayListDisplayOption m : members)
            bits |= m;
    }
    constexpr bool Has(TPlayListDisplayOption m) const { return (bits & m) != 0; }
    constexpr void Include(TPlayListDisplayOption m) { bits |= m; }
    constexpr void Exclude(TPlayListDisplayOption m) { bits &= static_cast<std::uint8_t>(~m); }
    friend constexpr bool operator==(TPlayListDisplayOptions, TPlayListDisplayOptions) = default;
};

std::string DisplayOptionsToString(TPlayListDisplayOptions options);
TPlayListDisplayOptions StringToDisplayOptions(std::string_view text);
