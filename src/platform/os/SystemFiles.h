#pragma once
// The system's description files below a root folder ("/" on the running system, a test folder
// otherwise): "name: value" lines of /proc and "NAME=value" lines of os-release.
#include <map>
#include <optional>
#include <string>

using TSystemFields = std::map<std::string, std::string>;

// The text of the file below Root, when it can be read.
std::optional<std::string> ReadSystemFile(const std::string& Root, const std::string& Name);

// "name<blanks>: value" lines up to the first empty line; names and values trimmed, the first
// occurrence of a name kept, lines without a name skipped.
TSystemFields ParseColonFields(const std::string& Text);
// os-release's NAME=value lines: a value in double quotes loses them and its backslash escapes,
// one in single quotes loses them; comments and malformed lines are skipped.
TSystemFields ParseOsReleaseFields(const std::string& Text);
