/*
 * Lets a thread survive a processor fault inside plug-in code by jumping back to the guarded call.
 * Registration records each library's address span and installs the signal handlers the first
 * time. RunGuarded leaves its jump target in a thread-local pointer; on a fault the handler checks
 * that pointer and the spans, then either jumps or passes the signal on. A library therefore has
 * to be registered before its faults can be caught.
 */
#include "platform/FaultGuard.h"

#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int SignalCount = sizeof FaultSignals / sizeof FaultSignals[0];
struct sigaction PreviousActions[SignalCount];
std::once_flag HandlersInstalled;

// The address span of each registered library; read by the signal handler, so lock-free.
struct TCodeRange {
    std::atomic<void*> Handle{nullptr};
    std::atomic<std::uintptr_t> Begin{0}, End{0};
    int Opens = 0;  // a library opened twice has one handle
};
constexpr int MaxCodeRanges = 32;
TCodeRange CodeRanges[MaxCodeRanges];
std::mutex RegistryMutex;  // registering threads only

// The innermost active guard of this thread, or null outside one; a fault then is forwarded.
thread_local sigjmp_buf* GuardJump = nullptr;

// Each guarded thread's alternate signal stack, given back when the thread ends.
class TAltStack {
public:
    // If either call fails, memory_ stays null and this class provides no stack, so an overflow of
    // the normal one may leave the handler no room to run.
    TAltStack()
    {
        memory_ = ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory_ == MAP_FAILED) {
            memory_ = nullptr;
            return;
        }
        stack_t stack{};
        stack.ss_sp = memory_;
        stack.ss_size = Size;
        if (::sigaltstack(&stack, &previous_) != 0) {
            ::munmap(memory_, Size);
            memory_ = nullptr;
        }
    }
    // The former signal stack is put back before the memory goes, or a later signal could be
    // delivered onto unmapped pages.
    ~TAltStack()
    {
        if (!memory_)
            return;
        ::sigaltstack(&previous_, nullptr);
        ::munmap(memory_, Size);
    }

private:
    static constexpr std::size_t Size = 256 * 1024;  // room for a sanitizer's report too
    void* memory_ = nullptr;
    stack_t previous_{};
};

// Takes the address of the faulting instruction, not of the data it touched. A plug-in that hands
// a bad pointer to a C library function thus faults outside its own span, and that fault is
// forwarded.
std::uintptr_t FaultAddress(void* Context)
{
    const auto* context = static_cast<const ucontext_t*>(Context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.pc);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_EIP]);
#else
    (void)context;
    return 0;
#endif
}

bool InPluginCode(std::uintptr_t Address)
{
    for (const TCodeRange& range : CodeRanges)
        if (Address >= range.Begin.load(std::memory_order_acquire) && Address < range.End.load(std::memory_order_acquire))
            return true;
    return false;
}

int SignalIndex(int Signal)
{
    for (int i = 0; i < SignalCount; ++i)
        if (FaultSignals[i] == Signal)
            return i;
    return -1;
}

// What would have happened without us.
void ForwardFault(int Signal, siginfo_t* Info, void* Context)
{
    const int index = SignalIndex(Signal);
    const struct sigaction* previous = index >= 0 ? &PreviousActions[index] : nullptr;
    // The flag tells which of the two handler forms was installed, as both may share the same
    // storage.
    if (previous && (previous->sa_flags & SA_SIGINFO) && previous->sa_sigaction) {
        previous->sa_sigaction(Signal, Info, Context);
        return;
    }
    if (previous && previous->sa_handler != SIG_DFL && previous->sa_handler != SIG_IGN) {
        previous->sa_handler(Signal);
        return;
    }
    // The default action: a fault repeats once the handler returns, a sent signal is sent again.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(Signal, &action, nullptr);
    // A sent signal would not recur by itself. It is blocked while this handler runs, so the
    // raised one takes its default action after the return.
    if (Info->si_code <= 0)
        ::raise(Signal);
}

