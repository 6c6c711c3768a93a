#pragma once
// The local CD database library loaded from the built program folder, as the player loads it,
// and a transfer record whose texts the test owns.
#include "localcddb/LocalCDDBApi.h"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>

struct LocalCDDBLibrary {
    LocalCDDBLibrary()
        : handle(::dlopen(QUORVEL_PROGRAM_DIR "/LocalCDDatabase/LocalCDDB.so", RTLD_NOW | RTLD_LOCAL)),
          Write(handle ? reinterpret_cast<TWriteCDDataProc>(::dlsym(handle, "WriteCDData")) : nullptr)
    {
    }
    ~LocalCDDBLibrary()
    {
        if (handle)
            ::dlclose(handle);
    }
    LocalCDDBLibrary(const LocalCDDBLibrary&) = delete;
    LocalCDDBLibrary& operator=(const LocalCDDBLibrary&) = delete;

    void* handle;
    TWriteCDDataProc Write;
};

// Every text field points at a buffer of its own, empty until set.
struct OwnedCDDBRecord {
    OwnedCDDBRecord()
    {
        char** fields[] = {&record.DiscID, &record.Artist, &record.Title, &record.Year, &record.Genre,
                           &record.ExtData, &record.Category};
        std::size_t next = 0;
        for (char** field : fields)
            *field = texts[next++].data();
        for (int i = 0; i < LOCALCDDB_TRACK_ENTRIES; ++i) {
            record.TrackTitles[i] = texts[next++].data();
            record.TrackExtData[i] = texts[next++].data();
        }
        record.NumTracks = 1;
        record.Tracks[0] = {0, 2, 0, 0, -1};
        record.LeadOut = {3, 0, 0, 0, 0};
    }
    static void Set(char* field, const std::string& text)
    {
        std::strncpy(field, text.c_str(), LOCALCDDB_TEXT_BUFFER_SIZE - 1);
    }

    std::array<std::array<char, LOCALCDDB_TEXT_BUFFER_SIZE>, 207> texts{};
    TLocalCDDBRecord record{};
};
