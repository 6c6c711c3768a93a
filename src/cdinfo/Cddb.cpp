/*
 * Identifies an audio CD by its table of contents and gets, submits or locally stores the disc's
 * database entry. A query sends the disc id and track offsets over HTTP, and its reply fills
 * Matches and sets the category and id that a later read asks for; the read collects EntryLines,
 * which the local database library parses into CDInfo. Reply lines pass one at a time to a parser
 * that records progress in State, and the next request or the HTTP hook acts on that value. The
 * caller follows it all through the status, data and match events.
 */
#include "cdinfo/Cddb.h"

#include "cdinfo/CDDrives.h"
#include "cdinfo/CddbText.h"
#include "cdinfo/LocalCDDB.h"
#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

int WholeSeconds(const TCDTOCEntry& entry)
{
    return entry.Minute * 60 + entry.Second;
}

// The reported number of tracks is capped at the size of the table, so the loops over Tracks stay
// inside it.
int TrackCount(const TCDTOC& TOC)
{
    return std::min<int>(TOC.NumTracks, CDTOCEntryCount);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The status code of a reply line: three digits that start it, followed by a space or the end
// of the line.
std::optional<int> ReplyCode(const std::string& line)
{
    // The length test guards the iterator range and line[3]. "210 Found" and a bare "210" give
    // 210, while "2100" gives nothing.
    if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, IsDigit) || (line.size() > 3 && line[3] != ' '))
        return std::nullopt;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

bool IsEndLine(const std::string& line)
{
    return Trim(line) == ".";
}

// A completed request whose body the parsers can take: a 2xx answer, text without NUL bytes,
// a CDDB status line first and, after a status that announces a list (x1x), its closing "."
// line: a list cut short by a closed connection is a failed request.
bool IsCddbReply(const THttpCli& client, const std::vector<std::string>& lines)
{
    const long status = client.Reply().StatusCode;
    if (status < 200 || status > 299 || client.RcvdStream.find('\0') != std::string::npos || lines.empty())
        return false;
    const std::optional<int> code = ReplyCode(lines.front());
    // The middle digit tells whether a list follows: 210 / 10 % 10 is 1 and needs a closing line,
    // 200 gives 0 and does not. begin() + 1 is valid because an empty reply was refused above.
    return code && (*code / 10 % 10 != 1 || std::any_of(lines.begin() + 1, lines.end(), IsEndLine));
}

// True when a DISCID line of the entry names the disc; a line may list several ids.
bool EntryNamesDisc(const TEntryArray& lines, const std::string& discId)
{
    for (const std::string& line : lines) {
        // StoreInFirstEmpty fills the table from the front, so the first empty line ends the
        // entry.
        if (line.empty())
            break;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || Trim(std::string_view(line).substr(0, equals)) != "DISCID")
            continue;
        // Start may equal the line's length, which covers an empty value after "=". For
        // "DISCID=0d025602,0e025602" start is 7, the comma is at 15 and the next start is 16; then
        // no comma is found, the length 24 takes its place, and start becomes 25 and ends the
        // loop.
        for (std::size_t start = equals + 1; start <= line.size();) {
            const std::size_t comma = std::min(line.find(',', start), line.size());
            if (SameText(Trim(std::string_view(line).substr(start, comma - start)), discId))
                return true;
            start = comma + 1;
        }
    }
    return false;
}

