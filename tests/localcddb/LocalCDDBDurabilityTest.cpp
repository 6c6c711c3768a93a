// The local CD database makes its folders' changes durable: a new category folder in the
// database folder, and the removal of a moved entry's old copy.
#include "LocalCDDBLibrary.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <set>

namespace {

// The folders and files fsync was called on while recording.
std::set<std::string> g_synced;
bool g_recording = false;

}  // namespace

// Seen by the library too: the test executable exports it.
extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (g_recording) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        if (n > 0)
            g_synced.insert(std::string(target, std::size_t(n)));
    }
    return real(fd);
}

TEST(LocalCDDBDurability, NewCategoryFoldersAndRemovedOldCopiesAreSynced)
{
    LocalCDDBLibrary library;
    ASSERT_TRUE(library.Write) << ::dlerror();
    TempDir home;
    const std::string dir = home.path() + "/LocalCDDatabase/";
    const struct {
        const char* category;
        std::set<std::string> synced;  // besides the entry's own file, synced as its temporary
    } saves[] = {
        {"rock", {home.path(), home.path() + "/LocalCDDatabase", dir + "rock"}},
        {"rock", {dir + "rock"}},
        {"jazz", {home.path() + "/LocalCDDatabase", dir + "jazz", dir + "rock"}},
    };
    OwnedCDDBRecord entry;
    OwnedCDDBRecord::Set(entry.record.DiscID, "0a00b40b");
    OwnedCDDBRecord::Set(entry.record.Title, "Durable");
    for (const auto& save : saves) {
        OwnedCDDBRecord::Set(entry.record.Category, save.category);
        g_synced.clear();
        g_recording = true;
        const int result = library.Write(&entry.record, dir.c_str(), 0);
        g_recording = false;
        ASSERT_EQ(result, 0) << save.category;
        std::set<std::string> synced = save.synced;
        synced.insert(dir + save.category + "/0a00b40b.tmp");
        EXPECT_EQ(g_synced, synced) << save.category;
    }
}
