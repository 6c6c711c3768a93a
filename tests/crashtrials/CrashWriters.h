#pragma once
// The player's writers, each able to write one of two distinct contents into a trial folder
// (the folder is the program folder, QUORVEL_HOME). A child process runs one of them in a loop
// and is killed inside or between its writes; afterwards the file must be one of the two
// contents.
#include <string>
#include <vector>

struct TCrashWriter {
    const char* Name;
    const char* Target;     // the file written, inside the trial folder
    const char* Temporary;  // the one temporary file (or journal) a kill may leave beside it
    // Writes content 0 or 1; false when the write failed.
    bool (*Write)(const std::string& folder, int content);
    // What the player does when it next opens the file (a tag file completes what a kill left
    // in its journal); none for the others.
    bool (*Open)(const std::string& folder) = nullptr;
};

extern const std::vector<TCrashWriter> CrashWriters;
const TCrashWriter* FindCrashWriter(const std::string& name);