// A match as a reply gives it: a freedb category, a space and eight hexadecimal digits, then
// the end of the text or a space.
bool IsMatchLine(const std::string& match)
{
    const std::size_t space = match.find(' ');
    if (space == std::string::npos || !IsCddbCategory(std::string_view(match).substr(0, space)))
        return false;
    // For "rock 0d025602 Artist / Title" the space is at 4, the id takes 5 to 12 and idEnd is 13.
    // The id is tested first, so match[idEnd] is read only when eight digits were there.
    const std::size_t idEnd = space + 9;
    return IsCddbDiscIdText(std::string_view(match).substr(space + 1, 8)) &&
           (match.size() == idEnd || match[idEnd] == ' ');
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// Stores text in the first empty entry of the table; a full table takes nothing more.
template <std::size_t N>
void StoreInFirstEmpty(std::array<std::string, N>& table, std::string text)
{
    const auto entry = std::find_if(table.begin(), table.end(), [](const std::string& s) { return s.empty(); });
    if (entry != table.end())
        *entry = std::move(text);
}

// Words separated by runs of spaces, and what is left after the words taken.
class TWordReader {
public:
    explicit TWordReader(std::string_view text) : text_(text) {}
    std::string Next()
    {
        const std::size_t start = text_.find_first_not_of(' ', position_);
        if (start == std::string_view::npos) {
            // Moving to the end keeps Rest valid: substr at exactly the size gives an empty view,
            // beyond it would throw.
            position_ = text_.size();
            return {};
        }
        const std::size_t end = std::min(text_.find(' ', start), text_.size());
        position_ = end;
        return Trim(text_.substr(start, end - start));
    }
    std::string Rest() const { return Trim(text_.substr(position_)); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

std::string GenericReplyText(int code)
{
    // These codes have a meaning of their own and must be taken before the general rule, which
    // builds the text from the first digit and the remaining two: 230 gives "Command OK,
    // connection will close".
    switch (code) {
    case 402:
        return "Server error";
    case 408:
        return "CGI environment error";
    case 500:
        return "Command syntax error, command unknown, command unimplemented";
    case 530:
        return "Server error, server timeout";
    }
    const int first = code / 100;
    std::string text = first == 1 ? "Informative message" : first == 2 ? "Command OK" : first == 3 ? "Command OK so far" : "";
    switch (code - 100 * first) {
    case 0:
        return text + ", ready for further commands";
    case 10:
        return text + ", more server-to-client output follows";
    case 20:
        return text + ", more client-to-server input follows";
    case 30:
        return text + ", connection will close";
    }
    return text;
}

}  // namespace

std::uint32_t CddbDiscId(const TCDTOC& TOC)
{
    int n = 0;
    for (int i = 0; i < TrackCount(TOC); ++i)
        n += DigitSum(WholeSeconds(TOC.Tracks[i]));
    // Playing time in whole seconds, from the start of the first track to the lead-out.
    const int t = WholeSeconds(TOC.LeadOut) - WholeSeconds(TOC.Tracks[0]);
    // Digit sum in the top byte, time in the middle two, track count in the lowest. Tracks
    // starting at 0:02 and 4:05 with the lead-out at 10:00 give digit sums 2 + 11 = 13, a time of
    // 598 (0x256) and 2 tracks: 0d025602.
    return (static_cast<std::uint32_t>(n % 255) << 24) | (static_cast<std::uint32_t>(t) << 8) | TOC.NumTracks;
}

std::string DiscIdText(std::uint32_t id, bool upperCase)
{
    // Eight hexadecimal digits and the closing NUL.
    char text[9];
    std::snprintf(text, sizeof text, upperCase ? "%08X" : "%08x", id);
    return text;
}

std::string CddbQueryText(const TCDTOC& TOC)
{
    std::string text = "cddb query " + DiscIdText(CddbDiscId(TOC)) + " " + std::to_string(TOC.NumTracks);
    // Offsets are in frames, 75 to the second, while the lead-out at the end is in seconds. The
    // two-track disc of the example in CddbDiscId, with zero frames, gives "cddb query 0d025602 2
    // 150 18375 600".
    for (int i = 0; i < TrackCount(TOC); ++i)
        text += " " + std::to_string(WholeSeconds(TOC.Tracks[i]) * 75 + TOC.Tracks[i].Frame);
    return text + " " + std::to_string(WholeSeconds(TOC.LeadOut));
}

std::size_t FirstSpacePos(std::string_view text)
{
    const std::size_t space = text.find(' ');
    // Gives the count of characters up to and including the space, which is also the index of what
    // follows it. Without a space it is the length, so a substr from there is empty and does not
    // throw.
    return space == std::string_view::npos ? text.size() : space + 1;
}

std::string LeftPart(std::string_view text, std::size_t n)
{
    return std::string(text.substr(0, n));
}

std::string RightPart(std::string_view text, std::size_t n)
{
    // The min keeps the subtraction from wrapping below zero when n is longer than the text.
    return std::string(text.substr(text.size() - std::min(n, text.size())));
}

int DigitSum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

std::string UrlEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // A plain char may be signed; without this cast a byte from 0x80 up would shift to a
        // negative index into hex. The two UTF-8 bytes C3 A9 become "%C3%A9", and a literal plus
        // becomes "%2B" so that it cannot be read as a space.
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ')
            encoded += '+';
        else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.')
            encoded += c;
        else
            encoded += {'%', hex[byte >> 4], hex[byte & 15]};
    }
    return encoded;
}

