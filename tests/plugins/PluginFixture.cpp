/*
 * Builds a temporary program folder, names it in QUORVEL_HOME and copies plug-in files into it. A
 * test copies a file first and passes the returned path both to the host and to the probe
 * accessors. These open the same path, so the recorder they return is the one the host's calls
 * write to.
 */
#include "PluginFixture.h"

#include "ProbeState.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TPluginFolders::TPluginFolders()
{
    ::setenv("QUORVEL_HOME", home_.path().c_str(), 1);
    fs::create_directories(home_.file("VisPlugins"));
    fs::create_directories(home_.file("DSPPlugins"));
}

TPluginFolders::~TPluginFolders()
{
    for (void* handle : handles_)
        ::dlclose(handle);
    ::unsetenv("QUORVEL_HOME");
}

namespace {

std::string CopyInto(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
}

}  // namespace

std::string TPluginFolders::AddProbe(const std::string& Folder, const std::string& Name, const std::string& As) const
{
    return CopyInto(fs::path(PROBE_DIR) / Name, fs::path(home_.path()) / Folder / (As.empty() ? Name : As));
}

std::string TPluginFolders::AddOwn(const std::string& RelativePath) const
{
    return CopyInto(fs::path(QUORVEL_PROGRAM_DIR) / RelativePath, fs::path(home_.path()) / RelativePath);
}

void* TPluginFolders::ProbeState(const std::string& Path)
{
    void* handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << ::dlerror();
    // Each call adds a handle of its own, even for a path opened before. The destructor closes
    // them all, so a recorder reference must not outlive this object.
    handles_.push_back(handle);
    auto state = reinterpret_cast<void* (*)()>(::dlsym(handle, "ProbeState"));
    EXPECT_NE(state, nullptr);
    return state();
}

TVisProbeState& TPluginFolders::VisProbe(const std::string& Path)
{
    return *static_cast<TVisProbeState*>(ProbeState(Path));
}

TDSPProbeState& TPluginFolders::DSPProbe(const std::string& Path)
{
    return *static_cast<TDSPProbeState*>(ProbeState(Path));
}
