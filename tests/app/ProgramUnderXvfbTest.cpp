// The built program in a real X server: it shows its deck, and a termination request closes
// it cleanly with its settings written.
#include "platform/TextFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

TEST(ProgramUnderXvfb, ShowsTheDeckAndClosesCleanlyOnTermination)
{
    TempDir home;
    LinkProgramFolders(home);
    EXPECT_EQ(RunProgramUntilTerminated(home, "Quorvel Audio Player Deck"), 0) << ReadAll(home.file("out.txt"));
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok);
    EXPECT_EQ(lines.size(), 54u);
    EXPECT_TRUE(std::ifstream(home.file("quorvel.pls")).good());
}
