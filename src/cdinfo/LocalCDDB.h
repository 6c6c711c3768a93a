#pragma once
// The bridge to the local CD database library: loads it from its path for the life of one
// object, hands it the folder of its entries, and converts between TCDInfo and the library's
// record.
#include "cdinfo/Cddb.h"
#include "localcddb/LocalCDDBApi.h"

#include <stdexcept>
#include <string>

class ELocalCDDBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TLocalCDDB {
public:
    // Throws ELocalCDDBError "Dll not found" or "Dll is invalid. Maybe a wrong version?".
    TLocalCDDB(const std::string& libraryPath, const std::string& dir);
    ~TLocalCDDB();
    TLocalCDDB(const TLocalCDDB&) = delete;
    TLocalCDDB& operator=(const TLocalCDDB&) = delete;

    std::int32_t SetVersion();
    std::int32_t WriteCDData(const TCDInfo& info);
    std::int32_t ReadCDData(TCDInfo& info);
    std::int32_t ParseCDDBString(TCDInfo& info, const TEntryArray& lines);
    std::int32_t CreateCDDBString(const TCDInfo& info, TEntryArray& lines);
    std::int32_t FindMatches(const TCDInfo& info, TMatchList& matches);

private:
    void* handle_ = nullptr;
    std::string Dir;
    TSetVersionProc setVersion_ = nullptr;
    TWriteCDDataProc writeCDData_ = nullptr;
    TReadCDDataProc readCDData_ = nullptr;
    TCreateCDDBStringProc createCDDBString_ = nullptr;
    TParseCDDBStringProc parseCDDBString_ = nullptr;
    TFindMatchesProc findMatches_ = nullptr;
};