void OnFault(int Signal, siginfo_t* Info, void* Context)
{
    sigjmp_buf* jump = GuardJump;
    // si_code > 0: raised by the processor, not sent.
    if (jump && Info->si_code > 0 && InPluginCode(FaultAddress(Context))) {
        // Cleared before the jump, so that no further fault can use this target; RunGuarded then
        // puts the outer one back.
        GuardJump = nullptr;
        siglongjmp(*jump, 1);
    }
    ForwardFault(Signal, Info, Context);
}

void InstallHandlers()
{
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SignalCount; ++i)
        ::sigaction(FaultSignals[i], &action, &PreviousActions[i]);
}

struct TSpan {
    const char* Name;
    std::uintptr_t Base;
    std::uintptr_t Begin = UINTPTR_MAX, End = 0;
};

// Widens the span over all loadable segments: at base 0x7000, segments at 0 of size 0x1000 and at
// 0x2000 of size 0x500 give 0x7000 to 0x9500. Returning 1 ends the iteration. If no library
// matches, Begin stays above End and registration stops.
int AddLoadSegments(dl_phdr_info* Info, std::size_t, void* Data)
{
    auto* span = static_cast<TSpan*>(Data);
    if (Info->dlpi_addr != span->Base || std::strcmp(Info->dlpi_name, span->Name) != 0)
        return 0;
    for (int i = 0; i < Info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = Info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        span->Begin = std::min<std::uintptr_t>(span->Begin, Info->dlpi_addr + header.p_vaddr);
        span->End = std::max<std::uintptr_t>(span->End, Info->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    return 1;
}

}  // namespace

void RegisterPluginCode(void* Handle)
{
    link_map* map = nullptr;
    if (!Handle || ::dlinfo(Handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return;
    TSpan span{map->l_name, map->l_addr};
    ::dl_iterate_phdr(AddLoadSegments, &span);
    if (span.Begin >= span.End)
        return;
    std::call_once(HandlersInstalled, InstallHandlers);
    std::lock_guard lock(RegistryMutex);
    // A second dlopen of a library returns the same handle, so only the count grows; the span is
    // dropped when the last open is unregistered.
    for (TCodeRange& range : CodeRanges)
        if (range.Handle.load() == Handle) {
            ++range.Opens;
            return;
        }
    for (TCodeRange& range : CodeRanges)
        if (!range.Handle.load()) {
            range.Opens = 1;
            range.Handle.store(Handle);
            // While End is 0 no address falls inside the slot, so Begin is stored first.
            range.Begin.store(span.Begin, std::memory_order_release);
            range.End.store(span.End, std::memory_order_release);
            return;
        }
}

void UnregisterPluginCode(void* Handle)
{
    std::lock_guard lock(RegistryMutex);
    for (TCodeRange& range : CodeRanges)
        if (Handle && range.Handle.load() == Handle && --range.Opens == 0) {
            range.End.store(0, std::memory_order_release);
            range.Begin.store(0, std::memory_order_release);
            range.Handle.store(nullptr);
        }
}

bool RunGuarded(void (*Call)(void*), void* Context)
{
    // Built on the thread's first guarded call and kept until the thread ends, so later calls need
    // no new mapping.
    static thread_local TAltStack stack;
    sigjmp_buf jump;
    sigjmp_buf* const outer = GuardJump;
    // Returns 0 when set and 1 after a jump from OnFault. The second argument saves the signal
    // mask; without restoring it, the signal would stay blocked after the jump and the next fault
    // could not be caught.
    if (sigsetjmp(jump, 1) != 0) {
        GuardJump = outer;
        return false;
    }
    GuardJump = &jump;
    // The fences keep the compiler from moving the plug-in's work outside the stretch in which
    // GuardJump is set, as the handler reads it on this same thread.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    Call(Context);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    GuardJump = outer;
    return true;
}
