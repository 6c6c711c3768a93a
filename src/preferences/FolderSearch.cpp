/*
 * Reads folder entries in sorted order, filters them by a mask, and merges what one search finds
 * in several folders. The listing functions go through EntryNames and append to the caller's list,
 * which they never clear. SearchFolders runs the given search folder by folder, splits each path
 * into the names below its folder, drops what an earlier folder already gave, and sorts the rest
 * by depth and name before appending.
 */
#include "preferences/FolderSearch.h"

#include "platform/Conversions.h"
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
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop then
    // ends with the names read so far, possibly none.
    for (std::filesystem::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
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
    // Plain files are tried as folders too; opening one fails quietly, so it adds nothing.
    for (const std::string& name : EntryNames(Folder))
        FindFilesInFolder(JoinPath(Folder, name), Mask, List);
}

void ListSubfolders(const std::string& Folder, std::vector<std::string>& List)
{
    for (const std::string& name : EntryNames(Folder))
        List.push_back(JoinPath(Folder, name));
}

void SearchFolders(const std::vector<std::string>& Folders, const TFolderSearch& Search,
                   std::vector<std::string>& List)
{
    struct TFound {
        std::vector<std::string> Names;  // the path below its folder, name by name
        std::string Path;
    };
    std::vector<TFound> found;
    const auto sameNames = [](const TFound& a, const TFound& b) {
        return std::equal(a.Names.begin(), a.Names.end(), b.Names.begin(), b.Names.end(), SameText);
    };
    for (const std::string& folder : Folders) {
        std::vector<std::string> paths;
        Search(folder, paths);
        // Duplicates are sought among earlier folders' entries alone, so Foo and foo in one folder
        // both stay.
        const std::size_t earlier = found.size();
        for (std::string& path : paths) {
            TFound entry{{}, std::move(path)};
            // With folder /a and path /a/x/y.so, the offset 3 gives the names x and y.so.
            for (std::size_t start = JoinPath(folder, "").size(); start <= entry.Path.size();) {
                const std::size_t slash = std::min(entry.Path.find('/', start), entry.Path.size());
                entry.Names.push_back(entry.Path.substr(start, slash - start));
                start = slash + 1;
            }
            if (std::none_of(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(earlier),
                             [&](const TFound& f) { return sameNames(f, entry); }))
                found.push_back(std::move(entry));
        }
    }
    // A folder's own entries first, then those of its sub-folders, each in name order.
    std::stable_sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
        // Depth decides first: z.svp comes before a/b.svp.
        return a.Names.size() != b.Names.size() ? a.Names.size() < b.Names.size() : a.Names < b.Names;
    });
    for (TFound& f : found)
        List.push_back(std::move(f.Path));
}
