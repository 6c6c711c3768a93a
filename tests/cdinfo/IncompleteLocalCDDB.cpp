// Five of the six exports of the local CD database library: FindMatches is missing.
#include "localcddb/LocalCDDBApi.h"

extern "C" {
int32_t SetVersion(const char*, int32_t) { return 0; }
int32_t WriteCDData(TLocalCDDBRecord*, const char*, int32_t) { return 0; }
int32_t ReadCDData(TLocalCDDBRecord*, const char*, const char*, int32_t) { return 0; }
int32_t CreateCDDBString(TLocalCDDBRecord*, char*, int32_t) { return 0; }
int32_t ParseCDDBString(TLocalCDDBRecord*, const char*) { return 0; }
}
