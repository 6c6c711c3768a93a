/*
 * Gives a test a folder on disk and runs shell commands or the built program against it. The
 * constructor makes the folder, the destructor deletes it, and the free functions fill it or read
 * files back. RunProgramUntilTerminated hands its script to RunShell and so returns the script's
 * exit status.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing; a linked program folder loses
    // its link, not its contents.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const std::string p = file(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

void LinkProgramFolders(const TempDir& dir)
{
    for (const char* folder : {"skins", "VisPlugins"})
        std::filesystem::create_directory_symlink(std::string(QUORVEL_PROGRAM_DIR) + "/" + folder, dir.file(folder));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    // -1 stands for a shell that was ended by a signal or could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgramUntilTerminated(const TempDir& home, const std::string& window, const std::string& whileShown,
                              const std::string& exe)
{
    const std::string program = exe.empty() ? std::string(std::getenv("QUORVEL_BUILD_DIR")) + "/program/quorvel" : exe;
    home.write("while-shown.sh", whileShown + "\n");
    // The outer single quotes leave $H, $EXE and $W to the inner shell, so none of the values may
    // contain a single quote.
    return RunShell("H='" + home.path() + "' EXE='" + program + "' W='" + window +
                    "' xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"
                    "QUORVEL_HOME=$H XDG_MUSIC_DIR=$H SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \"$EXE\" >$H/out.txt 2>&1 & "
                    "pid=$!; shown=1; for i in $(seq 100); do "
                    "  if xwininfo -name \"$W\" 2>/dev/null | grep -q IsViewable; then shown=0; break; fi; "
                    "  sleep 0.1; done; "
                    "[ $shown -eq 0 ] && sh $H/while-shown.sh; "
                    "kill -TERM $pid; "
                    "ended=1; for i in $(seq 100); do if ! kill -0 $pid 2>/dev/null; then ended=0; break; fi; sleep 0.1; done; "
                    "[ $ended -eq 0 ] || { kill -KILL $pid; exit 4; }; wait $pid; status=$?; "
                    "[ $shown -eq 0 ] || exit 3; exit $status'");
}
