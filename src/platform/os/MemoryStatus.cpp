/*
 * Turns two lines of proc/meminfo into byte counts. The status is zeroed first, so an unreadable
 * file leaves zeros.
 */
#include "platform/os/MemoryStatus.h"

#include "platform/Conversions.h"
#include "platform/os/SystemFiles.h"

#include <limits>

namespace {

// A meminfo value such as "16314256 kB", in bytes; 0 when missing or malformed.
std::uint64_t Bytes(const TSystemFields& Fields, const char* Name)
{
    const auto it = Fields.find(Name);
    if (it == Fields.end())
        return 0;
    std::string number = it->second;
    std::uint64_t unit = 1;
    // "2048 kB" gives 2048 * 1024 = 2097152; a number without the suffix is taken as bytes.
    if (number.size() > 3 && SameText(number.substr(number.size() - 3), " kB")) {
        number = Trim(number.substr(0, number.size() - 3));
        unit = 1024;
    }
    std::int64_t value = 0;
    // Dividing the maximum by the unit tests for overflow without causing it.
    if (!TryStrToInt64(number, value) || value < 0 ||
        std::uint64_t(value) > std::numeric_limits<std::uint64_t>::max() / unit)
        return 0;
    return std::uint64_t(value) * unit;
}

} // namespace

void GlobalMemoryStatus(TMemoryStatus& Status, const std::string& Root)
{
    Status = {};
    const auto meminfo = ReadSystemFile(Root, "proc/meminfo");
    if (!meminfo)
        return;
    const TSystemFields fields = ParseColonFields(*meminfo);
    Status.dwTotalPhys = Bytes(fields, "MemTotal");
    // The choice goes by presence, so a malformed MemAvailable gives 0 and does not fall back to
    // MemFree.
    Status.dwAvailPhys = fields.count("MemAvailable") ? Bytes(fields, "MemAvailable") : Bytes(fields, "MemFree");
}
