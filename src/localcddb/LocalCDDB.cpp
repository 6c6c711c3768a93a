// The local CD database: one xmcd entry file per disc, at <category>/<discid> inside the
// folder the player names.
#include "localcddb/LocalCDDBApi.h"
#include "localcddb/XmcdEntry.h"

#include "cdinfo/CddbText.h"
#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#define LOCALCDDB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t MaxEntryFileSize = 1 << 20;

std::string clientName = "LocalCDDB";
std::size_t textBufferSize = LOCALCDDB_TEXT_BUFFER_SIZE;

std::string Text(const char* text)
{
    return text ? text : "";
}

// The client declares one size for its text buffers, so each non-null buffer must really hold that
// many bytes. One is kept for the terminator: size 256 leaves at most 255 bytes of text. Testing
// for 0 first keeps the subtraction from wrapping round.
void PutText(char* buffer, std::string_view text)
{
    if (!buffer || textBufferSize == 0)
        return;
    const std::string_view fitting = Utf8Prefix(text, textBufferSize - 1);
    std::memcpy(buffer, fitting.data(), fitting.size());
    buffer[fitting.size()] = 0;
}

// Null texts become empty strings. The identifier is trimmed because WriteCDData names the file
// after it.
TXmcdEntry EntryFromRecord(const TLocalCDDBRecord& record)
{
    TXmcdEntry entry;
    entry.DiscID = Trim(Text(record.DiscID));
    entry.Artist = Text(record.Artist);
    entry.Title = Text(record.Title);
    entry.Year = Text(record.Year);
    entry.Genre = Text(record.Genre);
    entry.ExtData = Text(record.ExtData);
    for (int i = 0; i < XmcdTrackEntries; ++i) {
        entry.TrackTitles[i] = Text(record.TrackTitles[i]);
        entry.TrackExtData[i] = Text(record.TrackExtData[i]);
    }
    entry.Revision = record.Revision;
    entry.NumTracks = std::min<int>(record.NumTracks, XmcdMaxTracks);
    const auto track = [](const TLocalCDDBTOCEntry& e) { return TXmcdTrack{e.Minute, e.Second, e.Frame, e.IsAudio != 0}; };
    for (int i = 0; i < XmcdTrackEntries; ++i)
        entry.Tracks[i] = track(record.Tracks[i]);
    entry.LeadOut = track(record.LeadOut);
    return entry;
}

void EntryToRecord(const TXmcdEntry& entry, TLocalCDDBRecord& record)
{
    PutText(record.DiscID, entry.DiscID);
    PutText(record.Artist, entry.Artist);
    PutText(record.Title, entry.Title);
    PutText(record.Year, entry.Year);
    PutText(record.Genre, entry.Genre);
    PutText(record.ExtData, entry.ExtData);
    for (int i = 0; i < XmcdTrackEntries; ++i) {
        PutText(record.TrackTitles[i], entry.TrackTitles[i]);
        PutText(record.TrackExtData[i], entry.TrackExtData[i]);
    }
    record.Revision = entry.Revision;
    record.NumTracks = static_cast<std::uint8_t>(entry.NumTracks);
    const auto track = [](const TXmcdTrack& t) {
        // Audio flags go out as -1 or 0, while EntryFromRecord takes any non-zero value as audio.
        return TLocalCDDBTOCEntry{t.Minute, t.Second, t.Frame, 0, t.IsAudio ? -1 : 0};
    };
    for (int i = 0; i < XmcdTrackEntries; ++i)
        record.Tracks[i] = track(entry.Tracks[i]);
    record.LeadOut = track(entry.LeadOut);
    // The lead-out is reported as not audio whatever the entry says.
    record.LeadOut.IsAudio = 0;
}

// The file of a disc; empty when the folder, category or identifier is not usable.
std::string EntryPath(const char* dir, std::string_view category, std::string_view discId)
{
    // The folder is tested first, so a null dir never reaches JoinPath.
    if (Text(dir).empty() || !IsCddbCategory(category) || !IsCddbDiscIdText(discId))
        return {};
    // The lower-case name lets a disc be found whatever letter case its identifier came in.
    return JoinPath(JoinPath(dir, category), LowerCase(discId));
}

// Creates the folder and any missing folder above it, each made durable in its parent.
bool CreateFolderDurably(std::string folder)
{
    // Trailing slashes go first, so that the parent is the folder above and not the same path
    // again; a lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (DirectoryExists(folder))
        return true;
    const std::string parent = folder.find('/') == std::string::npos ? "." : ExtractFilePath(folder);
    // For /a/b/c with only /a present, this makes /a/b before /a/b/c. The recursion ends at a
    // folder that exists.
    if (!CreateFolderDurably(parent))
        return false;
    // EEXIST is accepted since another process may have made the folder in between; the last check
    // still refuses a plain file of that name.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    SyncFolder(parent);
    return DirectoryExists(folder);
}

}  // namespace