std::string HelloUserHost(std::string_view address)
{
    // The last "@" splits the address, so an earlier one stays in the user part.
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos)
        return {};
    return std::string(address.substr(0, at)) + " " + std::string(address.substr(at + 1));
}

std::vector<std::string> StreamToLines(std::string_view body)
{
    return SplitLines(DecodeTextBytes(body));
}

TCddb::TCddb()
{
    ServerAdditionalAddr = "/~cddb/cddb.cgi";
    SetNoteToUser("Sent by the Quorvel CD information component");
    InternalTOCRetrieve = CDInterfaceAvailable();
    if (InternalTOCRetrieve) {
        EnumerateCDDrives(DriveTable);
        if (DriveTable.DriveCount > 0) {
            // The result is not looked at here, as a drive without a disc is no reason to fail;
            // SelectDriveByIndex reports that case when the caller asks again.
            ReadCDTOC(DriveTable, 0, CDInfo.TOC);
            DriveTable.CurrentDrive = 0;
        }
    }
    UseProgramLocalCDDB();
    // The hook keeps this object's address, so the object must stay where it is for as long as
    // HttpClient can call it.
    HttpClient.OnCommand = [this](std::string& line) { HttpCommandHook(line); };
    SubmissionType = TSubmissionType::TEST;
}

void TCddb::UseProgramLocalCDDB()
{
    LocalCDDBPath = ShippedPath("LocalCDDatabase/LocalCDDB.so");
    LocalCDDBDir = JoinPath(ProgramFolder(), "LocalCDDatabase");
}

void TCddb::SetNoteToUser(std::string_view note)
{
    // 70 characters, not splitting a UTF-8 sequence.
    std::size_t end = 0;
    for (int characters = 0; end < note.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The loop stops at
        // the first byte of the 71st character, so end falls on a character boundary.
        if ((static_cast<unsigned char>(note[end]) & 0xC0) != 0x80 && characters++ == 70)
            break;
    }
    noteToUser_ = note.substr(0, end);
}

TServer TCddb::GetServer(std::int32_t Index) const
{
    return Index >= 0 && Index < static_cast<std::int32_t>(Servers.size()) ? Servers[Index] : TServer{};
}

void TCddb::StatusMessage(const std::string& text)
{
    if (OnStatusMessage)
        OnStatusMessage(*this, text);
}

void TCddb::DataExchange(const std::string& text)
{
    if (OnDataExchange)
        OnDataExchange(*this, text);
}

// Drives.

bool TCddb::SelectDriveByIndex(std::uint8_t Index)
{
    if (!InternalTOCRetrieve) {
        StatusMessage("ASPI not installed!");
        return false;
    }
    // The drives are listed afresh on each call, so Index refers to the new table and is checked
    // against its count.
    EnumerateCDDrives(DriveTable);
    if (Index >= DriveTable.DriveCount)
        return false;
    // ReadCDTOC returns true on failure, hence the negation.
    const bool ok = !ReadCDTOC(DriveTable, Index, CDInfo.TOC);
    if (!ok)
        StatusMessage("No CD in CD/DVD drive!");
    // The id follows the table of contents even after a failed read, so it does not keep naming
    // the previous disc.
    CDInfo.DiscID = DiscIdText(CddbDiscId(CDInfo.TOC));
    DriveTable.CurrentDrive = Index;
    return ok;
}

