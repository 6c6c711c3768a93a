#pragma once
// The default Winamp 2.x skin: every bitmap and text file a Winamp skin folder holds, drawn in
// the look of the player's own default skin, and the cursors.
#include "Raster.h"

#include <string>
#include <utility>
#include <vector>

// The bitmaps by file name.
std::vector<std::pair<std::string, Raster>> WinampDefaultSheets();
std::vector<std::string> WinampVisColorLines();
std::vector<std::string> WinampPlaylistTextLines();

// Writes the whole skin into the folder (created when missing); false when a file cannot be
// written.
bool WriteWinampDefaultSkin(const std::string& folder);
