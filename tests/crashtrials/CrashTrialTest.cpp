// Every writer in a child process killed with SIGKILL inside or between its writes of its file
// and its temporary, at random ones: afterwards nothing is left beside its file but its one
// temporary (or journal), and the file, as the player next opens it, is exactly one of its two
// contents; the next write clears what the kill left. QUORVEL_CRASH_TRIALS sets the trials per
// writer, QUORVEL_TEST_SEED repeats a run.
#include "CrashWriters.h"

#include "TempDir.h"
#include "WriteKiller.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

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
    int cut = 0;          // kills inside a write of the file or its temporary
    int halfWritten = 0;  // kills that left the file itself neither content, before its next open
    bool inPlace = false;  // the file itself is written, not replaced by its temporary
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

// The writer in a child process, traced: with a content it writes that one once, else it
// writes both in turn until it is killed; "open" opens the file as the player next would.
TTraced RunWriter(const TCrashWriter& writer, const std::string& folder, const std::vector<std::string>& watched,
                  const char* content, std::optional<TWriteKill> kill = std::nullopt)
{
    return RunTraced(
        [&] { ::execl(CRASH_TRIAL_WRITER, "crash_trial_writer", writer.Name, folder.c_str(), content, nullptr); },
        watched, kill);
}

bool Succeeded(const TTraced& run) { return WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0; }

bool WriteOnce(const TCrashWriter& writer, const std::string& folder, const char* content)
{
    return Succeeded(RunWriter(writer, folder, {}, content));
}

TTrials RunTrials(const TCrashWriter& writer, int trials, std::mt19937& random)
{
    TTrials result;
    TempDir home;
    fs::create_directory_symlink(QUORVEL_PROGRAM_DIR "/VisPlugins", home.file("VisPlugins"));
    const std::string target = home.file(writer.Target);
    const std::vector<std::string> watched {target, home.file(writer.Temporary)};
    // The two contents, and the calls of writing each once.
    std::string contents[2];
    TWriteCycle cycle;
    const char* const order[] = {"0", "1", "0"};  // the first write may create the file
    for (int i = 0; i < 3; ++i) {
        const TTraced run = RunWriter(writer, home.path(), watched, order[i]);
        if (!Succeeded(run)) {
            result.Fault("cannot write the contents");
            return result;
        }
        if (i > 0)
            cycle.Add(run);
        contents[*order[i] - '0'] = ReadAll(target);
    }
    if (cycle.Empty()) {
        result.Fault("no write of the file or its temporary was seen");
        return result;
    }
    std::set<std::string> allowed = Entries(home.path());
    allowed.insert(writer.Temporary);

    for (int trial = 0; trial < trials; ++trial) {
        ++result.trials;
        const TTraced run = RunWriter(writer, home.path(), watched, nullptr, cycle.Kill(trial, random));
        if (!run.Killed)
            result.Fault("the writer stopped by itself with status " + std::to_string(run.Status));
        result.cut += run.Cut;
        const std::string killed = ReadAll(target);
        result.halfWritten += killed != contents[0] && killed != contents[1];
        for (const std::string& entry : Entries(home.path()))
            if (!allowed.count(entry))
                result.Fault("left behind: " + entry);
        if (writer.Open && !WriteOnce(writer, home.path(), "open"))
            result.Fault("the next open failed");
        const std::string now = ReadAll(target);
        if (now != contents[0] && now != contents[1])
            result.Fault("torn: " + std::to_string(now.size()) + " bytes, neither content");
    }
    result.inPlace = cycle.Writes[0] > 0;
    allowed.erase(writer.Temporary);
    result.cleared = WriteOnce(writer, home.path(), "0") && ReadAll(target) == contents[0] &&
                     Entries(home.path()) == allowed;
    return result;
}

}  // namespace

TEST(CrashTrials, AKilledWriteLeavesOneOfTheTwoContentsAndAtMostItsTemporary)
{
    const unsigned seed = TestSeed();
    std::mt19937 random(seed);
    const int trials = TrialsPerWriter();
    int total = 0, torn = 0;
    for (const TCrashWriter& writer : CrashWriters) {
        const TTrials result = RunTrials(writer, trials, random);
        std::printf("%s: %d trials, %d inside a write, %d left the file half-written, torn: %d%s\n", writer.Name,
                    result.trials, result.cut, result.halfWritten, result.torn,
                    result.cleared ? "" : ", not cleared by the next write");
        for (const std::string& fault : result.faults)
            std::printf("  %s\n", fault.c_str());
        total += result.trials;
        torn += result.torn;
        EXPECT_EQ(result.torn, 0) << writer.Name << " (seed " << seed << ")";
        EXPECT_TRUE(result.cleared) << writer.Name;
        EXPECT_GT(result.cut, 0) << writer.Name << ": no kill came inside a write";
        if (result.inPlace) {
            EXPECT_GT(result.halfWritten, 0) << writer.Name << ": no kill left the file itself half-written";
        }
    }
    std::printf("crash trials: %d, torn: %d\n", total, torn);
}
