#pragma once
// Calls into plug-in code that survive a hardware fault inside it. A SIGSEGV, SIGBUS, SIGFPE or
// SIGILL raised by an instruction of a registered plug-in library, on a thread that is inside
// RunGuarded, jumps back to that call (on an alternate signal stack, so an overflowed stack is
// caught too). Any other fault goes on to the handler that was installed before, by default
// ending the program.

#include <chrono>

// A plug-in that faults on this many calls in a row is withdrawn.
inline constexpr int PluginFaultLimit = 10;
// A plug-in whose call has not returned for this long is given up.
inline constexpr std::chrono::seconds PluginCallLimit{2};

// Registers and forgets the code of a library opened with dlopen.
void RegisterPluginCode(void* Handle);
void UnregisterPluginCode(void* Handle);

// Runs Call(Context) on this thread; False when a fault in plug-in code ended it early. What
// Call leaves half done stays so; only the plug-in's frames are skipped.
bool RunGuarded(void (*Call)(void*), void* Context);
template <class F> bool RunGuarded(F& Call)
{
    return RunGuarded([](void* c) { (*static_cast<F*>(c))(); }, &Call);
}
