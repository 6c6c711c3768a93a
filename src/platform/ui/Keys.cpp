/*
 * Turns Qt key events into virtual-key codes and typed characters. One constant table maps ranges
 * of Qt keys to codes; a lookup takes the first row whose range and place fit and adds the key's
 * offset within that range. The character is worked out separately from the modifiers and text, so
 * a key can have a code but no character.
 */
#include "platform/ui/Keys.h"

#include <QKeyEvent>

namespace {

// The first two split keys that Qt reports alike from both places, such as the digits.
enum TKeyPlace { kpMain, kpKeypad, kpEither };

// Qt keys First..Last, on the main keys, the keypad or either, have the codes from Code on.
struct TVirtualKeyRow {
    // Both ends belong to the range. Codes rise by one along it, so keys can share a row only
    // where both numberings are consecutive.
    int First, Last;
    TKeyPlace Place;
    int Code;
};

constexpr TVirtualKeyRow Keys(int First, int Last, TKeyPlace Place, int Code) { return {First, Last, Place, Code}; }
constexpr TVirtualKeyRow Key(int K, TKeyPlace Place, int Code) { return {K, K, Place, Code}; }

// The digits and the arithmetic signs have separate kpMain and kpKeypad rows; a kpEither row
// placed above them would win and hide the difference.
constexpr TVirtualKeyRow VirtualKeys[] = {
    Key(Qt::Key_Backspace, kpEither, 0x08),
    Key(Qt::Key_Tab, kpEither, 0x09),
    Key(Qt::Key_Backtab, kpEither, 0x09),
    Key(Qt::Key_Clear, kpEither, 0x0C),
    Key(Qt::Key_Return, kpEither, VK_RETURN),
    Key(Qt::Key_Enter, kpEither, VK_RETURN),
    Key(Qt::Key_Shift, kpEither, 0x10),
    Key(Qt::Key_Control, kpEither, 0x11),
    Key(Qt::Key_Alt, kpEither, 0x12),
    Key(Qt::Key_AltGr, kpEither, 0x12),
    Key(Qt::Key_Pause, kpEither, 0x13),
    Key(Qt::Key_CapsLock, kpEither, 0x14),
    Key(Qt::Key_Escape, kpEither, 0x1B),
    Key(Qt::Key_Space, kpEither, 0x20),
    Key(Qt::Key_PageUp, kpEither, 0x21),
    Key(Qt::Key_PageDown, kpEither, 0x22),
    Key(Qt::Key_End, kpEither, 0x23),
    Key(Qt::Key_Home, kpEither, 0x24),
    Key(Qt::Key_Left, kpEither, 0x25),
    Key(Qt::Key_Up, kpEither, 0x26),
    Key(Qt::Key_Right, kpEither, 0x27),
    Key(Qt::Key_Down, kpEither, 0x28),
    Key(Qt::Key_Print, kpEither, 0x2C),
    Key(Qt::Key_Insert, kpEither, 0x2D),
    Key(Qt::Key_Delete, kpEither, VK_DELETE),
    Key(Qt::Key_Help, kpEither, 0x2F),
    Keys(Qt::Key_0, Qt::Key_9, kpMain, 0x30),
    Keys(Qt::Key_A, Qt::Key_Z, kpEither, 0x41),
    Keys(Qt::Key_Super_L, Qt::Key_Super_R, kpEither, 0x5B),
    Key(Qt::Key_Meta, kpEither, 0x5B),
    Key(Qt::Key_Menu, kpEither, 0x5D),
    Keys(Qt::Key_0, Qt::Key_9, kpKeypad, 0x60),
    Key(Qt::Key_Asterisk, kpKeypad, 0x6A),
    Key(Qt::Key_Plus, kpKeypad, 0x6B),
    Key(Qt::Key_Comma, kpKeypad, 0x6C),
    Key(Qt::Key_Minus, kpKeypad, 0x6D),
    Key(Qt::Key_Period, kpKeypad, 0x6E),
    Key(Qt::Key_Slash, kpKeypad, 0x6F),
    Keys(Qt::Key_F1, Qt::Key_F24, kpEither, 0x70),
    Key(Qt::Key_NumLock, kpEither, 0x90),
    Key(Qt::Key_ScrollLock, kpEither, 0x91),
    // The symbols of a US keyboard, shifted or not.
    Key(Qt::Key_ParenRight, kpMain, '0'),
    Key(Qt::Key_Exclam, kpMain, '1'),
    Key(Qt::Key_At, kpMain, '2'),
    Key(Qt::Key_NumberSign, kpMain, '3'),
    Key(Qt::Key_Dollar, kpMain, '4'),
    Key(Qt::Key_Percent, kpMain, '5'),
    Key(Qt::Key_AsciiCircum, kpMain, '6'),
    Key(Qt::Key_Ampersand, kpMain, '7'),
    Key(Qt::Key_Asterisk, kpMain, '8'),
    Key(Qt::Key_ParenLeft, kpMain, '9'),
    Key(Qt::Key_Semicolon, kpMain, 0xBA),
    Key(Qt::Key_Colon, kpMain, 0xBA),
    Key(Qt::Key_Equal, kpMain, 0xBB),
    Key(Qt::Key_Plus, kpMain, 0xBB),
    Key(Qt::Key_Comma, kpMain, 0xBC),
    Key(Qt::Key_Less, kpMain, 0xBC),
    Key(Qt::Key_Minus, kpMain, 0xBD),
    Key(Qt::Key_Underscore, kpMain, 0xBD),
    Key(Qt::Key_Period, kpMain, 0xBE),
    Key(Qt::Key_Greater, kpMain, 0xBE),
    Key(Qt::Key_Slash, kpMain, 0xBF),
    Key(Qt::Key_Question, kpMain, 0xBF),
    Key(Qt::Key_QuoteLeft, kpMain, 0xC0),
    Key(Qt::Key_AsciiTilde, kpMain, 0xC0),
    Key(Qt::Key_BracketLeft, kpMain, 0xDB),
    Key(Qt::Key_BraceLeft, kpMain, 0xDB),
    Key(Qt::Key_Backslash, kpMain, 0xDC),
    Key(Qt::Key_Bar, kpMain, 0xDC),
    Key(Qt::Key_BracketRight, kpMain, 0xDD),
    Key(Qt::Key_BraceRight, kpMain, 0xDD),
    Key(Qt::Key_Apostrophe, kpMain, 0xDE),
    Key(Qt::Key_QuoteDbl, kpMain, 0xDE),
};

} // namespace

int VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    // Qt gives both sevens the same key value, so this modifier decides: 0x30 + 7 = 0x37 on the
    // main keys, 0x60 + 7 = 0x67 on the keypad.
    const TKeyPlace place = event.modifiers().testFlag(Qt::KeypadModifier) ? kpKeypad : kpMain;
    for (const TVirtualKeyRow& row : VirtualKeys)
        if (key >= row.First && key <= row.Last && (row.Place == kpEither || row.Place == place))
            return row.Code + (key - row.First);
    // Must not be 0: TListBox::keyPressEvent takes 0 as a key its handler has consumed, and an
    // unlisted key still has to reach the list.
    return VK_NONE;
}

char KeyPressCharOf(const QKeyEvent& event)
{
    // Keys held with Ctrl or Alt are commands, not typing.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    // Settled before the text is looked at, so Return with Shift gives 0 whatever text the event
    // carries.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return modifiers.testFlag(Qt::ShiftModifier) ? 0 : '\r';
    const QString text = event.text();
    // Empty text (an arrow key) and text of several UTF-16 units give 0, as does a single unit
    // from 0x80 up. Control characters pass.
    return text.size() == 1 && text[0].unicode() < 0x80 ? static_cast<char>(text[0].unicode()) : 0;
}

TShiftState ShiftOf(const QKeyEvent& event) { return ShiftOf(event.modifiers()); }
