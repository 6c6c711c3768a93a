/*
 * Makes, runs and reads what the tag tests need: shell tools, forked children with a file size
 * limit, and tags built byte by byte. Commands go through Capture, which the readers for mutagen
 * and exiftool build on, turning printed lines into maps. Paths must pass through Quote before
 * they enter a command. The byte builders stack up, from numbers to frames to a whole tag, and
 * don't use the tag classes under test.
 */
#include "TagTestSupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

// Collects standard output alone; a caller that wants error messages adds its own redirection. The
// status is -1 when the shell can't be started or doesn't exit normally.
std::string Capture(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int result = ::pclose(pipe);
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

// Closes the quotes around each single quote, so it's becomes 'it'\''s' and the shell sees one
// word.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool HaveTool(const std::string& name)
{
    int status = 0;
    Capture("command -v " + Quote(name) + " >/dev/null 2>&1", &status);
    return status == 0;
}

// A failed ASSERT leaves this function but not its caller, so the test goes on with the failure
// recorded. In a chain such as a && b the added redirection covers b alone.
void MustRun(const std::string& command)
{
    int status = 0;
    const std::string output = Capture(command + " 2>&1", &status);
    ASSERT_EQ(status, 0) << command << "\n" << output;
}

namespace {

// Splits at the first separator, so a value may contain more of them. With ':' the space after it
// is dropped too, and "Title: A:B" gives "A:B". Lines without a separator are skipped, and a
// repeated key keeps its last value.
std::map<std::string, std::string> KeyValueLines(const std::string& text, char separator)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(separator);
        if (at != std::string::npos)
            values[line.substr(0, at)] = line.substr(at + 1 + (separator == ':' ? 1 : 0));
    }
    return values;
}

// Turns \n and \r into line breaks; after a backslash any other character stands for itself. A
// backslash at the very end is kept.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> MutagenRead(const std::string& kind, const std::string& path)
{
    const std::string script = std::string(std::getenv("QUORVEL_SOURCE_DIR")) + "/tests/tags/tag_reference.py";
    int status = 0;
    const std::string output = Capture("/usr/bin/python3 " + Quote(script) + " " + kind + " " + Quote(path), &status);
    EXPECT_EQ(status, 0) << "mutagen could not read " << path;
    auto values = KeyValueLines(output, '\t');
    // Unescaping waits until the lines are split, so a line break inside a value can't cut it in
    // two.
    for (auto& [key, value] : values)
        value = Unescape(value);
    return values;
}

std::map<std::string, std::string> ExifToolRead(const std::string& path)
{
    auto values = KeyValueLines(Capture("exiftool -S -m " + Quote(path)), ':');
    if (values.count("Error"))
        values.clear();
    return values;
}

std::string MakeMp3(const TempDir& dir, const std::string& name)
{
    const std::string wav = dir.file(name + ".wav");
    const std::string mp3 = dir.file(name);
    MustRun("sox -n -r 44100 -c 2 -b 16 " + Quote(wav) + " synth 1 sine 440");
    MustRun("lame --quiet -b 128 " + Quote(wav) + " " + Quote(mp3));
    return mp3;
}

bool WithFileSizeLimit(std::uint64_t limit, const std::function<bool()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // With the signal ignored, a write past the limit fails with an error the body can handle,
        // instead of ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int KilledAtFileSizeLimit(std::uint64_t limit, const std::function<void()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The default action of SIGXFSZ also dumps core, which a core limit of 0 prevents.
        const rlimit noCore {0, 0}, size {limit, limit};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // An ignored signal stays ignored across fork, so the default action is set explicitly.
        std::signal(SIGXFSZ, SIG_DFL);
        ::setrlimit(RLIMIT_FSIZE, &size);
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string Le16(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string Le32(std::uint32_t v)
{
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

std::string Le64(std::uint64_t v)
{
    return Le32(static_cast<std::uint32_t>(v)) + Le32(static_cast<std::uint32_t>(v >> 32));
}

std::size_t AsfHeaderSize(const std::string& bytes)
{
    std::uint64_t size = 0;
    // The size follows the 16-byte object id. The index runs from 23 down to 16, taking the most
    // significant byte first. Fewer than 24 bytes make at() throw.
    for (std::size_t i = 24; i-- > 16;)
        size = size << 8 | static_cast<unsigned char>(bytes.at(i));
    return static_cast<std::size_t>(size);
}

std::string Be32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>(v & 0xFF)};
}

// Seven bits go into each byte, so 257 becomes 00 00 02 01. Bits above the 28th are dropped.
std::string Synchsafe(std::uint32_t v)
{
    return {static_cast<char>((v >> 21) & 0x7F), static_cast<char>((v >> 14) & 0x7F),
            static_cast<char>((v >> 7) & 0x7F), static_cast<char>(v & 0x7F)};
}

std::string Frame23(const std::string& id, const std::string& data, std::uint16_t flags)
{
    return id + Be32(static_cast<std::uint32_t>(data.size())) + static_cast<char>(flags >> 8) +
           static_cast<char>(flags & 0xFF) + data;
}

std::string Frame24(const std::string& id, const std::string& data, std::uint16_t flags)
{
    return id + Synchsafe(static_cast<std::uint32_t>(data.size())) + static_cast<char>(flags >> 8) +
           static_cast<char>(flags & 0xFF) + data;
}

// Version 2.2 has three-letter ids, a three-byte size and no flags, hence the top byte of the size
// is cut off.
std::string Frame22(const std::string& id, const std::string& data)
{
    return id + Be32(static_cast<std::uint32_t>(data.size())).substr(1) + data;
}

std::string Tag(int version, const std::string& frames, std::size_t padding, int flags)
{
    // The zero is added as a char, since a "\0" literal would append nothing. The size written
    // next leaves out these ten header bytes.
    std::string tag = std::string("ID3") + static_cast<char>(version) + '\0' + static_cast<char>(flags);
    tag += Synchsafe(static_cast<std::uint32_t>(frames.size() + padding));
    return tag + frames + std::string(padding, '\0');
}
