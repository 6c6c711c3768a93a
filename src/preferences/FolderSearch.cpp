/*
 * Collects directory entries as full paths, through one sorted listing that the three searches
 * share. Results are appended, so what the caller's list already holds stays.
 */
#include "preferences/FolderSearch.h"

#include "platform/Paths.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::vector<std::string> EntryNames(const std::string& Folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A read error ends the loop and keeps the names found so far.
    for (std::filesystem::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Plain string order: "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void FindFilesInFolder(const std::string& Folder, const std::string& Mask, std::vector<std::string>& List)
{
    for (const std::string& name : EntryNames(Folder))
        if (::fnmatch(Mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            List.push_back(JoinPath(Folder, name));
}

void FindFilesInFolderAndSubfolders(const std::string& Folder, const std::string& Mask,
                                    std::vector<std::string>& List)
{
    FindFilesInFolder(Folder, Mask, List);
    // Plain files are tried as folders too; they cannot be listed, so they add nothing.
    for (const std::string& name : EntryNames(Folder))
        FindFilesInFolder(JoinPath(Folder, name), Mask, List);
}

void ListSubfolders(const std::string& Folder, std::vector<std::string>& List)
{
    for (const std::string& name : EntryNames(Folder))
        List.push_back(JoinPath(Folder, name));
}
