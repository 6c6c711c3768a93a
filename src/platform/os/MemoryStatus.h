#pragma once
// The machine's physical memory as proc/meminfo below a root folder reports it.
#include <cstdint>
#include <string>

struct TMemoryStatus {
    std::uint64_t dwTotalPhys = 0;  // bytes: MemTotal
    std::uint64_t dwAvailPhys = 0;  // bytes: MemAvailable, else MemFree
};

// Fills the status; a value whose line is missing or malformed, or a file that cannot be read,
// gives 0.
void GlobalMemoryStatus(TMemoryStatus& Status, const std::string& Root = "/");
