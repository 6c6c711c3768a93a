/*
 * Answers two fixed registry keys from system files. Opening a key reads its files at once and
 * stores the values under registry names; ReadString then only looks them up, so later changes to
 * the files show after the next open.
 */
#include "platform/os/Registry.h"

#include "platform/Conversions.h"

namespace {

const char* const ProcessorKey = "hardware\\description\\system\\centralprocessor\\0";
const char* const CurrentVersionKey = "software\\microsoft\\windows\\currentversion";

// The key constants are lower case without outer backslashes, so "\Software\...\CurrentVersion\"
// must be brought to that form before comparing.
std::string NormalisedKey(const std::string& Key)
{
    std::string key = LowerCase(Key);
    while (!key.empty() && key.front() == '\\')
        key.erase(0, 1);
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    return key;
}

// To[Name] := From[Field], when From has it.
void Take(TSystemFields& To, const char* Name, const TSystemFields& From, const char* Field)
{
    // A missing field leaves no entry, and the key still opens; ReadString then gives an empty
    // string.
    const auto it = From.find(Field);
    if (it != From.end())
        To[Name] = it->second;
}

} // namespace

bool TRegistry::OpenKeyReadOnly(const std::string& Key)
{
    // Closing first means a failed open leaves no values of the previous key behind.
    CloseKey();
    const std::string key = NormalisedKey(Key);
    if (key == ProcessorKey) {
        const auto cpuinfo = ReadSystemFile(root_, "proc/cpuinfo");
        if (!cpuinfo)
            return false;
        const TSystemFields fields = ParseColonFields(*cpuinfo);
        Take(values_, "VendorIdentifier", fields, "vendor_id");
        Take(values_, "Identifier", fields, "model name");
    } else if (key == CurrentVersionKey) {
        auto release = ReadSystemFile(root_, "etc/os-release");
        if (!release)
            release = ReadSystemFile(root_, "usr/lib/os-release");
        if (!release)
            return false;
        const TSystemFields fields = ParseOsReleaseFields(*release);
        Take(values_, "ProductName", fields, "NAME");
        Take(values_, "VersionNumber", fields, "VERSION_ID");
        // The kernel release is optional: without it the key opens and lacks only this value.
        if (const auto kernel = ReadSystemFile(root_, "proc/sys/kernel/osrelease"))
            values_["SubVersionNumber"] = Trim(*kernel);
    } else {
        return false;
    }
    open_ = true;
    return true;
}

std::string TRegistry::ReadString(const std::string& Name) const
{
    const auto it = values_.find(Name);
    return open_ && it != values_.end() ? it->second : std::string();
}
