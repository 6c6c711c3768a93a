// The folder searches of the preferences dialog on a small folder tree.
#include "preferences/FolderSearch.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the folder searches on a small tree built anew for each test and compares whole lists, so
// both the entries and their order count. The searches append to the caller's list and report
// nothing else. Names are matched without regard to letter case but sorted with capitals first.
class FolderSearch : public testing::Test {
protected:
    void SetUp() override
    {
        dir.write("VisPlugins/b.svp", "");
        dir.write("VisPlugins/A.SVP", "");
        dir.write("VisPlugins/readme.txt", "");
        dir.write("VisPlugins/sub/c.svp", "");
        // Two levels down, beyond the reach of the search.
        dir.write("VisPlugins/sub/deeper/d.svp", "");
        // Holds .svp in the middle only; the mask has to match the whole name.
        dir.write("VisPlugins/plain.svp.txt", "");
    }
    std::string Root() const { return dir.file("VisPlugins"); }
    TempDir dir;
};

TEST_F(FolderSearch, FindsFilesOneLevelDeepTheFolderFirst)
{
    // The entry already there must survive.
    std::vector<std::string> list{"kept"};
    FindFilesInFolderAndSubfolders(Root(), "*.svp", list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", Root() + "/A.SVP", Root() + "/b.svp", Root() + "/sub/c.svp"}));
}

TEST_F(FolderSearch, MasksWithAPrefix)
{
    dir.write("DSPPlugins/dsp_echo.so", "");
    dir.write("DSPPlugins/DSP_Loud.SO", "");
    dir.write("DSPPlugins/echo.so", "");
    std::vector<std::string> list;
    // echo.so lacks the prefix and is left out, while DSP_Loud.SO matches despite its capitals.
    FindFilesInFolder(dir.file("DSPPlugins"), "dsp_*.so", list);
    EXPECT_EQ(list, (std::vector<std::string>{dir.file("DSPPlugins/DSP_Loud.SO"), dir.file("DSPPlugins/dsp_echo.so")}));
}

TEST_F(FolderSearch, ListsEveryEntryFoldersAndFiles)
{
    std::vector<std::string> list;
    // The trailing slash must not be doubled in the results.
    ListSubfolders(Root() + "/", list);
    EXPECT_EQ(list, (std::vector<std::string>{Root() + "/A.SVP", Root() + "/b.svp", Root() + "/plain.svp.txt",
                                              Root() + "/readme.txt", Root() + "/sub"}));
}

TEST_F(FolderSearch, AMissingFolderAddsNothing)
{
    std::vector<std::string> list;
    FindFilesInFolderAndSubfolders(dir.file("nothing"), "*", list);
    // A file given in place of a folder also adds nothing.
    ListSubfolders(dir.file("VisPlugins/readme.txt"), list);
    EXPECT_TRUE(list.empty());
}

// Two folders searched as one, the first one's entries hiding the second one's of the same
// place whatever its letter case: what the folder itself holds first, then its sub-folders',
// each in name order.
TEST_F(FolderSearch, TwoFoldersAsOneTheFirstHidingTheSecond)
{
    dir.write("Shipped/a.svp", "");
    dir.write("Shipped/B.SVP", "");
    dir.write("Shipped/default/Spectrum.svp", "");
    dir.write("Shipped/Sub/C.svp", "");
    dir.write("Shipped/sub-2/e.svp", "");
    std::vector<std::string> list{"kept"};
    const TFolderSearch search = [](const std::string& folder, std::vector<std::string>& found) {
        FindFilesInFolderAndSubfolders(folder, "*.svp", found);
    };
    // A.SVP and b.svp hide the shipped a.svp and B.SVP, and sub/c.svp hides Sub/C.svp. The rest
    // merges by name, so default comes before sub although it is from the second folder.
    SearchFolders({Root(), dir.file("Shipped")}, search, list);
    const std::string s = dir.file("Shipped");
    EXPECT_EQ(list, (std::vector<std::string>{"kept", Root() + "/A.SVP", Root() + "/b.svp", s + "/default/Spectrum.svp",
                                              Root() + "/sub/c.svp", s + "/sub-2/e.svp"}));
    list.clear();
    // With the order reversed the shipped entries win, and Sub hides sub.
    SearchFolders({s, Root()}, ListSubfolders, list);
    EXPECT_EQ(list, (std::vector<std::string>{s + "/B.SVP", s + "/Sub", s + "/a.svp", s + "/default",
                                              Root() + "/plain.svp.txt", Root() + "/readme.txt", s + "/sub-2"}));
}

} // namespace
