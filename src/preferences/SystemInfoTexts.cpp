/*
 * Builds the dialog's value texts: registry parts are appended one after another to a string, and
 * byte counts become whole megabytes.
 */
#include "preferences/SystemInfoTexts.h"

#include "platform/Conversions.h"

namespace {

const char* const ProcessorKey = "\\Hardware\\Description\\System\\CentralProcessor\\0";
const char* const CurrentVersionKey = "\\Software\\Microsoft\\Windows\\CurrentVersion";

// When KEY opens: Text += Before + its value NAME + After.
void AddKeyValue(TRegistry& Registry, const char* Key, const char* Name, const char* Before, const char* After,
                 std::string& Text)
{
    if (Registry.OpenKeyReadOnly(Key))
        Text += Before + Registry.ReadString(Name) + After;
    // Runs whether or not the key opened, so the next part starts without this key and can open
    // its own.
    Registry.CloseKey();
}

} // namespace

std::string ProcessorText(TRegistry& Registry)
{
    std::string text;
    AddKeyValue(Registry, ProcessorKey, "VendorIdentifier", "", "", text);
    AddKeyValue(Registry, ProcessorKey, "Identifier", " ", "", text);
    return text;
}

std::string OperatingSystemText(TRegistry& Registry)
{
    std::string text;
    AddKeyValue(Registry, CurrentVersionKey, "ProductName", "", " ", text);
    AddKeyValue(Registry, CurrentVersionKey, "VersionNumber", "", " ", text);
    AddKeyValue(Registry, CurrentVersionKey, "SubVersionNumber", "", "", text);
    return text;
}

// 2,621,440 bytes are 2.5 units and give "2 MBytes", while 3,670,016 bytes are 3.5 and give "4
// MBytes".
std::string MemoryText(std::uint64_t Bytes) { return IntToStr(Round(double(Bytes) / 1048576.0)) + " MBytes"; }
