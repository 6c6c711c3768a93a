#pragma once
/* The calling interface of the local CD database library LocalCDDatabase/LocalCDDB.so,
   shared by the library and the player. Every text field points at a NUL-terminated text;
   the records use natural C alignment. */
#include <stddef.h>
#include <stdint.h>

#define LOCALCDDB_TEXT_BUFFER_SIZE 512
#define LOCALCDDB_MATCH_COUNT 100
#define LOCALCDDB_MATCH_BUFFER_SIZE 32
#define LOCALCDDB_TRACK_ENTRIES 100

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    uint8_t Minute;
    uint8_t Second;
    uint8_t Frame;
    uint8_t Reserved;
    int32_t IsAudio; /* -1 audio, 0 data */
} TLocalCDDBTOCEntry;

typedef struct {
    char* DiscID;
    char* Artist;
    char* Title;
    char* Year;
    char* Genre;
    char* ExtData;
    char* TrackTitles[LOCALCDDB_TRACK_ENTRIES];
    char* TrackExtData[LOCALCDDB_TRACK_ENTRIES];
    char* Category;
    int32_t Revision;
    uint8_t NumTracks;
    TLocalCDDBTOCEntry LeadOut;
    TLocalCDDBTOCEntry Tracks[LOCALCDDB_TRACK_ENTRIES];
} TLocalCDDBRecord;

/* Results: 0 or more for success. Write: -1 invalid arguments, -2 the category folder could
   not be made, -3 no file can be made in it, -4 the file could not be written. Read: -1 invalid
   arguments, -2 no such entry, -3 unreadable, -4 corrupt. Parse: -4 corrupt. Create: -1 the
   buffer is too small. FindMatches: -1 none. */
typedef int32_t (*TSetVersionProc)(const char* clientName, int32_t textBufferSize);
typedef int32_t (*TWriteCDDataProc)(TLocalCDDBRecord* record, const char* dir, int32_t reserved);
typedef int32_t (*TReadCDDataProc)(TLocalCDDBRecord* record, const char* dir, const char* discId, int32_t reserved);
typedef int32_t (*TCreateCDDBStringProc)(TLocalCDDBRecord* record, char* buffer, int32_t bufferSize);
typedef int32_t (*TParseCDDBStringProc)(TLocalCDDBRecord* record, const char* text);
/* matches: LOCALCDDB_MATCH_COUNT buffers of LOCALCDDB_MATCH_BUFFER_SIZE bytes, each given one
   "category discid" text. */
typedef int32_t (*TFindMatchesProc)(TLocalCDDBRecord* record, const char* dir, int32_t reserved, char** matches);

#ifdef __cplusplus
}

// The layout both sides rely on: 207 text pointers, then the revision and the table of
// contents; with 32-bit pointers the record is 1644 bytes.
static_assert(sizeof(TLocalCDDBTOCEntry) == 8);
static_assert(offsetof(TLocalCDDBRecord, TrackTitles) == 6 * sizeof(char*));
static_assert(offsetof(TLocalCDDBRecord, TrackExtData) == 106 * sizeof(char*));
static_assert(offsetof(TLocalCDDBRecord, Category) == 206 * sizeof(char*));
static_assert(offsetof(TLocalCDDBRecord, Revision) == 207 * sizeof(char*));
static_assert(offsetof(TLocalCDDBRecord, NumTracks) == 207 * sizeof(char*) + 4);
static_assert(offsetof(TLocalCDDBRecord, LeadOut) == 207 * sizeof(char*) + 8);
static_assert(offsetof(TLocalCDDBRecord, Tracks) == 207 * sizeof(char*) + 16);
static_assert(sizeof(TLocalCDDBRecord) == 207 * sizeof(char*) + 816);
static_assert(sizeof(char*) != 4 || sizeof(TLocalCDDBRecord) == 1644);
#endif
