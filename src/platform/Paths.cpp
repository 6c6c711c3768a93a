/*
 * Turns path text and folder settings into the places where the player finds and keeps its files.
 * The split and join functions work on text alone, while the rest asks the file system.
 * ExecutablePath and ProgramFolder supply the two base folders, and the shipped-file lookups try
 * the program folder before the executable's folder, matching each component through
 * ResolveFileIgnoringCase. CreateProgramFolder records its outcome in a file-wide flag that
 * ProgramFolderMissing reads, so the flag means nothing until that call has been made.
 */
#include "platform/Paths.h"

#include "platform/Conversions.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

// Keeps the slash so that this and ExtractFileName add up to the whole path: "/a/b.mp3" gives
// "/a/" and "b.mp3". A path without a slash gives an empty folder.
std::string ExtractFilePath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: in "/my.music/song" the dot is at 3 and the
    // slash at 9, so there is no extension. A name that starts with its only dot, such as
    // ".config", is all extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    // The old extension is cut off by its length, so a path without one just gets ext appended.
    const std::string old = ExtractFileExt(path);
    return std::string(path.substr(0, path.size() - old.size())) + std::string(ext);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    // Without this case an empty folder would turn a relative name into one below the root.
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    return out + std::string(name);
}

bool FileExists(const std::string& path)
{
    // The overload with an error code returns false where the other would throw, so an unreachable
    // path counts as no file.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

namespace {

// Read once, at start-up: once the executable is replaced (a package upgrade), the link names
// the old one "quorvel (deleted)".
const std::string& ExecutablePath()
{
    static const std::string path = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // If the link cannot be read, the bare name has no slash, ExecutableFolder is empty and
        // names joined to it are relative.
        return ec ? std::string("quorvel") : exe.string();
    }();
    return path;
}

} // namespace

std::string ExecutableFolder()
{
    const std::string folder = ExtractFilePath(ExecutablePath());
    // Drops the trailing slash, except for the root: "/usr/bin/" becomes "/usr/bin" but "/" stays.
    return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

std::string ProgramFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* home = std::getenv("QUORVEL_HOME"); home && *home) {
        std::string folder = home;
        // Stops at one character so that "/" survives; "/opt/q//" becomes "/opt/q".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    return ExecutableFolder();
}

namespace {

bool g_programFolderMissing = false;

} // namespace

std::string CreateProgramFolder()
{
    const std::string folder = ProgramFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder's presence afterwards decides, not the error code, since the folder may have been
    // there before.
    g_programFolderMissing = !DirectoryExists(folder);
    if (!g_programFolderMissing)
        return {};
    // When the creation reported no error but no folder is there, the reason given is that the
    // path is not a directory.
    return folder + ": " + (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message();
}

bool ProgramFolderMissing() { return g_programFolderMissing; }

std::string ShippedPath(std::string_view name)
{
    // A copy in the program folder hides the one beside the executable. The fallback always yields
    // a name, so a result does not prove that the file exists.
    if (auto own = ResolveFileIgnoringCase(ProgramFolder(), name))
        return *own;
    return InstalledPath(name);
}

std::string InstalledPath(std::string_view name)
{
    const std::string beside = ExecutableFolder();
    return ResolveFileIgnoringCase(beside, name).value_or(JoinPath(beside, name));
}

std::vector<std::string> ShippedFolders(std::string_view name)
{
    std::vector<std::string> folders;
    for (const std::string& folder : {ResolveFileIgnoringCase(ProgramFolder(), name).value_or(""), InstalledPath(name)}) {
        std::error_code ec;
        // Compares the folders themselves, not their spelling, so two names that lead to one
        // folder through a link are listed once. A failed comparison counts as different.
        const bool listed = std::any_of(folders.begin(), folders.end(),
                                        [&](const std::string& f) { return fs::equivalent(f, folder, ec); });
        if (DirectoryExists(folder) && !listed)
            folders.push_back(folder);
    }
    return folders;
}

std::string ShippedPathOf(std::string_view path, std::string_view name, int depth)
{
    // Empty parts are kept: "/a/b" splits into "", "a" and "b", which lets the count below treat
    // the root as a folder in front.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // The deepest place first: "<any>/VisPlugins/VisPlugins/x.svp" keeps its sub-folder.
    for (int below = depth; below >= 0; --below) {
        // NAME needs at least one part before it, so a bare relative "VisPlugins" is not taken for
        // an install's folder.
        if (parts.size() < static_cast<std::size_t>(below) + 2)
            continue;
        // For "/old/VisPlugins/x.svp" there are four parts; with below = 1 this is index 2,
        // "VisPlugins", and the place looked up is "VisPlugins/x.svp".
        const std::size_t at = parts.size() - 1 - static_cast<std::size_t>(below);
        if (!SameText(parts[at], name))
            continue;
        std::string place(name);
        bool plain = true;
        for (std::size_t i = at + 1; i < parts.size(); ++i) {
            // An empty, "." or ".." part could lead out of the shipped folder, so such a match is
            // passed over and a shallower one is tried.
            plain = plain && !parts[i].empty() && parts[i] != "." && parts[i] != "..";
            place += "/" + std::string(parts[i]);
        }
        if (plain)
            return ShippedPath(place);
    }
    return std::string(path);
}

std::string ProgramExeName() { return JoinPath(ProgramFolder(), ExtractFileName(ExecutablePath())); }

std::string UserMusicFolder()
{
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv && *homeEnv ? homeEnv : "/";
    if (const char* music = std::getenv("XDG_MUSIC_DIR"); music && *music && DirectoryExists(music))
        return music;
    // user-dirs.dirs holds lines like XDG_MUSIC_DIR="$HOME/Music".
    const char* configEnv = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configEnv && *configEnv ? configEnv : JoinPath(home, ".config");
    std::vector<std::string> lines;
    if (ReadTextLines(JoinPath(config, "user-dirs.dirs"), lines) == TextReadResult::Ok) {
        for (const std::string& line : lines) {
            const std::string key = "XDG_MUSIC_DIR=\"";
            // The length test makes sure the closing quote is not the opening one: a line that is
            // just the key also ends in a quote.
            if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
                continue;
            // For the sample line above, the text between the quotes is "$HOME/Music"; its first
            // five characters are then replaced by the home folder.
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            if (value.rfind("$HOME", 0) == 0)
                value = home + value.substr(5);
            if (DirectoryExists(value))
                return value;
        }
    }
    return home;
}

std::optional<std::string> ResolveFileIgnoringCase(const std::string& folder, std::string_view name)
{
    std::string current = folder;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Going one past the end is what stops the loop after the last component.
        start = slash == std::string_view::npos ? name.size() + 1 : slash + 1;
        // Leading, doubled and trailing slashes are skipped, so an empty name returns the folder
        // without checking that it exists.
        if (part.empty())
            continue;
        const std::string exact = JoinPath(current, part);
        std::error_code ec;
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        std::vector<std::string> matches;
        // A folder that cannot be listed sets ec and ends the loop, which then counts as no match.
        for (fs::directory_iterator it(current.empty() ? "." : current, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            if (SameText(entry, part))
                matches.push_back(entry);
        }
        if (matches.empty())
            return std::nullopt;
        // The smallest name in byte order is taken so that the result does not depend on listing
        // order: "README" wins over "Readme".
        current = JoinPath(current, *std::min_element(matches.begin(), matches.end()));
    }
    return current;
}