bool TCddb::SelectDrive(const std::string& Device)
{
    if (!InternalTOCRetrieve) {
        StatusMessage("ASPI not installed!");
        return false;
    }
    // The drive root of a track name ("/dev/sr0/") names the drive "/dev/sr0".
    const std::string device = Device.size() > 1 && Device.back() == '/' ? Device.substr(0, Device.size() - 1) : Device;
    // The count itself stands for "not found": it is one past the last row, and SelectDriveByIndex
    // refuses an index that reaches the count of the table it rebuilds.
    std::uint8_t index = DriveTable.DriveCount;
    for (std::uint8_t i = 0; i < DriveTable.DriveCount; ++i)
        if (DriveTable.Drives[i].Device == device) {
            index = i;
            break;
        }
    return SelectDriveByIndex(index);
}

bool TCddb::ReadTOC()
{
    return SelectDriveByIndex(DriveTable.CurrentDrive);
}

// freedb over HTTP.

std::string TCddb::HelloText() const
{
    // The space that HelloUserHost puts between user and host is encoded as a plus, so the two
    // become separate fields like the client name and version after them.
    return UrlEncode(HelloUserHost(EmailUser)) + "+" + UrlEncode(ClientName) + "+" + UrlEncode(ClientVersion);
}

// Sends one request and gives each line of the reply to parseLine. A return of 0 means only that a
// well-formed reply was parsed; whether it held a match or an entry shows in State.
std::int32_t TCddb::HttpGet(const std::string& url, const char* status, std::int32_t sentState,
                            void (TCddb::*parseLine)(const std::string&))
{
    // The buffer is emptied first so that the check and the parser see only this request's reply.
    HttpClient.RcvdStream.clear();
    HttpClient.URL = url;
    StatusMessage(status);
    DataExchange(url + "\r\n");
    const bool completed = HttpClient.Get();
    const std::vector<std::string> lines = StreamToLines(HttpClient.RcvdStream);
    if (!completed || !IsCddbReply(HttpClient, lines)) {
        StatusMessage("CDDB Component Internal Error: THttpCli.Get failed");
        return -1;
    }
    // Set before parsing because the parser moves on from it: a query goes from 6 to 3 for an
    // exact match, 4 for a list or 5 for none.
    State = sentState;
    for (const std::string& line : lines) {
        DataExchange(line);
        (this->*parseLine)(line);
    }
    return 0;
}

std::int32_t TCddb::HttpQuery()
{
    if (ServerType != TServerType::HTTP) {
        StatusMessage("Selected server not an HTTP server");
        return -1;
    }
    const std::string url = "http://" + ServerAddr + ServerAdditionalAddr + "?cmd=" +
                            UrlEncode(CddbQueryText(CDInfo.TOC)) + "&hello=" + HelloText() + "&proto=5";
    return HttpGet(url, "Querying CD", 6, &TCddb::ParseQueryLine);
}

std::int32_t TCddb::HttpRead()
{
    const std::string category = Trim(CDInfo.Category);
    const std::string discId = Trim(CDInfo.DiscID);
    // State 5 is what a query without a usable match leaves. The category is trimmed above because
    // a choice from a list is stored with its trailing space.
    if (State == 5 || !IsCddbCategory(category) || !IsCddbDiscIdText(discId)) {
        StatusMessage("Can't perform a CDDB READ without a successful CDDB QUERY!");
        return -1;
    }
    if (ServerType != TServerType::HTTP) {
        StatusMessage("Selected server not an HTTP server");
        return -1;
    }
    const std::string url = "http://" + ServerAddr + ServerAdditionalAddr + "?cmd=cddb+read+" + category + "+" +
                            discId + "&hello=" + HelloText() + "&proto=5";
    // State 12 means that the closing line arrived after the entry; a refused read ends in 13
    // although HttpGet returned 0.
    if (HttpGet(url, "Reading CD info", 11, &TCddb::ParseReadLine) != 0 || State != 12)
        return -1;
    if (!EntryNamesDisc(EntryLines, discId)) {
        StatusMessage("The entry is corrupt");
        return -1;
    }
    // Parsing writes into CDInfo directly, so a copy is kept to undo a parse that fails partway or
    // a local library that cannot be opened.
    const TCDInfo before = CDInfo;
    if (ParseEntryLines() < 0) {
        CDInfo = before;
        return -1;
    }
    return 0;
}

