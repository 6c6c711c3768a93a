// The memory status over fake meminfo files.
#include "platform/os/MemoryStatus.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryStatus, ReadsTotalAndAvailableBytes)
{
    // A kB figure is multiplied by 1024, so 2048 kB becomes 2097152 bytes. Without MemAvailable
    // the MemFree figure is used, and words, negative numbers and values too large for 64 bits
    // read as 0.
    const struct {
        const char* meminfo;
        std::uint64_t total, available;
    } cases[] = {
        {"MemTotal:       16314256 kB\nMemFree:         1000 kB\nMemAvailable:    8000000 kB\n", 16314256ull * 1024,
         8000000ull * 1024},
        {"MemTotal: 2048 kB\nMemFree: 1024 kB\n", 2048 * 1024, 1024 * 1024},  // an old kernel: no MemAvailable
        {"MemTotal: 4096\n", 4096, 0},                                      // no unit: bytes
        {"MemTotal: lots kB\nMemAvailable: -5 kB\n", 0, 0},
        {"MemTotal: 99999999999999999999 kB\n", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        TempDir root;
        root.write("proc/meminfo", c.meminfo);
        // Both fields start at 1, so a 0 expected below has to be written by the call and cannot
        // be left over.
        TMemoryStatus status{1, 1};
        GlobalMemoryStatus(status, root.path());
        EXPECT_EQ(status.dwTotalPhys, c.total) << c.meminfo;
        EXPECT_EQ(status.dwAvailPhys, c.available) << c.meminfo;
    }
}

TEST(MemoryStatus, AMissingFileGivesZeros)
{
    TempDir root;
    TMemoryStatus status{1, 1};
    GlobalMemoryStatus(status, root.path());
    EXPECT_EQ(status.dwTotalPhys, 0u);
    EXPECT_EQ(status.dwAvailPhys, 0u);
}

TEST(MemoryStatus, TheRunningSystemHasMemory)
{
    // No folder is passed here, so the real system is read and only relations between the figures
    // can be checked.
    TMemoryStatus status;
    GlobalMemoryStatus(status);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_GT(status.dwAvailPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
}

} // namespace
