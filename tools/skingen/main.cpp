// skingen SKINSFOLDER: writes the default skins into SKINSFOLDER/Default (own format) and
// SKINSFOLDER/WinampDefault (Winamp 2.x).
#include "DefaultSkin.h"
#include "WinampDefaultSkin.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen SKINSFOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Default", winamp = std::string(argv[1]) + "/WinampDefault";
    for (const auto& [path, written] :
         {std::pair{folder, WriteDefaultSkin(folder)}, {winamp, WriteWinampDefaultSkin(winamp)}})
        if (!written) {
            std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
            return 1;
        }
    return 0;
}
