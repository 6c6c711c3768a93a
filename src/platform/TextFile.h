#pragma once
// Text files as the player reads and writes them: lines end at CR LF, a lone CR or a lone LF
// when read; written as UTF-8 with CR LF after every line. Writes replace the file atomically.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TextReadResult { Ok, Missing, Unreadable, TooLarge };

// Splits at CR LF, CR or LF; a last line without an ending counts, an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

bool IsValidUtf8(std::string_view bytes);
// Appends the code point's UTF-8 bytes.
void AppendUtf8(std::string& out, std::uint32_t codePoint);
std::string Windows1252ToUtf8(std::string_view bytes);
// The bytes as UTF-8: unchanged when valid UTF-8 (a leading byte-order mark dropped), else
// read as Windows-1252.
std::string DecodeTextBytes(std::string_view bytes);

// Reads a whole file's bytes. Missing: no such file; Unreadable: it exists but cannot be read
// (permissions, I/O error, not a regular file); TooLarge: it holds more than maxBytes, and
// nothing is read.
inline constexpr std::uint64_t UnboundedFileSize = UINT64_MAX;
// The bound for text files that come with skins and plug-ins or beside the program: larger
// ones are not read.
inline constexpr std::uint64_t MaxOutsideTextFileSize = 1u << 20;
TextReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::uint64_t maxBytes = UnboundedFileSize);
// Lines of a text that is shown: decoded by DecodeTextBytes.
TextReadResult ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                             std::uint64_t maxBytes = UnboundedFileSize);
// Lines of a file the player writes itself, byte for byte (a leading byte-order mark dropped):
// the names in it are file names, which need not be UTF-8.
TextReadResult ReadOwnTextLines(const std::string& path, std::vector<std::string>& lines,
                                std::uint64_t maxBytes = UnboundedFileSize);

// Replaces the file with the bytes: its temporary file beside it, fsync, rename, fsync of the
// folder. A file that the running user may not write is not replaced. On failure the old file
// stays whole, no temporary is left, and error (when given) says why. A kill during the write
// leaves at most the one temporary, which the next write of the file removes.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// "<path>.tmp": the one temporary of a file written atomically.
std::string TemporaryFileName(const std::string& path);
// Makes the folder's entries durable (files created, renamed or removed in it).
bool SyncFolder(const std::string& folder);
// The same for the folder that holds the path.
bool SyncFolderOf(const std::string& path);
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string* error = nullptr);
// Why a file that existed but could not be read is not written: it is kept as it is.
std::string UnreadableFileKeptError(const std::string& path);
// Copies a damaged file to "<path>.bak" before it is replaced. When the copy cannot be made,
// says in keptError why the file is kept as it is and returns false.
bool BackUpDamagedFile(const std::string& path, std::string& keptError);
