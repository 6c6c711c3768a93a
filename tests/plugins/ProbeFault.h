#pragma once
// Hardware faults raised by an instruction of the test plug-in's own code.
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A page past the end of an empty file: reading it is a bus error.
const void* PageBeyondFile()
{
    static const void* page = [] {
        const int fd = ::memfd_create("probe", 0);
        void* map = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        return map;
    }();
    return page;
}

void RaiseFault(int Signal)
{
#if defined(__x86_64__)
    switch (Signal) {
    case SIGSEGV: asm volatile("movl 0x10, %%eax" ::: "eax", "memory"); break;
    case SIGBUS: asm volatile("movl (%0), %%eax" ::"r"(PageBeyondFile()) : "eax", "memory"); break;
    case SIGFPE: asm volatile("xorl %%ecx, %%ecx\n\tdivl %%ecx" ::: "eax", "ecx", "edx"); break;
    case SIGILL: asm volatile("ud2"); break;
    }
#else
    __builtin_trap();
#endif
}

}  // namespace
