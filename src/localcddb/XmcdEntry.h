#pragma once
// One disc as an xmcd database entry text: the header comments (frame offsets, disc length,
// revision), DISCID, DTITLE "artist / title", DYEAR, DGENRE, TTITLEn, EXTD, EXTTn, PLAYORDER.
// The database's own files add two comments that xmcd cannot hold: the exact lead-out and the
// data tracks, so that a stored entry gives back the whole table of contents.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TXmcdTrack {
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    std::uint8_t Frame = 0;
    bool IsAudio = false;
};

inline constexpr int XmcdMaxTracks = 99;
inline constexpr int XmcdTrackEntries = 100;

struct TXmcdEntry {
    std::string DiscID;
    std::string Artist;
    std::string Title;
    std::string Year;
    std::string Genre;
    std::string ExtData;
    std::array<std::string, XmcdTrackEntries> TrackTitles;
    std::array<std::string, XmcdTrackEntries> TrackExtData;
    std::int32_t Revision = 0;
    int NumTracks = 0;
    std::array<TXmcdTrack, XmcdTrackEntries> Tracks;
    TXmcdTrack LeadOut;
};

// Lines end with CR LF; values longer than a line are continued on lines of the same keyword.
std::string FormatXmcdEntry(const TXmcdEntry& entry, std::string_view submittedVia, bool withTocDetails);
// False when the text is no entry: no DISCID of eight hexadecimal digits or no DTITLE.
bool ParseXmcdEntry(std::string_view text, TXmcdEntry& entry);
