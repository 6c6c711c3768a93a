/*
 * Loads a CD database library at run time and passes disc information between the program's
 * strings and the C record its functions take. Writing and building entry text go reset, fill,
 * call, reset. Reading and parsing go reset, call, copy out, reset. These four share one file-wide
 * record and its buffers, so calls must not overlap, even on different TLocalCDDB objects.
 * FindMatches builds a record of its own instead. The library's result codes go back to the caller
 * as they are.
 */
#include "cdinfo/LocalCDDB.h"

#include "cdinfo/CddbText.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace {

// Six single texts, 100 track titles, 100 track extra texts and the category: 6 + 100 + 100 + 1 =
// 207. A text field added to TCDInfo changes this count and both functions that list the fields.
constexpr int TextFieldCount = 207;
// Leaves one byte of each buffer for the terminating zero.
constexpr std::size_t TextLimit = LOCALCDDB_TEXT_BUFFER_SIZE - 1;

// The one record the library is handed, each text field at its own buffer.
char TextBuffers[TextFieldCount][LOCALCDDB_TEXT_BUFFER_SIZE];
TLocalCDDBRecord TransferRecord;

// The texts of a TCDInfo in the order of the record's text fields.
template <typename Info>
auto InfoTexts(Info& info)
{
    std::array<decltype(&info.DiscID), TextFieldCount> texts;
    std::size_t i = 0;
    for (auto* text : {&info.DiscID, &info.Artist, &info.Title, &info.Year, &info.Genre, &info.ExtData})
        texts[i++] = text;
    for (auto& text : info.TrackTitles)
        texts[i++] = &text;
    for (auto& text : info.TrackExtData)
        texts[i++] = &text;
    texts[i] = &info.Category;
    return texts;
}

std::array<char**, TextFieldCount> RecordTexts(TLocalCDDBRecord& record)
{
    std::array<char**, TextFieldCount> fields;
    std::size_t i = 0;
    for (char** field : {&record.DiscID, &record.Artist, &record.Title, &record.Year, &record.Genre, &record.ExtData})
        fields[i++] = field;
    for (char*& field : record.TrackTitles)
        fields[i++] = &field;
    for (char*& field : record.TrackExtData)
        fields[i++] = &field;
    fields[i] = &record.Category;
    return fields;
}

// Setting the pointers again matters as much as blanking the text: they start out null, and the
// library receives them in a record it may write to.
void ResetTransferRecord()
{
    const auto fields = RecordTexts(TransferRecord);
    for (int i = 0; i < TextFieldCount; ++i) {
        std::memset(TextBuffers[i], 0, TextLimit);
        *fields[i] = TextBuffers[i];
    }
    TransferRecord.Revision = 0;
}

void CopyTOC(const TCDTOC& from, TLocalCDDBRecord& to)
{
    const auto entry = [](const TCDTOCEntry& e) { return TLocalCDDBTOCEntry{e.Minute, e.Second, e.Frame, 0, e.IsAudio}; };
    to.NumTracks = from.NumTracks;
    to.LeadOut = entry(from.LeadOut);
    for (int i = 0; i < LOCALCDDB_TRACK_ENTRIES; ++i)
        to.Tracks[i] = entry(from.Tracks[i]);
}

void CopyTOC(const TLocalCDDBRecord& from, TCDTOC& to)
{
    const auto entry = [](const TLocalCDDBTOCEntry& e) {
        // Any nonzero flag becomes -1, the value TCDTOCEntry uses for audio, so that comparing two
        // tables of contents with == is not upset by a library that reports 1.
        return TCDTOCEntry{e.Minute, e.Second, e.Frame, e.IsAudio ? -1 : 0};
    };
    // Caps the count the library reports at 99, so 120 becomes 99.
    to.NumTracks = std::min<std::uint8_t>(from.NumTracks, MaxCDTracks);
    to.LeadOut = entry(from.LeadOut);
    for (int i = 0; i < LOCALCDDB_TRACK_ENTRIES; ++i)
        to.Tracks[i] = entry(from.Tracks[i]);
}

void CDInfoToTransfer(const TCDInfo& info)
{
    const auto texts = InfoTexts(info);
    for (int i = 0; i < TextFieldCount; ++i) {
        // An overlong text is shortened at a character boundary to at most TextLimit bytes, which
        // keeps the terminator written below inside the buffer.
        const std::string_view text = Utf8Prefix(*texts[i], TextLimit);
        std::memcpy(TextBuffers[i], text.data(), text.size());
        TextBuffers[i][text.size()] = 0;
    }
    TransferRecord.Revision = info.Revision;
    CopyTOC(info.TOC, TransferRecord);
}

void TransferToCDInfo(TCDInfo& info)
{
    const auto texts = InfoTexts(info);
    for (int i = 0; i < TextFieldCount; ++i)
        texts[i]->assign(TextBuffers[i], strnlen(TextBuffers[i], TextLimit));
    info.Revision = TransferRecord.Revision;
    CopyTOC(TransferRecord, info.TOC);
}

void TextToEntryLines(const std::string& text, TEntryArray& lines)
{
    // Entries past the end of the text stay empty, which is the end mark ParseCDDBString looks
    // for. Lines beyond the 512th are dropped.
    lines.fill({});
    const std::vector<std::string> split = SplitLines(text);
    std::copy_n(split.begin(), std::min(split.size(), lines.size()), lines.begin());
}

}  // namespace

