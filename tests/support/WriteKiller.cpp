#include "WriteKiller.h"

#include <elf.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// The calls that change a file; the child stops for the tracer at these only.
constexpr long ChangeCalls[] = {SYS_write, SYS_pwrite64, SYS_ftruncate, SYS_writev, SYS_pwritev, SYS_pwritev2};

bool IsWrite(long nr) { return nr == SYS_write || nr == SYS_pwrite64; }

// In the child: a seccomp filter hands the changes to the tracer and lets every other call pass.
bool StopAtChangesOnly()
{
    std::vector<sock_filter> filter {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long nr : ChangeCalls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(nr), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program {static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The path a descriptor of the child names.
std::string FileOf(pid_t child, std::uint64_t fd)
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd), error);
    return error ? std::string() : path.string();
}

// Makes the write the child is about to make count bytes long.
bool ShortenWrite(pid_t child, std::uint64_t count)
{
    user_regs_struct regs {};
    iovec io {&regs, sizeof regs};
    if (::ptrace(PTRACE_GETREGSET, child, NT_PRSTATUS, &io) != 0)
        return false;
#if defined(__x86_64__)
    regs.rdx = count;
#elif defined(__aarch64__)
    regs.regs[2] = count;
#else
    return false;
#endif
    return ::ptrace(PTRACE_SETREGSET, child, NT_PRSTATUS, &io) == 0;
}

// Resumes the child up to its next stop (with PTRACE_SYSCALL: the end of the call it is in),
// passing on a signal it was stopped for; false once it ended.
bool NextStop(pid_t child, int& status, int signal = 0, __ptrace_request request = PTRACE_CONT)
{
    if (::ptrace(request, child, nullptr, signal) != 0)
        return false;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFSTOPPED(status);
}

// Where the write the child is about to make at offset changes the file: [first, last] of its
// bytes (bytes past the file's end count as changed). first > last when it changes nothing.
void ChangedSpan(pid_t child, const std::string& path, std::uint64_t buffer, std::uint64_t bytes,
                 std::uint64_t offset, std::uint64_t& first, std::uint64_t& last)
{
    std::string next(bytes, '\0'), now(bytes, '\0');
    iovec local {next.data(), bytes}, remote {reinterpret_cast<void*>(buffer), bytes};
    if (::process_vm_readv(child, &local, 1, &remote, 1, 0) != static_cast<ssize_t>(bytes)) {
        first = 0, last = bytes - 1;  // unknown: all of it
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? 0 : std::max<ssize_t>(::pread(fd, now.data(), bytes, static_cast<off_t>(offset)), 0);
    if (fd >= 0)
        ::close(fd);
    first = bytes, last = 0;
    for (std::uint64_t i = 0; i < bytes; ++i)
        if (i >= static_cast<std::uint64_t>(got) || next[i] != now[i]) {
            first = std::min(first, i);
            last = i;
        }
}

// The file offset of a descriptor of the child.
std::uint64_t OffsetOf(pid_t child, std::uint64_t fd)
{
    std::ifstream info("/proc/" + std::to_string(child) + "/fdinfo/" + std::to_string(fd));
    std::string key;
    std::uint64_t pos = 0;
    while (info >> key && key != "pos:") {
    }
    info >> pos;
    return pos;
}

// Cuts the write the child is about to make where it leaves the file half-written when it can:
// after at least one byte it changes and before at least one. Runs the child to the write's end.
bool CutWrite(pid_t child, long nr, const std::uint64_t* args, const std::string& path, double part, int& status)
{
    const std::uint64_t bytes = args[2];
    if (!IsWrite(nr) || bytes < 2)
        return false;
    const std::uint64_t offset = nr == SYS_pwrite64 ? args[3] : OffsetOf(child, args[0]);
    std::uint64_t first = 0, last = 0;
    ChangedSpan(child, path, args[1], bytes, offset, first, last);
    if (first >= last)
        first = 0, last = bytes - 1;
    const auto cut = first + 1 + static_cast<std::uint64_t>(std::floor(static_cast<double>(last - first) * part));
    return ShortenWrite(child, std::clamp<std::uint64_t>(cut, first + 1, last)) &&
           NextStop(child, status, 0, PTRACE_SYSCALL);
}

}  // namespace

TTraced RunTraced(const std::function<void()>& body, const std::vector<std::string>& watched,
                  std::optional<TWriteKill> kill)
{
    std::vector<std::string> names;
    for (const std::string& path : watched)
        names.push_back(std::filesystem::weakly_canonical(path).string());
    TTraced result;
    result.Writes.assign(names.size(), 0);
    result.Changes.assign(names.size(), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || !StopAtChangesOnly())
            ::_exit(126);
        ::raise(SIGSTOP);
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    result.Traced = WIFSTOPPED(status) && WSTOPSIG(status) == SIGSTOP &&
                    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                             PTRACE_O_TRACESECCOMP | PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC) == 0;
    int signal = 0;
    while (result.Traced && NextStop(child, status, signal)) {
        signal = 0;
        if (status >> 8 != (SIGTRAP | PTRACE_EVENT_SECCOMP << 8)) {
            // A signal for the child goes on to it; the stop at an exec does not.
            signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info call {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0 || call.op != PTRACE_SYSCALL_INFO_SECCOMP)
            continue;
        const long nr = static_cast<long>(call.seccomp.nr);
        const auto file = std::find(names.begin(), names.end(), FileOf(child, call.seccomp.args[0]));
        if (file == names.end())
            continue;
        const std::size_t f = static_cast<std::size_t>(file - names.begin());
        const bool chosen = kill && kill->File == f &&
                            (kill->Inside ? IsWrite(nr) && result.Writes[f] == kill->Call : result.Changes[f] == kill->Call);
        result.Writes[f] += IsWrite(nr);
        ++result.Changes[f];
        if (!chosen)
            continue;
        result.Cut = kill->Inside && CutWrite(child, nr, call.seccomp.args, *file, kill->Cut, status);
        result.Killed = true;
        break;
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    result.Status = status;
    return result;
}

void TWriteCycle::Add(const TTraced& run)
{
    Writes.resize(run.Writes.size());
    Changes.resize(run.Changes.size());
    for (std::size_t f = 0; f < run.Writes.size(); ++f) {
        Writes[f] += run.Writes[f];
        Changes[f] += run.Changes[f];
    }
}

bool TWriteCycle::Empty() const
{
    return std::all_of(Changes.begin(), Changes.end(), [](int n) { return n == 0; });
}

TWriteKill TWriteCycle::Kill(int trial, std::mt19937& random) const
{
    std::vector<TWriteKill> kinds;
    for (std::size_t f = 0; f < Changes.size(); ++f)
        for (const bool inside : {true, false})
            if ((inside ? Writes[f] : Changes[f]) > 0)
                kinds.push_back({f, inside});
    TWriteKill kill = kinds.at(static_cast<std::size_t>(trial) % kinds.size());
    kill.Call = std::uniform_int_distribution<int>(0, (kill.Inside ? Writes : Changes)[kill.File] - 1)(random);
    kill.Cut = std::uniform_real_distribution<double>(0, 1)(random);
    return kill;
}

unsigned TestSeed()
{
    const char* given = std::getenv("QUORVEL_TEST_SEED");
    const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device {}();
    std::printf("seed %u (QUORVEL_TEST_SEED=%u repeats this run)\n", seed, seed);
    return seed;
}
