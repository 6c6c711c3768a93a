#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <utility>

xcb_connection_t* XConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

QRect WorkArea(const QWidget& window)
{
    const QScreen* screen = window.windowHandle() ? window.windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// Whether the native event tells that the window manager set or changed a window's frame.
bool ReportsFrame(const QByteArray& eventType, const void* message)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    static const xcb_atom_t extents = Atom(XConnection(), "_NET_FRAME_EXTENTS");
    return reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == extents;
}

// The frame the window manager last reported for a window.
QMargins g_lastFrame;

// The window's frame as the window manager reported it; a window that is not framed yet is
// expected to get the last frame reported, as the window manager frames its windows alike.
QMargins FrameMargins(const QWidget& window)
{
    const QMargins own = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    return own.isNull() ? g_lastFrame : own;
}

} // namespace

void TFramePlacement::Shown(QWidget& window, std::function<QRect()> over)
{
    over_ = std::move(over);
    centring_ = static_cast<bool>(over_);
    Place(window);
}

void TFramePlacement::NativeEvent(QWidget& window, const QByteArray& eventType, const void* message)
{
    // Qt reads the new frame after this event.
    if (ReportsFrame(eventType, message))
        QMetaObject::invokeMethod(&window, [this, &window] {
            if (window.isVisible() && !window.windowHandle()->frameMargins().isNull()) {
                g_lastFrame = window.windowHandle()->frameMargins();
                Place(window);
                centring_ = false;
            }
        }, Qt::QueuedConnection);
}

void TFramePlacement::Place(QWidget& window)
{
    const QMargins margins = FrameMargins(window);
    QRect frame = window.geometry().marginsAdded(margins);
    if (centring_)
        frame.moveCenter(over_().center());
    // As near as it can inside the work area; the top left part stays in view when the frame
    // is larger.
    const QRect area = WorkArea(window);
    frame.moveTopLeft({std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
                       std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()))});
    const QRect placed = frame.marginsRemoved(margins);
    if (placed != window.geometry())
        window.setGeometry(placed);
}

void TOpener::SetVisible(const QWidget& dialog, bool visible, const std::function<void()>& setVisible)
{
    if (visible && dialog.isHidden()) {
        QWidget* active = QApplication::activeWindow();
        window_ = active != &dialog ? active : nullptr;
    }
    const bool closesActive = !visible && !dialog.isHidden() && dialog.isActiveWindow();
    setVisible();
    if (closesActive)
        GiveFocusBack();
}

void TOpener::GiveFocusBack() const
{
    // Once the dialog's window is gone: Qt hands a window the focus of a dialog it owns
    // without the window manager, which then gives it to another window.
    if (window_)
        QMetaObject::invokeMethod(window_, [window = window_] {
            if (window && window->isVisible())
                window->activateWindow();
        }, Qt::QueuedConnection);
}
