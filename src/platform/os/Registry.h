#pragma once
// The read-only part of the registry under HKEY_LOCAL_MACHINE that the player reads, mapped
// onto the system's files below a root folder:
//   "\Hardware\Description\System\CentralProcessor\0" is the first processor of proc/cpuinfo:
//     "VendorIdentifier" its vendor_id, "Identifier" its model name;
//   "\Software\Microsoft\Windows\CurrentVersion" is etc/os-release (else usr/lib/os-release):
//     "ProductName" its NAME, "VersionNumber" its VERSION_ID, and "SubVersionNumber" the
//     kernel release (proc/sys/kernel/osrelease, the text uname reports).
// Key names are matched ignoring letter case, with or without the leading "\".
#include "platform/os/SystemFiles.h"

#include <string>
#include <utility>

class TRegistry {
public:
    explicit TRegistry(std::string Root = "/") : root_(std::move(Root)) {}

    // Opens an existing key (keys are never created); False when it is unknown or its file
    // cannot be read.
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey() { values_.clear(); open_ = false; }
    // The open key's value of that name; empty when the key or the value is missing.
    std::string ReadString(const std::string& Name) const;

private:
    std::string root_;
    TSystemFields values_;
    bool open_ = false;
};
