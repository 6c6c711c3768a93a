// A playlist file of arbitrary bytes, read line by line: every entry's text and sort keys come
// from its fields, and sorting keeps every line whole.
#include "platform/TextFile.h"
#include "playlist/PlayListLayout.h"
#include "playlist/PlayListSort.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    std::vector<std::string> lines = SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (PlayListEntryText(lines[i], 0, {doFullSongFileName, doHideCounter}) != GetSongPath(lines[i]))
            std::abort();
        PlayListEntryText(lines[i], static_cast<int>(i), {doSongArtistTitle});
        PlayListEntryText(lines[i], static_cast<int>(i), {doOnlySongFileName});
    }
    std::vector<std::string> expected = lines;
    std::sort(expected.begin(), expected.end());
    for (TPlayListSortKind kind : {skFileName, skPathAndFileName, skFileExtension, skSongArtist, skSongTitle, skReverse}) {
        std::vector<std::string> sorted = lines;
        SortPlayListLines(sorted, kind, [](int) { return 0; });
        std::sort(sorted.begin(), sorted.end());
        if (sorted != expected)
            std::abort();
    }
    return 0;
}
