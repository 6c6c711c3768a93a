#pragma once
// File names split at "/" only: a name may hold "\" and ":".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string ExtractFilePath(std::string_view path);  // up to and including the last "/"
std::string ExtractFileName(std::string_view path);  // after the last "/"
std::string ExtractFileExt(std::string_view path);   // from the last "." of the name, dot included
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string JoinPath(std::string_view folder, std::string_view name);
bool FileExists(const std::string& path);       // a regular file
bool DirectoryExists(const std::string& path);

// The running executable's folder (no trailing "/").
std::string ExecutableFolder();
// The program folder: QUORVEL_HOME when set, else the executable's folder (no trailing "/").
// It holds what the player writes: settings, playlist, presets, vis.ini, the CD entries.
std::string ProgramFolder();
// Creates the program folder when it does not exist. Empty when the folder is there, else
// "<folder>: <reason>".
std::string CreateProgramFolder();
// True when the last CreateProgramFolder could not make the folder: the player's own files
// in it (settings, playlist, presets, vis.ini) are then neither written nor reported.
bool ProgramFolderMissing();
// What the player ships (skins, plug-in folders, the local CD database library, notes): NAME
// ("a/b" allowed, letter case ignored) in the program folder when it is there, else beside
// the executable. The executable's folder is only read.
std::string ShippedPath(std::string_view name);
// NAME beside the executable, letter case ignored; the exact spelling when it is not there.
std::string InstalledPath(std::string_view name);
// The folders that ShippedPath looks in for the folder NAME, in its order: the program folder's
// when it has one, then the one beside the executable; each once, and only those that exist.
std::vector<std::string> ShippedFolders(std::string_view name);
// A path into some install's shipped folder NAME ("<any>/NAME", or a name at most DEPTH levels
// below it) as ShippedPath gives that place: a program folder kept after the install moved, or
// shared by two installs, names the running one's. Any other path is returned as it is.
std::string ShippedPathOf(std::string_view path, std::string_view name, int depth);
// The executable's full name inside the program folder; the settings, playlist and presets
// files are named after it.
std::string ProgramExeName();

// The user's music folder: the XDG music directory, else the home folder.
std::string UserMusicFolder();

// Resolves NAME ("a/b/c" allowed) below FOLDER ignoring ASCII letter case, one component at a
// time: the exact name first, else the first case-insensitive match in sorted order.
std::optional<std::string> ResolveFileIgnoringCase(const std::string& folder, std::string_view name);