LOCALCDDB_EXPORT int32_t SetVersion(const char* client, int32_t bufferSize)
{
    clientName = Text(client);
    // Zero or less turns text output off: ReadCDData can then still return 0, but leaves the
    // record's texts untouched.
    textBufferSize = bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 0;
    return 0;
}

// Returns -1 for a null record or an unusable path, -2 when the folder cannot be made, -3 when it
// is not writable and -4 when the write fails.
LOCALCDDB_EXPORT int32_t WriteCDData(TLocalCDDBRecord* record, const char* dir, int32_t)
{
    if (!record)
        return -1;
    const TXmcdEntry entry = EntryFromRecord(*record);
    const std::string category = Trim(Text(record->Category));
    const std::string path = EntryPath(dir, category, entry.DiscID);
    if (path.empty())
        return -1;
    const std::string folder = ExtractFilePath(path);
    if (!CreateFolderDurably(folder))
        return -2;
    if (::access(folder.c_str(), W_OK) != 0)
        return -3;
    if (!WriteFileAtomically(path, FormatXmcdEntry(entry, clientName, true)))
        return -4;
    // The disc lives in one category only: the newest save.
    std::error_code error;
    // Runs after the write, so a failed save leaves the older copies in place. A removal that
    // fails is ignored, and the call still returns 0.
    for (const std::string_view other : CddbCategories)
        if (other != category && std::filesystem::remove(EntryPath(dir, other, entry.DiscID), error))
            SyncFolder(JoinPath(dir, other));
    return 0;
}

LOCALCDDB_EXPORT int32_t ReadCDData(TLocalCDDBRecord* record, const char* dir, const char* discId, int32_t)
{
    const std::string id = Trim(Text(discId));
    if (!record || Text(dir).empty() || !IsCddbDiscIdText(id))
        return -1;
    // The first category in list order that has a file for the disc decides: if that file cannot
    // be read or parsed, the search ends with -3 or -4 and the record stays unchanged.
    for (const std::string_view category : CddbCategories) {
        const std::string path = EntryPath(dir, category, id);
        if (!FileExists(path))
            continue;
        std::string bytes;
        if (ReadFileBytes(path, bytes) != TextReadResult::Ok || bytes.size() > MaxEntryFileSize)
            return -3;
        TXmcdEntry entry;
        if (!ParseXmcdEntry(DecodeTextBytes(bytes), entry))
            return -4;
        EntryToRecord(entry, *record);
        PutText(record->Category, category);
        return 0;
    }
    return -2;
}

LOCALCDDB_EXPORT int32_t CreateCDDBString(TLocalCDDBRecord* record, char* buffer, int32_t bufferSize)
{
    if (!record || !buffer || bufferSize <= 0)
        return -1;
    const std::string text = FormatXmcdEntry(EntryFromRecord(*record), clientName, false);
    // The text is copied whole or not at all: 100 bytes of text need a bufferSize of at least 101.
    if (text.size() + 1 > static_cast<std::size_t>(bufferSize))
        return -1;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

LOCALCDDB_EXPORT int32_t ParseCDDBString(TLocalCDDBRecord* record, const char* text)
{
    TXmcdEntry entry;
    // Null text is parsed as an empty one. On success the record's Category stays as it was, since
    // EntryToRecord does not set it.
    if (!record || !ParseXmcdEntry(Text(text), entry))
        return -4;
    EntryToRecord(entry, *record);
    return 0;
}

LOCALCDDB_EXPORT int32_t FindMatches(TLocalCDDBRecord* record, const char* dir, int32_t, char** matches)
{
    if (!record || !matches)
        return -1;
    const std::string discId = LowerCase(Trim(Text(record->DiscID)));
    int found = 0;
    for (const std::string_view category : CddbCategories) {
        const std::string path = EntryPath(dir, category, discId);
        // A null slot ends the results, as found stays on it for the remaining categories. An
        // unusable folder or identifier gives an empty path in each round, and so -1 at the end.
        if (path.empty() || !FileExists(path) || !matches[found])
            continue;
        const std::string match = std::string(category) + " " + discId;
        std::snprintf(matches[found], LOCALCDDB_MATCH_BUFFER_SIZE, "%s", match.c_str());
        if (++found == LOCALCDDB_MATCH_COUNT)
            break;
    }
    return found > 0 ? 0 : -1;
}