std::int32_t TCddb::HttpSites()
{
    if (ServerType != TServerType::HTTP) {
        StatusMessage("Selected server not an HTTP server");
        return -1;
    }
    const std::string url = "http://" + ServerAddr + ServerAdditionalAddr + "?cmd=sites&hello=" + HelloText() + "&proto=5";
    return HttpGet(url, "Getting sites", 7, &TCddb::ParseSitesLine);
}

std::int32_t TCddb::HttpSubmit()
{
    if (ServerType != TServerType::HTTP) {
        StatusMessage("Selected server not an HTTP server");
        return -1;
    }
    // HttpCommandHook writes these three values into header lines, where a line break would end
    // the line early and start another header.
    if (HasLineBreak(CDInfo.Category) || HasLineBreak(EmailUser) || HasLineBreak(noteToUser_)) {
        StatusMessage("CDDB Component Internal Error: THttpCli.Post failed");
        return -1;
    }
    std::string body;
    for (const std::string& line : EntryLines) {
        // The rest of the table after the first blank line is unused and is not sent.
        if (Trim(line).empty())
            break;
        body += line + "\r\n";
    }
    HttpClient.SendStream = body;
    HttpClient.RcvdStream.clear();
    HttpClient.URL = "http://" + ServerAddr + "/~cddb/submit.cgi";
    StatusMessage(SubmissionType == TSubmissionType::TEST ? "Test-submitting CD info" : "Submitting CD info");
    DataExchange(HttpClient.URL + "\r\n");
    // Must be set before Post, since HttpCommandHook adds the submission headers only in state 14.
    State = 14;
    const bool completed = HttpClient.Post();
    const std::vector<std::string> lines = StreamToLines(HttpClient.RcvdStream);
    if (!completed || !IsCddbReply(HttpClient, lines)) {
        StatusMessage("CDDB Component Internal Error: THttpCli.Post failed");
        return -1;
    }
    bool accepted = false;
    for (const std::string& line : lines) {
        DataExchange(line);
        // The parser is called on the left of the "or", so it runs and reports for each line even
        // after one was accepted.
        accepted = ParseSubmitReply(line) || accepted;
    }
    return accepted ? 0 : -1;
}

void TCddb::HttpCommandHook(std::string& line)
{
    // The submission headers are appended once, behind the content length line; the other header
    // lines, and those of other requests, pass unchanged.
    if (State != 14 || line.compare(0, 15, "Content-Length:") != 0)
        return;
    // The id is computed from the table of contents and not taken from CDInfo.DiscID, which may
    // hold the differing id of an inexact match.
    line += "\r\nCategory: " + Trim(CDInfo.Category) + "\r\nDiscid: " + DiscIdText(CddbDiscId(CDInfo.TOC), true) +
            "\r\nUser-Email: " + EmailUser +
            "\r\nSubmit-Mode: " + (SubmissionType == TSubmissionType::TEST ? "test" : "submit") +
            "\r\nX-Cddbd-Note: " + noteToUser_;
}

void TCddb::ParseGenericReply(const std::string& line)
{
    const auto code = ReplyCode(line);
    if (!code)
        return;
    // A code ending in 30 announces that the connection closes, which -1 records.
    if (*code == 530 || *code % 100 == 30)
        State = -1;
    StatusMessage(GenericReplyText(*code));
}

