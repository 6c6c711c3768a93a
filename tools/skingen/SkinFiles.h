#pragma once
// The file formats a skin folder holds: Windows bitmaps and cursors.
#include "Raster.h"

#include <string>
#include <vector>

// A bottom-up 24-bit Windows bitmap file.
std::string BitmapFileBytes(const Raster& picture);

// A cursor drawn as text rows: '#' outline, '.' fill, anything else transparent.
struct CursorArt {
    std::vector<std::string> Rows;
    int HotX = 0;
    int HotY = 0;
};

// A 32 by 32 cursor file with one 32-bit image and its mask.
std::string CursorFileBytes(const CursorArt& art, Rgb outline, Rgb fill);