TLocalCDDB::TLocalCDDB(const std::string& libraryPath, const std::string& dir) : Dir(JoinPath(dir, ""))
{
    // RTLD_NOW makes a library with unresolved symbols fail here instead of in the middle of a
    // later call.
    handle_ = libraryPath.empty() ? nullptr : dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw ELocalCDDBError("Dll not found");
    const auto lookup = [this]<typename Proc>(Proc& proc, const char* name) {
        proc = reinterpret_cast<Proc>(dlsym(handle_, name));
        return proc != nullptr;
    };
    const bool complete = lookup(setVersion_, "SetVersion") && lookup(writeCDData_, "WriteCDData") &&
                          lookup(readCDData_, "ReadCDData") && lookup(createCDDBString_, "CreateCDDBString") &&
                          lookup(parseCDDBString_, "ParseCDDBString") && lookup(findMatches_, "FindMatches");
    if (!complete) {
        // The destructor does not run when a constructor throws, so the handle has to be closed by
        // hand.
        dlclose(handle_);
        throw ELocalCDDBError("Dll is invalid. Maybe a wrong version?");
    }
    ResetTransferRecord();
    SetVersion();
}

TLocalCDDB::~TLocalCDDB()
{
    dlclose(handle_);
}

std::int32_t TLocalCDDB::SetVersion()
{
    return setVersion_("Quorvel Audio Player v1.1", LOCALCDDB_TEXT_BUFFER_SIZE);
}

std::int32_t TLocalCDDB::WriteCDData(const TCDInfo& info)
{
    ResetTransferRecord();
    CDInfoToTransfer(info);
    const std::int32_t result = writeCDData_(&TransferRecord, Dir.c_str(), 0);
    ResetTransferRecord();
    return result;
}

std::int32_t TLocalCDDB::ReadCDData(TCDInfo& info)
{
    ResetTransferRecord();
    const std::string discId = info.DiscID;
    const std::int32_t result = readCDData_(&TransferRecord, Dir.c_str(), discId.c_str(), 0);
    // Runs whatever the result, so info is overwritten even when the library reports a failure;
    // callers who need the old contents must keep a copy.
    TransferToCDInfo(info);
    ResetTransferRecord();
    return result;
}

std::int32_t TLocalCDDB::ParseCDDBString(TCDInfo& info, const TEntryArray& lines)
{
    ResetTransferRecord();
    std::string text;
    for (const std::string& line : lines) {
        // The first empty line ends the entry; anything after it in the array is not passed on.
        if (line.empty())
            break;
        text += line + "\r\n";
    }
    const std::int32_t result = parseCDDBString_(&TransferRecord, text.c_str());
    TransferToCDInfo(info);
    ResetTransferRecord();
    return result;
}

std::int32_t TLocalCDDB::CreateCDDBString(const TCDInfo& info, TEntryArray& lines)
{
    ResetTransferRecord();
    CDInfoToTransfer(info);
    std::int32_t result = -1;
    std::vector<char> buffer;
    // A result of -1 leads to another try with a buffer twice the size, up to 16384 bytes. Any
    // other result ends the loop, and a negative one leaves lines untouched.
    for (const int size : {4096, 8192, 16384}) {
        buffer.assign(size, 0);
        result = createCDDBString_(&TransferRecord, buffer.data(), size);
        if (result != -1)
            break;
    }
    if (result >= 0)
        TextToEntryLines(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), lines);
    ResetTransferRecord();
    return result;
}

std::int32_t TLocalCDDB::FindMatches(const TCDInfo& info, TMatchList& matches)
{
    TLocalCDDBRecord disc{};
    const auto texts = InfoTexts(info);
    const auto fields = RecordTexts(disc);
    // The fields point straight into info's strings, without copying or shortening, so info must
    // stay unchanged during the call. Empty texts are passed as null.
    for (int i = 0; i < TextFieldCount; ++i)
        *fields[i] = texts[i]->empty() ? nullptr : const_cast<char*>(texts[i]->c_str());
    disc.Revision = info.Revision;
    CopyTOC(info.TOC, disc);
    std::array<std::array<char, LOCALCDDB_MATCH_BUFFER_SIZE>, LOCALCDDB_MATCH_COUNT> buffers{};
    std::array<char*, LOCALCDDB_MATCH_COUNT> pointers;
    for (int i = 0; i < LOCALCDDB_MATCH_COUNT; ++i)
        pointers[i] = buffers[i].data();
    const std::int32_t result = findMatches_(&disc, Dir.c_str(), 0, pointers.data());
    matches.fill({});
    if (result != 0)
        return result;
    for (int i = 0; i < LOCALCDDB_MATCH_COUNT; ++i) {
        const std::string text(buffers[i].data(), strnlen(buffers[i].data(), buffers[i].size()));
        // A text of fewer than two characters marks the end of the matches.
        if (text.size() < 2)
            break;
        const std::size_t space = text.find(' ');
        // Splits at the first space: "abc def ghi" gives "abc" and "def ghi". Without a space the
        // whole text becomes FirstWord and Remainder stays empty.
        matches[i].FirstWord = text.substr(0, space);
        matches[i].Remainder = space == std::string::npos ? std::string() : text.substr(space + 1);
    }
    return result;
}
