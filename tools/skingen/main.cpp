// skingen SKINSFOLDER: writes the default skin into SKINSFOLDER/Default.
#include "DefaultSkin.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen SKINSFOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Default";
    if (!WriteDefaultSkin(folder)) {
        std::fprintf(stderr, "skingen: cannot write %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
