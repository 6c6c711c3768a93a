#pragma once
// The deck window's composition: its components in stacking order (the skin loaders size,
// place and dress them), with their hints.
#include "platform/ui/Forms.h"

#include <string>
#include <vector>

std::vector<TComponentDescription> DeckComponents();

// The inner size of a resizable frame cut down to whole filler tiles and raised to the minimum:
// Size - ((Size - Ends) mod Tile), at least Minimum. A tile of 0 or less leaves Size.
int WholeTileSize(int Size, int Ends, int Tile, int Minimum);

// The folder holding a skin of each kind is tested for these files.
bool IsFrontEndSkinFolder(const std::string& Folder);
bool IsWinAmpSkinFolder(const std::string& Folder);
