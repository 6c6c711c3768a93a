// Every dialog and message box of the player lies wholly inside the screen's work area, title bar
// included, as the X server shows it. Run under Xvfb twice: with a window manager and without.
#include "cdinfo/dialogs/FreeDBInterface.h"
#include "cdinfo/dialogs/freedbMatchesDialog.h"
#include "cdinfo/dialogs/freedbSubmitToServer.h"
#include "equalizer/EqualizerPresets.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtMessageService.h"
#include "preferences/PreferencesDialog.h"
#include "preferences/SystemInfo.h"
#include "tags/dialog/TAGDialog.h"

#include "MessageRecorder.h"
#include "PlayerTest.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

xcb_connection_t* Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

bool WindowManagerRuns()
{
    xcb_connection_t* c = Connection();
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, Root(), atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return property && xcb_get_property_value_length(property.get()) == 4;
}

// What the window takes on the screen: the frame the window manager put around it, or the
// window itself; empty while it is not viewable or, under a window manager, not yet framed.
QRect ScreenFrame(const QWidget& window, bool framed)
{
    xcb_connection_t* c = Connection();
    xcb_window_t top = static_cast<xcb_window_t>(window.winId());
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr), &std::free);
        if (!tree)
            return {};
        if (tree->parent == tree->root)
            break;
        top = tree->parent;
    }
    if (framed && top == window.winId())
        return {};
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, top), nullptr), &std::free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr), &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry)
        return {};
    const int border = geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

struct TDialogCase {
    const char* name;
    std::function<void()> open;  // returns once the dialog is closed when it is modal
    std::function<QWidget*()> window;
};

class DialogPlacement : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        windowManager = std::getenv("QUORVEL_EXPECT_WM") != nullptr;
        ASSERT_EQ(WindowManagerRuns(), windowManager);
        area = QGuiApplication::primaryScreen()->availableGeometry();
        // The deck in the bottom right corner: a box it owns is centred on it.
        DeckForm->show();
        DeckForm->SetBounds(area.right() + 1 - DeckForm->Width(), area.bottom() + 1 - DeckForm->Height(),
                            DeckForm->Width(), DeckForm->Height());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(DeckForm));
    }

    // Opens the dialog, waits until it is shown and lies inside the work area, then closes it.
    void Check(const TDialogCase& c)
    {
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* window = c.window();
            ASSERT_TRUE(window) << c.name;
            QRect frame;
            const bool inside = QTest::qWaitFor([&] {
                frame = ScreenFrame(*window, windowManager);
                return !frame.isEmpty() && area.contains(frame);
            }, 3000);
            EXPECT_TRUE(inside) << c.name << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            checked = true;
            window->close();
        });
        c.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked; }, 5000)) << c.name;
        QTest::qWait(50);
    }

    static QWidget* Modal() { return QApplication::activeModalWidget(); }

    bool windowManager = false;
    QRect area;
};

TEST_F(DialogPlacement, EveryDialogLiesInsideTheWorkArea)
{
    // A processor name longer than its label widens the system information dialog.
    TempDir root;
    root.write("proc/cpuinfo", "vendor_id\t: GenuineIntel\nmodel name\t: " + std::string(60, 'W') + "\n");
    SystemInfoForm->SystemRoot = root.path();
    TQtMessageService boxes;
    boxes.SetOwner(DeckForm);
    const TDialogCase cases[] = {
        {"preferences", [] { PreferencesDialogForm->show(); }, [] { return PreferencesDialogForm; }},
        {"system information",
         [] {
             PreferencesDialogForm->show();
             PreferencesDialogForm->PageControl1->SetActivePage(PreferencesDialogForm->TabSheet8);
             QTest::mouseClick(PreferencesDialogForm->Button8->Widget(), Qt::LeftButton);
             PreferencesDialogForm->hide();
         },
         Modal},
        {"presets", [] { EqualizerPresetsForm->show(); }, [] { return EqualizerPresetsForm; }},
        {"file information", [] { TAGDialogForm->ShowModal(); }, Modal},
        {"freedb lookup", [] { FreeDBInterfaceForm->ShowModal(); }, Modal},
        {"freedb matches", [] { freedbMatchesDialogForm->ShowModal(); }, Modal},
        {"freedb submission", [] { freedbSubmitToServerForm->ShowModal(); }, Modal},
        {"message box",
         [&] {
             SetMessageService(&boxes);
             MessageDlg("Quorvel Audio Player", "A message", TMessageKind::mkInformation);
             SetMessageService(&Messages());
         },
         Modal},
        {"open dialog", [] { TOpenDialog().Execute(); }, Modal},
        {"save dialog", [] { TSaveDialog().Execute(); }, Modal},
        {"folder dialog", [] { std::string folder; SelectDirectory("Add Folder", "/", folder); }, Modal},
    };
    for (int round = 0; round < 2; ++round)  // the second time each window was framed before
        for (const TDialogCase& c : cases)
            Check(c);
}

// A dialog centred on the screen is centred by its frame once the frame is known: the
// Preferences dialog's second showing, and without a window manager its first.
TEST_F(DialogPlacement, ACentredDialogIsCentredByItsFrame)
{
    for (int showing = 1; showing <= 2; ++showing) {
        PreferencesDialogForm->show();
        QRect frame;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(frame = ScreenFrame(*PreferencesDialogForm, windowManager)).isEmpty(); },
                                    3000))
            << showing;
        if (showing == 2 || !windowManager) {
            EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << showing;
            EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << showing;
        }
        PreferencesDialogForm->hide();
        QTest::qWait(50);
    }
}

// A dialog as tall as the work area, shown for the first time, is centred by its client area
// alone; once the window manager has framed it, it is moved down to show its title bar.
TEST_F(DialogPlacement, AFramedDialogIsKeptInsideTheWorkArea)
{
    PreferencesDialogForm->SetHeight(area.height() - 30);  // its title bar would stand above the area
    PreferencesDialogForm->show();
    QRect frame;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        frame = ScreenFrame(*PreferencesDialogForm, windowManager);
        return !frame.isEmpty() && area.contains(frame);
    }, 3000)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    PreferencesDialogForm->hide();
}

} // namespace
