#pragma once
// The preferences dialog's folder searches. Entries come in name order; masks are matched
// ignoring letter case ("*" and "?" wildcards). A folder that cannot be read adds nothing.
#include <functional>
#include <string>
#include <vector>

// Adds the full path of every entry of FOLDER whose name matches MASK.
void FindFilesInFolder(const std::string& Folder, const std::string& Mask, std::vector<std::string>& List);
// FindFilesInFolder on FOLDER, then on every entry of it: files one folder level deep, the
// folder's own first.
void FindFilesInFolderAndSubfolders(const std::string& Folder, const std::string& Mask,
                                    std::vector<std::string>& List);
// Adds the full path of every entry of FOLDER, sub-folders and plain files alike.
void ListSubfolders(const std::string& Folder, std::vector<std::string>& List);

using TFolderSearch = std::function<void(const std::string& Folder, std::vector<std::string>& List)>;
// Runs SEARCH on each of FOLDERS and adds what it finds in the order one folder would give: an
// entry whose path below its folder (letter case ignored) an earlier folder holds too is left out.
void SearchFolders(const std::vector<std::string>& Folders, const TFolderSearch& Search,
                   std::vector<std::string>& List);