void TCddb::ParseQueryLine(const std::string& line)
{
    const std::optional<int> code = ReplyCode(line);
    if (code == 200) {
        // Skips the code and its space; the min covers a bare "200", where position 4 would lie
        // beyond the end.
        const std::string match = Trim(line.substr(std::min<std::size_t>(4, line.size())));
        if (!IsMatchLine(match))
            return NoMatch();
        State = 3;
        StatusMessage("Found exact match");
        Matches.fill({});
        Matches[0] = match;
        std::int32_t rightOne = 0;
        if (OnMatch)
            OnMatch(*this, Matches, rightOne);
        // The handler may answer -1 to decline the match; CDInfo then keeps its category and id.
        if (rightOne != -1) {
            CDInfo.Category = match.substr(0, match.find(' '));
            CDInfo.DiscID = DiscIdText(CddbDiscId(CDInfo.TOC), true);
        }
    } else if (code == 210 || code == 211) {
        StatusMessage(code == 210 ? "Found exact matches" : "Found inexact matches");
        // The old matches are cleared when the list is announced, because the lines that follow
        // are stored in the first empty entries.
        Matches.fill({});
        StatusMessage("OK, receiving matches");
    } else if (code == 202) {
        NoMatch();
    } else if (code == 403 || code == 409) {
        State = 5;
        StatusMessage(code == 403 ? "Database entry is corrupt" : "No handshake");
    } else if (!line.empty() && IsDigit(line[0])) {
        ParseGenericReply(line);
    } else if (IsEndLine(line)) {
        if (Matches[0].empty())
            return NoMatch();  // every match line was refused
        State = 4;
        StatusMessage("Received matches");
        std::int32_t rightOne = 0;
        if (OnMatch)
            OnMatch(*this, Matches, rightOne);
        // The handler's choice is an index into Matches. One outside the table counts as no match,
        // and state 5 then makes HttpRead refuse.
        if (rightOne < 0 || rightOne >= static_cast<std::int32_t>(Matches.size())) {
            State = 5;
            return;
        }
        const std::string& match = Matches[rightOne];
        CDInfo.Category = LeftPart(match, FirstSpacePos(match));
        // Here the id comes from the chosen line, since an inexact match can be filed under
        // another id than this disc's.
        CDInfo.DiscID = match.substr(FirstSpacePos(match), 8);
    } else if (std::string match = Trim(line); IsMatchLine(match)) {
        StoreInFirstEmpty(Matches, std::move(match));
    }
}

void TCddb::NoMatch()
{
    State = 5;
    StatusMessage("No match found");
    Matches.fill({});
    // The handler is told of the miss by an empty list; its answer is not used.
    std::int32_t rightOne = 0;
    if (OnMatch)
        OnMatch(*this, Matches, rightOne);
}

void TCddb::ParseReadLine(const std::string& line)
{
    const std::optional<int> code = ReplyCode(line);
    if (code == 210) {
        StatusMessage("OK, CDDB database entry follows");
        EntryLines.fill({});
    } else if (code == 401 || code == 402 || code == 403 || code == 409) {
        State = 13;
        StatusMessage(code == 401   ? "Specified CDDB entry not found"
                      : code == 402 ? "Server error"
                      : code == 403 ? "Database entry is corrupt"
                                    : "No handshake");
    } else if (IsEndLine(line)) {
        State = 12;
        StatusMessage("Entry read");
    } else if (!line.empty() && std::string_view("#TDEP").find(line[0]) != std::string_view::npos) {
        StoreInFirstEmpty(EntryLines, Trim(line));
    } else {
        // Set before the call, so that the -1 of a closing connection replaces it and not the
        // other way round.
        State = 13;
        ParseGenericReply(line);
    }
}

void TCddb::ParseSitesLine(const std::string& line)
{
    if (!line.empty() && line[0] == '.') {
        State = 8;
        StatusMessage("Got sites");
    } else if (ReplyCode(line) == 210) {
        StatusMessage("OK, receiving sites");
        Servers.fill({});
    } else if (ReplyCode(line) == 401) {
        StatusMessage("No site information available");
    } else {
        TWordReader words(line);
        TServer server;
        server.Addr = words.Next();
        const std::string type = LowerCase(words.Next());
        // A protocol word other than "http" counts as CDDBP, and the HTTP requests refuse such a
        // server once it is selected.
        server.ServerType = type == "http" ? TServerType::HTTP : TServerType::CDDBP;
        // The words are read strictly in order: address, protocol, port, path, latitude,
        // longitude, then free text. A line whose third word is no number is dropped before it
        // takes a row.
        if (server.Addr.empty() || !TryStrToInt(words.Next(), server.Port))
            return;
        server.AdditionalAddr = words.Next();
        server.Location.Latitude = words.Next();
        server.Location.Longitude = words.Next();
        server.Location.Description = words.Rest();
        const auto free = std::find_if(Servers.begin(), Servers.end(), [](const TServer& s) { return s.Addr.empty(); });
        if (free != Servers.end())
            *free = std::move(server);
    }
}

