/*
 * Checks how text files are split into lines, decoded, read within a size limit and replaced on
 * disk. Reading comes in two forms: one decodes the bytes to UTF-8 for display, the other returns
 * them as they were written. Writing is tested mainly by what remains afterwards: either the
 * complete new content or the untouched old one, with no temporary file beside it. Tests that must
 * restrict the process, by a file size limit or another user, do so in a forked child, because the
 * test process could not undo it.
 */
#include "platform/TextFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

using Lines = std::vector<std::string>;

TEST(SplitLines, EveryLineEndingAndAnUnterminatedLastLine)
{
    // An ending closes a line and does not open another, so "a\r\n" is one line and "\n" is one
    // empty line, while an empty text has none. CR LF counts as a single ending.
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"a\n\r", {"a", ""}},  // LF then a lone CR: two endings
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(DecodeTextBytes, Utf8KeptElseWindows1252)
{
    // Bytes that are not strictly valid UTF-8 are converted one by one from Windows-1252. The
    // surrogate ED A0 80 thus becomes three characters: í, a no-break space and €. A code without
    // a character there becomes U+FFFD.
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                  // valid UTF-8 stays
        {"caf\xE9", "caf\xC3\xA9"},                      // é in Windows-1252
        {"\x80 \x99 \x9F", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8"},  // €, ™, Ÿ
        {"\x81", "\xEF\xBF\xBD"},                        // unassigned code
        {"\xEF\xBB\xBF" "bom", "bom"},                  // byte-order mark dropped
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                // overlong form is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // surrogate is not UTF-8
        {"ab\xC3", "ab\xC3\x83"},                        // truncated sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTextBytes(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
}

TEST(ReadTextLines, MissingUnreadableAndFifo)
{
    TempDir dir;
    Lines lines;
    EXPECT_EQ(ReadTextLines(dir.file("none.ini"), lines), TextReadResult::Missing);
    // A directory exists, so it is told apart from a missing file.
    EXPECT_EQ(ReadTextLines(dir.path(), lines), TextReadResult::Unreadable);
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadTextLines(fifo, lines), TextReadResult::Unreadable);  // returns, never blocks
    dir.write("ok.txt", "x\r\ny");
    ASSERT_EQ(ReadTextLines(dir.file("ok.txt"), lines), TextReadResult::Ok);
    EXPECT_EQ(lines, (Lines{"x", "y"}));

    // A bound refuses a larger file, also one whose size says less than it holds.
    EXPECT_EQ(ReadTextLines(dir.file("ok.txt"), lines, 4), TextReadResult::Ok);
    // The file holds exactly 4 bytes, "x", CR, LF and "y", so the limit is inclusive: 4 passes and
    // 3 does not.
    EXPECT_EQ(ReadTextLines(dir.file("ok.txt"), lines, 3), TextReadResult::TooLarge);
    // Files under /proc report a size of 0, so checking the size beforehand is not enough; the
    // limit must hold while reading.
    EXPECT_EQ(ReadTextLines("/proc/self/maps", lines, 16), TextReadResult::TooLarge);
    // Still the result of the last successful read: a refused file leaves the caller's lines
    // alone.
    EXPECT_EQ(lines, (Lines{"x", "y"}));
}

// The player's own files read back what it wrote, byte for byte, where shown texts are decoded.
TEST(ReadOwnTextLines, NamesReadBackByteForByte)
{
    TempDir dir;
    // Holds bytes that are invalid as UTF-8, and ends with an empty line, which survives only
    // because the writer ends the last line too.
    const Lines written = {"/skins/Caf\xE9", "caf\xC3\xA9", "\x80\x81\xFF", ""};
    ASSERT_TRUE(WriteTextLines(dir.file("own.ini"), written));
    Lines lines;
    ASSERT_EQ(ReadOwnTextLines(dir.file("own.ini"), lines), TextReadResult::Ok);
    EXPECT_EQ(lines, written);
    ASSERT_EQ(ReadTextLines(dir.file("own.ini"), lines), TextReadResult::Ok);
    EXPECT_EQ(lines[0], "/skins/Caf\xC3\xA9");

    dir.write("bom.ini", "\xEF\xBB\xBF" "a\xE9\r\nb");
    ASSERT_EQ(ReadOwnTextLines(dir.file("bom.ini"), lines), TextReadResult::Ok);
    // The byte-order mark is dropped even here, but E9 stays a single byte.
    EXPECT_EQ(lines, (Lines{"a\xE9", "b"}));
    EXPECT_EQ(ReadOwnTextLines(dir.file("none.ini"), lines), TextReadResult::Missing);
}

