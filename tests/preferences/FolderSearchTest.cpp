// The folder searches of the preferences dialog on a small folder tree.
#include "preferences/FolderSearch.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds the same small tree for each test and compares whole result lists, so order matters as
// well as content. The tree mixes letter case, two levels of subfolders and a near miss,
// plain.svp.txt. The searches append to the caller's list.
class FolderSearch : public testing::Test {
protected:
    void SetUp() override
    {
        dir.write("VisPlugins/b.svp", "");
        dir.write("VisPlugins/A.SVP", "");
        dir.write("VisPlugins/readme.txt", "");
        dir.write("VisPlugins/sub/c.svp", "");
        dir.write("VisPlugins/sub/deeper/d.svp", "");
        dir.write("VisPlugins/plain.svp.txt", "");
    }
    std::string Root() const { return dir.file("VisPlugins"); }
    TempDir dir;
};

TEST_F(FolderSearch, FindsFilesOneLevelDeepTheFolderFirst)
{
    // An entry already in the list must survive in front.
    std::vector<std::string> list{"kept"};
    FindFilesInFolderAndSubfolders(Root(), "*.svp", list);
    // A.SVP matches despite its case; sub/deeper/d.svp lies one level too deep.
    EXPECT_EQ(list, (std::vector<std::string>{"kept", Root() + "/A.SVP", Root() + "/b.svp", Root() + "/sub/c.svp"}));
}

TEST_F(FolderSearch, MasksWithAPrefix)
{
    dir.write("DSPPlugins/dsp_echo.so", "");
    dir.write("DSPPlugins/DSP_Loud.SO", "");
    dir.write("DSPPlugins/echo.so", "");
    std::vector<std::string> list;
    FindFilesInFolder(dir.file("DSPPlugins"), "dsp_*.so", list);
    // Capitals sort first, and echo.so lacks the prefix.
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
    // A file given as the folder also yields nothing.
    ListSubfolders(dir.file("VisPlugins/readme.txt"), list);
    EXPECT_TRUE(list.empty());
}

} // namespace
