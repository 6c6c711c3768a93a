// The child of the crash trials: crash_trial_writer WRITER FOLDER [CONTENT | open] writes the
// two contents of one writer in turn until it is killed, or the one content given once, or
// opens the file as the player next would. Exits 3 when that fails, 2 on a wrong call.
#include "CrashWriters.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const TCrashWriter* writer = argc == 3 || argc == 4 ? FindCrashWriter(argv[1]) : nullptr;
    if (!writer)
        return 2;
    ::setenv("QUORVEL_HOME", argv[2], 1);
    if (argc == 4 && std::string(argv[3]) == "open")
        return !writer->Open || writer->Open(argv[2]) ? 0 : 3;
    if (argc == 4)
        return writer->Write(argv[2], std::atoi(argv[3])) ? 0 : 3;
    for (int content = 1;; content ^= 1)
        if (!writer->Write(argv[2], content))
            return 3;
}
