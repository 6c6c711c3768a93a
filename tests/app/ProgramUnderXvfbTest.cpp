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
    const std::string exe = std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel";
    const std::string script = "H='" + home.path() + "' EXE='" + exe + "' xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"
        "QUORVEL_HOME=$H XDG_MUSIC_DIR=$H SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \"$EXE\" >$H/out.txt 2>&1 & pid=$!; "
        "shown=1; for i in $(seq 100); do "
        "  if xwininfo -name \"Quorvel Audio Player Deck\" 2>/dev/null | grep -q IsViewable; then shown=0; break; fi; "
        "  sleep 0.1; done; "
        "kill -TERM $pid; wait $pid; status=$?; "
        "[ $shown -eq 0 ] || exit 3; exit $status'";
    EXPECT_EQ(RunShell(script), 0) << ReadAll(home.file("out.txt"));
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(home.file("quorvel.ini"), lines), TextReadResult::Ok);
    EXPECT_EQ(lines.size(), 54u);
    EXPECT_TRUE(std::ifstream(home.file("quorvel.pls")).good());
}
