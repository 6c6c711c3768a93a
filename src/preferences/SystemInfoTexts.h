#pragma once
// The system information dialog's values, read through the registry and the memory status.
#include "platform/os/Registry.h"

#include <cstdint>
#include <string>

// The processor key's "VendorIdentifier" and "Identifier" joined by a blank; a part whose key
// does not open stays empty.
std::string ProcessorText(TRegistry& Registry);
// The current-version key's "ProductName", "VersionNumber" and "SubVersionNumber" with a blank
// after each of the first two; a missing value is an empty text.
std::string OperatingSystemText(TRegistry& Registry);
// Bytes / 1,048,576, rounded (halves to even), + " MBytes".
std::string MemoryText(std::uint64_t Bytes);
