#pragma once
// Where framed windows go on an X display: whole frames centred over a place or kept inside the
// screen's work area, and the focus handed back when a dialog closes.
#include <QByteArray>
#include <QPointer>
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

// The window the user worked in when a dialog opened; it gets the focus back when the dialog
// closes, as the window manager may give it to another of the program's windows.
class TOpener {
public:
    // Runs SETVISIBLE, the dialog's own showing or hiding.
    void SetVisible(const QWidget& dialog, bool visible, const std::function<void()>& setVisible);

private:
    void GiveFocusBack() const;

    QPointer<QWidget> window_;
};
