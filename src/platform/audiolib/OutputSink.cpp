#include "platform/audiolib/OutputSink.h"

#include <mutex>

namespace audiolib {

namespace {
std::mutex InstalledMutex;
std::shared_ptr<TOutputSink> Installed;
}  // namespace

void InstallOutputSink(std::shared_ptr<TOutputSink> sink)
{
    std::lock_guard lock(InstalledMutex);
    Installed = std::move(sink);
}

std::shared_ptr<TOutputSink> InstalledOutputSink()
{
    std::lock_guard lock(InstalledMutex);
    return Installed ? Installed : MakeSdlSink();
}

}  // namespace audiolib
