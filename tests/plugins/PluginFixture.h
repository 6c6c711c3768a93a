#pragma once
// A program folder for the plug-in hosts' tests (QUORVEL_HOME) with plug-in folders, into
// which the test plug-ins and the project's own are copied.
#include "TempDir.h"

#include <string>
#include <vector>

struct TVisProbeState;
struct TDSPProbeState;

class TPluginFolders {
public:
    TPluginFolders();
    ~TPluginFolders();

    // Copies the test plug-in file NAME into FOLDER (below the program folder) as AS (NAME when
    // empty); returns the copy's path.
    std::string AddProbe(const std::string& Folder, const std::string& Name, const std::string& As = {}) const;
    // Copies one of the program's own plug-ins (path below the built program folder).
    std::string AddOwn(const std::string& RelativePath) const;
    const TempDir& Home() const { return home_; }

    // A test plug-in's recorder, through a handle of the test's own that keeps the library
    // loaded (and its record) until the folders go.
    TVisProbeState& VisProbe(const std::string& Path);
    TDSPProbeState& DSPProbe(const std::string& Path);

private:
    void* ProbeState(const std::string& Path);

    TempDir home_;
    std::vector<void*> handles_;
};
