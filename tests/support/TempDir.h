#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes to a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

std::string ReadAll(const std::string& path);
// Links the built program folder's skins and plug-in folders into DIR, so that a program started
// with QUORVEL_HOME=DIR finds them.
void LinkProgramFolders(const TempDir& dir);
// Runs a shell command; returns its exit status (0 = success).
int RunShell(const std::string& command);
// Runs the built program with QUORVEL_HOME=HOME in an X server of its own until the window named
// WINDOW shows, then runs the shell commands WHILESHOWN (with $H the home folder), then sends it
// SIGTERM. Returns its exit status once it ended by itself; 3 when
// the window never showed, 4 when it did not end within ten seconds. Its output goes to
// HOME/out.txt. EXE names another copy of the program.
int RunProgramUntilTerminated(const TempDir& home, const std::string& window, const std::string& whileShown = {},
                              const std::string& exe = {});
