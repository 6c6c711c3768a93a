#pragma once
// The default skin of the player's own format: every sheet, the playlist text file and the
// cursors, written into one folder.
#include "Raster.h"

#include <string>
#include <utility>
#include <vector>

Raster DeckMainSheet();
Raster PlayButtonsSheet();
// Two columns of four toggle states: off, off pressed, on, on pressed.
Raster ToggleSheet(const std::string& left, const std::string& right);
Raster MP3MODCDSheet();
Raster VolumeSheet();
Raster CentredSliderSheet(const std::vector<Rgb>& ramp);
Raster PositionBarSheet();
Raster MonoStereoSheet();
Raster PlayPauseSheet();
Raster FontSmallSheet();
Raster NumbersSheet();
Raster EQMainSheet();
Raster VisualsSheet();
Raster PlaylistSheet();
Raster VisualsExternalSheet();

// Writes the sheets as bitmaps, the text files and the 29 cursor files into the folder
// (created when missing); false when a file cannot be written.
bool WriteSkinFolder(const std::string& folder, const std::vector<std::pair<std::string, Raster>>& sheets,
                     const std::vector<std::pair<std::string, std::vector<std::string>>>& texts);

// Writes the whole skin into the folder (created when missing); false when a file cannot be
// written.
bool WriteDefaultSkin(const std::string& folder);
