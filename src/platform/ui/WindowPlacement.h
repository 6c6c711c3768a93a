#pragma once
// Where framed windows go on an X display: whole frames centred over a place or kept inside the
// screen's work area.
#include <QByteArray>
#include <QRect>
#include <QWidget>

#include <xcb/xcb.h>

#include <functional>

// The X connection of the application; nullptr on another platform.
xcb_connection_t* XConnection();
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The work area of the screen the window shows on, or of the primary screen.
QRect WorkArea(const QWidget& window);

// Places a framed window's whole frame inside the work area, centred over a place or as near
// as it can to where it is: when the window is shown, and again whenever the window manager
// reports the frame, which a first showing does not know.
class TFramePlacement {
public:
    // From the window's show event, before the window manager maps it; OVER empty: not centred.
    void Shown(QWidget& window, std::function<QRect()> over = nullptr);
    // From the window's native events.
    void NativeEvent(QWidget& window, const QByteArray& eventType, const void* message);

private:
    void Place(QWidget& window);

    std::function<QRect()> over_;
    bool centring_ = false;  // until the frame of the showing is known
};
