/*
 * Reads a system file below a root folder and turns its lines into a name-to-value map, with one
 * parser for each of two line formats.
 */
#include "platform/os/SystemFiles.h"

#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

std::optional<std::string> ReadSystemFile(const std::string& Root, const std::string& Name)
{
    std::string bytes;
    if (ReadFileBytes(JoinPath(Root, Name), bytes) != TextReadResult::Ok)
        return std::nullopt;
    return DecodeTextBytes(bytes);
}

TSystemFields ParseColonFields(const std::string& Text)
{
    TSystemFields fields;
    for (const std::string& line : SplitLines(Text)) {
        // proc/cpuinfo separates processors by an empty line, so stopping here keeps the first one
        // only.
        if (Trim(line).empty())
            break;
        const std::size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? std::string() : Trim(line.substr(0, colon));
        // emplace does not replace an existing name, which keeps the first value.
        if (!name.empty())
            fields.emplace(name, Trim(line.substr(colon + 1)));
    }
    return fields;
}

namespace {

std::string UnquotedValue(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return value.substr(1, value.size() - 2);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return value;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // The bound keeps the closing quote from being taken as escaped. "a\"b" becomes a"b, while
        // a backslash directly before the closing quote stays in the value.
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

} // namespace

TSystemFields ParseOsReleaseFields(const std::string& Text)
{
    TSystemFields fields;
    for (const std::string& raw : SplitLines(Text)) {
        const std::string line = Trim(raw);
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos || equals == 0)
            continue;
        // Assignment replaces, so here the last line of a repeated name counts, as in a shell.
        fields[line.substr(0, equals)] = UnquotedValue(line.substr(equals + 1));
    }
    return fields;
}