TEST(WriteTextLines, Utf8WithCrLfAfterEveryLineReplacingTheFile)
{
    TempDir dir;
    const std::string path = dir.write("a.pls", "old contents that are longer\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteTextLines(path, {"caf\xC3\xA9", "", "z"}));
    // The old content was longer, so any remainder of it would show at the end.
    EXPECT_EQ(ReadAll(path), "caf\xC3\xA9\r\n\r\nz\r\n");
    // The new file must take over the mode 0640 of the one it replaces, not the default for new
    // files.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST(WriteTextLines, ThroughASymbolicLinkTheTargetIsReplaced)
{
    TempDir dir;
    const std::string target = dir.write("real.ini", "old\r\n");
    const std::string link = dir.file("link.ini");
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(WriteTextLines(link, {"new"}));
    // Renaming a new file onto the link's own path would have turned the link into a plain file
    // and left the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new\r\n");
}

TEST(WriteTextLines, AFailedWriteLeavesTheOldFileWhole)
{
    TempDir dir;
    const std::string path = dir.write("s.ini", "kept\r\n");
    // A child limited to 16 bytes per file cannot finish the write.
    const pid_t child = ::fork();
    if (child == 0) {
        // Going over the limit raises SIGXFSZ, which kills the process by default. Ignored, it
        // lets the write fail with an error that WriteTextLines can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        // The line needs 102 bytes with its ending, far over the 16 allowed. The child exits with
        // 0 only if the write failed and gave a reason.
        const bool ok = WriteTextLines(path, {std::string(100, 'x')}, &error);
        ::_exit(ok || error.empty() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "write should fail and say why";
    EXPECT_EQ(ReadAll(path), "kept\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

namespace {

// Runs WRITE in a child as a user who is not root (root may write any file): the exit status,
// 77 when the child could not drop to another user.
int ExitStatusAsAnotherUser(const std::function<bool()>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // Groups go first and the user last: once the user is no longer root, the process may not
        // change its groups. Without root to begin with, nothing is dropped and the write runs as
        // the current user.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                                 ::setresuid(nobody, nobody, nobody) != 0))
            ::_exit(77);
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which matches no expected status and so fails the test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// A file that its user made read-only, in a folder the user may write, is not replaced, also
// through a link; a writable file beside it is.
TEST(WriteTextLines, AFileItsUserMayNotWriteIsKept)
{
    const struct {
        const char* what;
        mode_t mode;
        bool link;
        bool written;
    } cases[] = {{"a read-only file", 0444, false, false},
                 {"a link to a read-only file", 0444, true, false},
                 {"a writable file", 0644, false, true}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string target = dir.write("kept.ini", "the user's own\r\n");
        const std::string path = c.link ? dir.file("link.ini") : target;
        if (c.link)
            std::filesystem::create_symlink(target, path);
        ::chmod(target.c_str(), c.mode);
        // As root the fixtures belong to root, so folder and file are handed to the child's user.
        // Otherwise the folder would refuse the write and the file's own mode would not be what is
        // tested.
        if (::geteuid() == 0) {
            for (const std::string& name : {dir.path(), target})
                ASSERT_EQ(::lchown(name.c_str(), 65534, 65534), 0);
        }
        const int status = ExitStatusAsAnotherUser([&] {
            std::string error;
            const bool ok = WriteTextLines(path, {"new"}, &error);
            // True when the outcome is the expected one. A refusal must name the target even when
            // the path given was the link.
            return ok == c.written && (ok || error == target + ": Permission denied");
        });
        if (status == 77) {
            GTEST_SKIP() << "cannot run as another user";
        }
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(ReadAll(target), c.written ? "new\r\n" : "the user's own\r\n") << c.what;
        // The link itself counts as an entry, hence two; one more would be a temporary left
        // behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), c.link ? 2 : 1) << c.what;
    }
}

TEST(WriteTextLines, IntoAMissingFolderFailsWithAReason)
{
    TempDir dir;
    std::string error;
    // The folder is not created on the way; the write fails and the reason names the path.
    EXPECT_FALSE(WriteTextLines(dir.file("no/such.ini"), {"x"}, &error));
    EXPECT_NE(error.find("such"), std::string::npos);
}

TEST(WriteTextLines, AStaleTemporaryIsRemovedAndALinkInItsPlaceNeverFollowed)
{
    const struct {
        const char* what;
        bool link;
    } cases[] = {{"a half-written temporary", false}, {"a link in the temporary's place", true}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write("s.ini", "old\r\n");
        // Stands for a file that the link points to: writing through the link would change its
        // text.
        const std::string victim = dir.write("victim", "untouched");
        if (c.link)
            std::filesystem::create_symlink(victim, TemporaryFileName(path));
        else
            dir.write("s.ini.tmp", "half a fi");
        ASSERT_TRUE(WriteTextLines(path, {"new"})) << c.what;
        EXPECT_EQ(ReadAll(path), "new\r\n") << c.what;
        EXPECT_EQ(ReadAll(victim), "untouched") << c.what;
        // symlink_status looks at the entry itself, so a link left there is found even if its
        // target were gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(TemporaryFileName(path)))) << c.what;
    }
}
