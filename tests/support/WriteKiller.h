#pragma once
// Kills a child process inside its writes. The child runs under ptrace; a seccomp filter stops
// it at its calls that change files, and its writes (write, pwrite64) and other changes
// (ftruncate, writev, pwritev) of the watched files are counted by the file their descriptor
// names. At the chosen one the child is killed just before the call, or the call is made short
// and the child killed before it returns: what a kill in the middle of a long write leaves. The
// cut falls between the first and the last byte that the write changes, so that the file is
// left neither as it was nor as it would be.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct TWriteKill {
    std::size_t File = 0;  // index into the watched files
    bool Inside = false;   // cut the Call-th write of the file, else kill before its Call-th change
    int Call = 0;          // counted from 0
    double Cut = 0.5;      // where the cut falls between the first and the last byte changed, 0 to 1
};

struct TTraced {
    bool Traced = false;  // the child ran under the tracer
    // Per watched file, up to the kill: the writes, and every change (the writes among them).
    std::vector<int> Writes, Changes;
    bool Killed = false;  // killed at the chosen call
    bool Cut = false;     // ...inside a write of two bytes or more
    int Status = 0;       // the child's wait status
};

// Runs body in a child process under the tracer until it ends, or until the kill.
TTraced RunTraced(const std::function<void()>& body, const std::vector<std::string>& watched,
                  std::optional<TWriteKill> kill = std::nullopt);

// The calls of a cycle of writes (a child writing each of its contents once), summed over the
// runs that made them.
struct TWriteCycle {
    std::vector<int> Writes, Changes;
    void Add(const TTraced& run);
    bool Empty() const;
    // The kill of a trial: trials take the files and the two kinds of kill in turn, each at a
    // random call of the cycle and a random cut.
    TWriteKill Kill(int trial, std::mt19937& random) const;
};

// The seed of a test's random choices: QUORVEL_TEST_SEED when set, else a fresh one. Printed,
// so that a failed run can be repeated.
unsigned TestSeed();
