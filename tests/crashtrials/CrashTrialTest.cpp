// Every writer in a child process killed with SIGKILL at random moments: afterwards nothing is
// left beside its file but its one temporary (or journal), and the file, as the player next
// opens it, is exactly one of its two contents; the next write clears what the kill left.
// QUORVEL_CRASH_TRIALS sets the trials per writer.
#include "CrashWriters.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

int TrialsPerWriter()
{
    const char* trials = std::getenv("QUORVEL_CRASH_TRIALS");
    return trials && std::atoi(trials) > 0 ? std::atoi(trials) : 20;
}

// The folder's entries, its sub-folders' too, relative to it; links are not followed.
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.insert(fs::relative(entry.path(), folder).string());
    return entries;
}

// The trials of one writer; torn counts those with a fault.
struct TTrials {
    int trials = 0;
    int torn = 0;
    bool cleared = false;  // the next write, after the last kill, left its file and nothing else
    std::vector<std::string> faults;  // the first few, for the report
    void Fault(const std::string& what)
    {
        if (lastTorn != trials)
            ++torn;
        lastTorn = trials;
        if (faults.size() < 5)
            faults.push_back(what);
    }

private:
    int lastTorn = -1;
};

// Starts the writer in a child process: with a content it writes that one once, else it
// writes both in turn until it is killed. ready (when given) gets the end of a pipe on which
// the child says that it starts writing.
pid_t StartWriter(const TCrashWriter& writer, const std::string& folder, const char* content = nullptr,
                  int* ready = nullptr)
{
    int pipeFds[2] = {-1, -1};
    if (ready && ::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        if (ready)
            ::dup2(pipeFds[1], STDOUT_FILENO);
        ::execl(CRASH_TRIAL_WRITER, "crash_trial_writer", writer.Name, folder.c_str(), content, nullptr);
        ::_exit(127);
    }
    if (ready) {
        ::close(pipeFds[1]);
        *ready = pipeFds[0];
    }
    return child;
}

// Waits until the child says it starts writing; false when it ended first.
bool WaitUntilWriting(int ready)
{
    pollfd wait{ready, POLLIN, 0};
    char byte = 0;
    const bool writing = ::poll(&wait, 1, 10000) == 1 && ::read(ready, &byte, 1) == 1;
    ::close(ready);
    return writing;
}

bool WriteOnce(const TCrashWriter& writer, const std::string& folder, const char* content)
{
    int status = 0;
    ::waitpid(StartWriter(writer, folder, content), &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TTrials RunTrials(const TCrashWriter& writer, int trials, std::mt19937& random)
{
    TTrials result;
    TempDir home;
    fs::create_directory_symlink(QUORVEL_PROGRAM_DIR "/VisPlugins", home.file("VisPlugins"));
    const std::string target = home.file(writer.Target);
    std::string contents[2];
    for (const char* content : {"0", "1", "0"}) {
        if (!WriteOnce(writer, home.path(), content)) {
            result.Fault("cannot write the contents");
            return result;
        }
        contents[*content - '0'] = ReadAll(target);
    }
    std::set<std::string> allowed = Entries(home.path());
    allowed.insert(writer.Temporary);

    // Up to a few writes' time: the kill falls anywhere in the first writes.
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int trial = 0; trial < trials; ++trial) {
        ++result.trials;
        int ready = -1;
        const pid_t child = StartWriter(writer, home.path(), nullptr, &ready);
        if (WaitUntilWriting(ready))
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status))
            result.Fault("the writer stopped by itself with status " + std::to_string(WEXITSTATUS(status)));
        for (const std::string& entry : Entries(home.path()))
            if (!allowed.count(entry))
                result.Fault("left behind: " + entry);
        if (writer.Open && !WriteOnce(writer, home.path(), "open"))
            result.Fault("the next open failed");
        const std::string now = ReadAll(target);
        if (now != contents[0] && now != contents[1])
            result.Fault("torn: " + std::to_string(now.size()) + " bytes, neither content");
    }
    allowed.erase(writer.Temporary);
    result.cleared = WriteOnce(writer, home.path(), "0") && ReadAll(target) == contents[0] &&
                     Entries(home.path()) == allowed;
    return result;
}

}  // namespace

TEST(CrashTrials, AKilledWriteLeavesOneOfTheTwoContentsAndAtMostItsTemporary)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const int trials = TrialsPerWriter();
    int total = 0, torn = 0;
    for (const TCrashWriter& writer : CrashWriters) {
        const TTrials result = RunTrials(writer, trials, random);
        std::printf("%s%s: %d trials, torn: %d%s\n", writer.Pending ? "pending " : "", writer.Name, result.trials,
                    result.torn, result.cleared ? "" : ", not cleared by the next write");
        for (const std::string& fault : result.faults)
            std::printf("  %s\n", fault.c_str());
        if (writer.Pending)
            continue;
        total += result.trials;
        torn += result.torn;
        EXPECT_EQ(result.torn, 0) << writer.Name << " (seed " << seed << ")";
        EXPECT_TRUE(result.cleared) << writer.Name;
    }
    std::printf("crash trials: %d, torn: %d\n", total, torn);
}
