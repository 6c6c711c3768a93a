#pragma once
// Plug-in libraries: shared objects opened with dlopen from one of the program's plug-in
// folders only, and bounded reads of the records they hand out. A plug-in's pointers are
// never trusted: memory is read and written through the kernel, which refuses an address
// that is not mapped (or not writable) instead of faulting.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The program's plug-in folders of that name ("VisPlugins", "DSPPlugins"): the program
// folder's own, then the shipped one.
std::vector<std::string> PluginFolders(const std::string& Name);

// True when Path names a file directly in one of Folders or in a direct sub-folder of it (after
// resolving links and "..").
bool IsInPluginFolder(const std::string& Path, const std::vector<std::string>& Folders);

// Opens the library when it lies in one of Folders (IsInPluginFolder) and its file name
// matches; null when it does not or does not load. A fault in its code on a guarded call is
// caught (RunGuarded) until it is closed.
void* OpenPluginLibrary(const std::string& Path, const std::vector<std::string>& Folders,
                        bool (*NameMatches)(const std::string& FileName));
void ClosePluginLibrary(void* Handle);
// Runs Work on the GUI thread's event loop, from any thread; dropped when no plug-in library was
// opened while an application existed.
void PostToGUIThread(std::function<void()> Work);
// The one message for a plug-in that was stopped because it kept faulting, and the one for a
// plug-in that was stopped because a call into it did not return.
void ReportWithdrawnPlugin(const std::string& Path);
void ReportUnresponsivePlugin(const std::string& Path);
// The export of that name, or null.
void* PluginSymbol(void* Handle, const char* Name);
// True when Address lies inside the object of the library that holds Export.
bool PluginOwnsAddress(const void* Export, const void* Address);
// True when every function entry is null or lies inside the library of Export.
template <class... F> bool PluginOwnsEntries(const void* Export, F... Entries)
{
    return ((Entries == nullptr || PluginOwnsAddress(Export, reinterpret_cast<const void*>(Entries))) && ...);
}

// Copies Size bytes from a plug-in's address; False (Out untouched or partly written) when
// any of them is not readable.
bool ReadPluginMemory(const void* Address, void* Out, std::size_t Size);
// Writes Size bytes to a plug-in's address; False when any of them is not writable.
bool WritePluginMemory(void* Address, const void* In, std::size_t Size);
// A record of the plug-in's, copied.
template <class T> bool ReadPluginRecord(const void* Address, T& Out)
{
    return Address && ReadPluginMemory(Address, &Out, sizeof(T));
}

// The longest text a plug-in may hand out, terminator excluded.
inline constexpr std::size_t MaxPluginTextLength = 1024;
// A zero-terminated text of the plug-in's; False for a null or unreadable address and for a
// text without a terminator within MaxPluginTextLength bytes.
bool ReadPluginText(const char* Address, std::string& Text);
