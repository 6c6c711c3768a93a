// A user presets file's text through the store's reader; whatever it holds, the store writes
// its twenty user slots back.
#include "equalizer/PresetStore.h"
#include "platform/TextFile.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    InitAllPresets();
    try {
        LoadUserPresetsFromList(SplitLines(bytes));
    } catch (const std::exception&) {
        InitAllPresets();
    }
    std::vector<std::string> list;
    SaveUserPresetsToList(list);
    if (list.size() != std::size_t(UserPresetCount * PresetFileBlockLines))
        std::abort();
    return 0;
}
