#pragma once
// The rules of the deck's buttons that need no window: the four-frame toggles and the names
// that a drop turns into playlist lines.
#include <string>
#include <vector>

// A toggle's frames from Base: Base off, Base + 1 off and pressed, Base + 2 on, Base + 3 on and
// pressed (Base 0, or 4 for the playlist button, whose frames follow the equalizer's).
int ToggleStateAfterMouseDown(int State, int Base);
int ToggleStateAfterMouseUp(int State, int Base);
// While the left button is held: pressed inside the button, released outside it (inside as
// PointInsideControl tells).
int ToggleStateAfterMouseMove(int State, int Base, bool Inside);

// The playlist lines of dropped files, in order. Every name is kept whole; a name holding a
// control character, or one that a playlist line cannot hold, is left out.
std::vector<std::string> DroppedFilesToPlaylistLines(const std::vector<std::string>& Files);
