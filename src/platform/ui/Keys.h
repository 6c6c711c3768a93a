#pragma once
// Keys as the windows' key handlers see them: the platform's virtual-key codes, and the
// characters its key presses type.
#include "platform/ui/Controls.h"

class QKeyEvent;

constexpr int VK_RETURN = 13;
constexpr int VK_DELETE = 46;
// The code of a key with no virtual-key meaning; no handler compares against it.
constexpr int VK_NONE = 0xFF;

// The virtual-key code of a key: keypad keys have codes of their own while they type
// (Num Lock on) and share those of the keys they stand for otherwise; a symbol takes the code
// of the key that types it on a US keyboard.
int VirtualKeyOf(const QKeyEvent& event);
// The character a key press types, as a key-press handler gets it: CR for Return and Enter
// alone; none for a key held with Ctrl or Alt, nor beyond ASCII (0).
char KeyPressCharOf(const QKeyEvent& event);
TShiftState ShiftOf(const QKeyEvent& event);
