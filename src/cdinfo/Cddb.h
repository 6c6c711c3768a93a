#pragma once
// The CD information of one disc, the tables of the CDDB client and the client component
// TCddb: disc identifier, drive selection, freedb over HTTP and the local CD database.
#include "platform/http/HttpCli.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TCDTOCEntry {
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    std::uint8_t Frame = 0;
    std::int32_t IsAudio = 0;  // -1 audio, 0 data; 0 in the lead-out
    bool operator==(const TCDTOCEntry&) const = default;
};

inline constexpr int CDTOCEntryCount = 100;
inline constexpr int MaxCDTracks = 99;

struct TCDTOC {
    std::uint8_t NumTracks = 0;
    TCDTOCEntry LeadOut;
    std::array<TCDTOCEntry, CDTOCEntryCount> Tracks{};
    bool operator==(const TCDTOC&) const = default;
};

using TStringArray = std::array<std::string, 100>;

struct TCDInfo {
    std::string DiscID;
    std::string Artist;
    std::string Title;
    std::string Year;
    std::string Genre;
    std::string ExtData;
    TStringArray TrackTitles;
    TStringArray TrackExtData;
    std::string Category;
    std::int32_t Revision = 0;
    TCDTOC TOC;
    bool operator==(const TCDInfo&) const = default;
};

using TMatchArray = std::array<std::string, 100>;
using TEntryArray = std::array<std::string, 512>;

enum class TServerType { CDDBP = 0, HTTP = 1 };
enum class TSubmissionType { TEST = 0, SUBMIT = 1 };

struct TLocation {
    std::string Latitude;
    std::string Longitude;
    std::string Description;
};

struct TServer {
    std::string Addr;  // empty: a free entry
    std::string AdditionalAddr;
    TServerType ServerType = TServerType::CDDBP;
    std::int32_t Port = 0;
    TLocation Location;
};

struct TMatch {
    std::string FirstWord;
    std::string Remainder;
};
using TMatchList = std::array<TMatch, 100>;

inline constexpr int MaxCDDrives = 26;

// One CD-ROM drive; on Linux it is named by its device path.
struct TCDDrive {
    std::uint8_t HaId = 0;
    std::uint8_t Target = 0;
    std::uint8_t Lun = 0;
    std::string Vendor;
    std::string Product;
    std::string ProductRevision;
    std::string VendorSpecific;
    std::string DriveDescription;
    std::string Device;
};

struct TCDDrives {
    std::uint8_t CurrentDrive = 0;
    std::uint8_t DriveCount = 0;
    std::array<TCDDrive, MaxCDDrives> Drives;
};

class TCddb;
class TLocalCDDB;
using TStatusEvent = std::function<void(TCddb& Sender, const std::string& Text)>;
using TMatchEvent = std::function<void(TCddb& Sender, const TMatchArray& Matches, std::int32_t& RightOne)>;

std::uint32_t CddbDiscId(const TCDTOC& TOC);
// Eight hexadecimal digits: lower case as computed from a table of contents, upper case where
// the protocol's texts use "%8.8x".
std::string DiscIdText(std::uint32_t id, bool upperCase = false);
std::string CddbQueryText(const TCDTOC& TOC);

// 1-based position of the first space, or the length of the text when there is none.
std::size_t FirstSpacePos(std::string_view text);
std::string LeftPart(std::string_view text, std::size_t n);
std::string RightPart(std::string_view text, std::size_t n);
int DigitSum(int n);

// "+" for a space, letters, digits and "." as they are, every other byte as %XX.
std::string UrlEncode(std::string_view text);
// "user host" from user@host (split at the last "@"); empty without "@".
std::string HelloUserHost(std::string_view address);
// The reply body cut into lines at CR LF, CR or LF.
std::vector<std::string> StreamToLines(std::string_view body);

class TCddb {
public:
    TCddb();
    TCddb(const TCddb&) = delete;
    TCddb& operator=(const TCddb&) = delete;

    // Properties.
    bool InternalTOCRetrieve = false;
    std::string LocalCDDBPath;  // the library
    std::string LocalCDDBDir;   // the folder of its entries
    // The shipped library, keeping its entries in the program folder.
    void UseProgramLocalCDDB();
    TStatusEvent OnStatusMessage;
    TStatusEvent OnDataExchange;
    TMatchEvent OnMatch;
    std::string EmailUser;  // the user's own; empty until typed
    std::string ServerAddr;
    std::string ServerAdditionalAddr;
    TServerType ServerType = TServerType::CDDBP;
    TSubmissionType SubmissionType = TSubmissionType::TEST;
    std::string ClientName;
    std::string ClientVersion;
    std::string ServerPort;
    std::string EmailSubmit;
    std::string ServerLatitude;
    std::string ServerLongitude;
    std::string ServerDescription;
    std::string ClientComments;
    const std::string& NoteToUser() const { return noteToUser_; }
    void SetNoteToUser(std::string_view note);  // keeps the first 70 characters

    TCDDrives DriveTable;
    TCDInfo CDInfo;
    TMatchArray Matches;
    TEntryArray EntryLines;
    std::array<TServer, 100> Servers;
    std::int32_t State = -1;
    THttpCli HttpClient;

    TCDInfo& GetCDInfoRecord() { return CDInfo; }
    TServer GetServer(std::int32_t Index) const;

    // Drives: true when the table of contents was read.
    bool SelectDriveByIndex(std::uint8_t Index);
    // Device: the drive's device path, or the drive root of its track names ("/dev/sr0/").
    bool SelectDrive(const std::string& Device);
    bool ReadTOC();

    // freedb over HTTP: 0 when the request completed, -1 when refused or failed.
    std::int32_t HttpQuery();
    std::int32_t HttpRead();  // 0 only when the entry was read whole
    std::int32_t HttpSites();
    std::int32_t HttpSubmit();  // 0 only when the server accepted the submission

    // One line of a reply of each kind.
    void ParseQueryLine(const std::string& line);
    void ParseReadLine(const std::string& line);
    void ParseSitesLine(const std::string& line);
    // True for the server's acceptance (code 200).
    bool ParseSubmitReply(const std::string& line);

    // The local CD database: the library's result, or -1 when it cannot be used.
    std::int32_t SaveLocal();
    std::int32_t ReadLocal();
    std::int32_t CreateEntryLines();
    std::int32_t ParseEntryLines();
    void FindLocalMatches(TMatchList& matches);

private:
    void StatusMessage(const std::string& text);
    void DataExchange(const std::string& text);
    void ParseGenericReply(const std::string& line);
    // A query reply without a usable match.
    void NoMatch();
    void HttpCommandHook(std::string& line);
    std::int32_t HttpGet(const std::string& url, const char* status, std::int32_t sentState,
                         void (TCddb::*parseLine)(const std::string&));
    std::string HelloText() const;
    template <typename Operation>
    std::int32_t WithLocalCDDB(Operation operation);
    std::int32_t CreateEntryLinesWith(TLocalCDDB& library);

    std::string noteToUser_;
};
