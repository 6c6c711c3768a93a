#pragma once
// Fixtures and independent readers for the tag tests.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Runs a shell command and returns what it printed; status gets its exit status.
std::string Capture(const std::string& command, int* status = nullptr);
std::string Quote(const std::string& text);
bool HaveTool(const std::string& name);
#define REQUIRE_TOOL(name) \
    if (!HaveTool(name)) GTEST_SKIP() << (name) << " is not installed"

// Runs a command that must succeed (a fixture maker).
void MustRun(const std::string& command);

// What mutagen (with /usr/bin/python3) reads: kind is id3v2, id3v1, ogg, wav or wma.
std::map<std::string, std::string> MutagenRead(const std::string& kind, const std::string& path);
// exiftool's "-S" lines as tag name to value; empty when exiftool finds an error.
std::map<std::string, std::string> ExifToolRead(const std::string& path);

// One second of a tone as a small MP3 without any tag.
std::string MakeMp3(const TempDir& dir, const std::string& name);

// Runs body in a forked child whose files may not grow past limit bytes; its result.
bool WithFileSizeLimit(std::uint64_t limit, const std::function<bool()>& body);
// The same, but a write past the limit kills the child there (SIGXFSZ), as a kill at that
// moment would; the signal that ended the child, or 0 when it ended by itself.
int KilledAtFileSizeLimit(std::uint64_t limit, const std::function<void()>& body);

// Little-endian and big-endian numbers as bytes.
std::string Le16(std::uint32_t v);
std::string Le32(std::uint32_t v);
std::string Le64(std::uint64_t v);
std::string Be32(std::uint32_t v);
// The size of the header object that starts an ASF (WMA) file.
std::size_t AsfHeaderSize(const std::string& bytes);
std::string Synchsafe(std::uint32_t v);

// ID3v2 frames and tags as bytes.
std::string Frame23(const std::string& id, const std::string& data, std::uint16_t flags = 0);
std::string Frame24(const std::string& id, const std::string& data, std::uint16_t flags = 0);
std::string Frame22(const std::string& id, const std::string& data);
// A header with the frames and padding zeros after them.
std::string Tag(int version, const std::string& frames, std::size_t padding = 0, int flags = 0);