bool TCddb::ParseSubmitReply(const std::string& line)
{
    const auto code = ReplyCode(line);
    if (code == 200)
        StatusMessage("OK, submission has been sent.");
    else if (code == 500)
        StatusMessage("Missing required header information.");
    else if (code == 501)
        StatusMessage("Invalid header information.");
    return code == 200;
}

// The local CD database.

template <typename Operation>
std::int32_t TCddb::WithLocalCDDB(Operation operation)
{
    // The library is opened for one operation and closed when this function returns. Only opening
    // it is inside the try block, so an exception from the operation itself reaches the caller.
    std::optional<TLocalCDDB> library;
    try {
        library.emplace(LocalCDDBPath, LocalCDDBDir);
    } catch (const ELocalCDDBError&) {
        StatusMessage("LocalCDDB.dll not found or invalid");
        return -1;
    }
    return operation(*library);
}

std::int32_t TCddb::SaveLocal()
{
    return WithLocalCDDB([this](TLocalCDDB& library) {
        if (CDInfo.Category.empty())
            CDInfo.Category = "misc";
        ++CDInfo.Revision;
        const std::int32_t result = library.WriteCDData(CDInfo);
        static const char* const failures[] = {"Invalid arguments", "Error creating the directory",
                                               "Error creating the file", "Error writing to file"};
        if (result <= -1 && result >= -4)
            StatusMessage(failures[-result - 1]);
        return result;
    });
}

std::int32_t TCddb::ReadLocal()
{
    return WithLocalCDDB([this](TLocalCDDB& library) {
        const std::int32_t result = library.ReadCDData(CDInfo);
        static const char* const failures[] = {"Invalid arguments", "Couldn't find the file", "Error reading file",
                                               "The file is corrupt"};
        if (result <= -1 && result >= -4)
            StatusMessage(failures[-result - 1]);
        // Uses the library that is already open. The entry lines are rebuilt from CDInfo whatever
        // the read gave, but the caller gets the result of the read.
        CreateEntryLinesWith(library);
        return result;
    });
}

std::int32_t TCddb::CreateEntryLinesWith(TLocalCDDB& library)
{
    const std::int32_t result = library.CreateCDDBString(CDInfo, EntryLines);
    if (result == -1)
        StatusMessage("The buffer is too small");
    return result;
}

std::int32_t TCddb::CreateEntryLines()
{
    return WithLocalCDDB([this](TLocalCDDB& library) { return CreateEntryLinesWith(library); });
}

std::int32_t TCddb::ParseEntryLines()
{
    return WithLocalCDDB([this](TLocalCDDB& library) {
        // The category is not taken from the entry: the value from the query is kept over the
        // parse and put back.
        const std::string category = CDInfo.Category;
        const std::int32_t result = library.ParseCDDBString(CDInfo, EntryLines);
        if (result == -4)
            StatusMessage("The entry is corrupt");
        CDInfo.Category = category;
        // Reads the disc again after the parse, so with a disc in the drive CDInfo's table of
        // contents and id describe that disc and not the entry's text.
        ReadTOC();
        return result;
    });
}

void TCddb::FindLocalMatches(TMatchList& matches)
{
    WithLocalCDDB([&](TLocalCDDB& library) {
        const std::int32_t result = library.FindMatches(CDInfo, matches);
        if (result == 0)
            StatusMessage("Match(es) found from local CD database");
        else if (result == -1)
            StatusMessage("No match(es) found from local CD database");
        return result;
    });
}
