#pragma once
// Songs entering the playlist: file names made into playlist lines and a folder's songs by mask.
#include <string>
#include <vector>

// The add-files dialog's filter list, "All Supported Files" first.
extern const char* const OpenSongFilesFilter;
// The masks a folder's songs are collected by, in this order.
extern const char* const SongFolderMasks[13];

// A name that can become a playlist line: not empty, no control characters, storable.
bool IsAcceptableSongName(const std::string& Name);
// One playlist line per acceptable name, in order.
std::vector<std::string> SongNamesToPlaylistLines(const std::vector<std::string>& Names);

// Appends one playlist line per file of Folder whose name matches Mask ("*.ext", letter case
// ignored), in name order. Only regular files count, through links too: folders, FIFOs and
// devices are left out. Sub-folders are not searched and no entry is opened.
void AddDirFilesByMask(const std::string& Folder, const std::string& Mask, std::vector<std::string>& Lines);

// A folder path without its trailing "/"; the root stays "/".
std::string FolderWithoutTrailingSlash(const std::string& Folder);

// A CD entry: a line whose path has the extension ".cda" (any letter case).
bool IsCDEntry(const std::string& Line);
