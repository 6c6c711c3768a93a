// The dialogs and message boxes of the player as the X server shows them: each lies wholly inside
// the screen's work area, title bar included, a centred one centred, a box over the window it
// belongs to; a dialog keeps its size; a closed one gives the focus back to the window that opened
// it. Run under Xvfb twice: with a window manager and without.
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
#include "TempDir.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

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

// The smallest and the largest size the window asks the window manager for; invalid sizes
// where it asks none.
std::pair<QSize, QSize> SizeLimits(const QWidget& window)
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> hints(
        xcb_get_property_reply(c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                                                   XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr),
        &std::free);
    if (!hints || xcb_get_property_value_length(hints.get()) < 9 * 4)
        return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(hints.get()));
    const std::uint32_t minSize = 1 << 4, maxSize = 1 << 5;  // PMinSize, PMaxSize
    const auto size = [](std::uint32_t w, std::uint32_t h) { return QSize(static_cast<int>(w), static_cast<int>(h)); };
    return {v[0] & minSize ? size(v[5], v[6]) : QSize(), v[0] & maxSize ? size(v[7], v[8]) : QSize()};
}

bool CentredOver(const QRect& frame, const QRect& over)
{
    const QPoint off = frame.center() - over.center();
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

struct TDialogCase {
    const char* name;
    std::function<void()> open;  // returns once the dialog is closed when it is modal
    std::function<QWidget*()> window;
    bool fixedSize;                      // the user does not resize it
    std::function<QRect()> centredOver;  // its frame's place; none for a dialog placed otherwise
};

void OpenSystemInformation()
{
    PreferencesDialogForm->show();
    PreferencesDialogForm->PageControl1->SetActivePage(PreferencesDialogForm->TabSheet8);
    QTest::mouseClick(PreferencesDialogForm->Button8->Widget(), Qt::LeftButton);
    PreferencesDialogForm->hide();
}

// The name of the window that has the focus, for messages.
std::string ActiveWindowName()
{
    const QWidget* active = QApplication::activeWindow();
    return active ? active->windowTitle().toStdString() : "none";
}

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

    // Opens the dialog, waits until it is shown where it belongs, then closes it.
    void Check(const TDialogCase& c)
    {
        bool checked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* window = c.window();
            if (!window || !window->isVisible())
                return;
            poll.stop();
            QRect frame;
            const bool placed = QTest::qWaitFor([&] {
                frame = ScreenFrame(*window, windowManager);
                return !frame.isEmpty() && area.contains(frame) && (!c.centredOver || CentredOver(frame, c.centredOver()));
            }, 3000);
            EXPECT_TRUE(placed) << c.name << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                << frame.height();
            if (c.fixedSize) {
                const auto [smallest, largest] = SizeLimits(*window);
                EXPECT_TRUE(smallest == window->size() && largest == window->size())
                    << c.name << " of " << window->width() << "x" << window->height() << " asks for "
                    << smallest.width() << "x" << smallest.height() << " to " << largest.width() << "x"
                    << largest.height();
            }
            checked = true;
            window->close();
        });
        poll.start();
        c.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked; }, 5000)) << c.name;
        QTest::qWait(50);
    }

    static QWidget* Modal() { return QApplication::activeModalWidget(); }

    bool windowManager = false;
    QRect area;
};

TEST_F(DialogPlacement, EveryDialogLiesWhereItBelongsInItsOwnSize)
{
    // A processor name longer than its label widens the system information dialog.
    TempDir root;
    root.write("proc/cpuinfo", "vendor_id\t: GenuineIntel\nmodel name\t: " + std::string(60, 'W') + "\n");
    SystemInfoForm->SystemRoot = root.path();
    TQtMessageService boxes;
    boxes.SetOwner(DeckForm);
    const auto screen = [this] { return area; };
    const auto box = [&](const std::function<void()>& show) {
        return [&boxes, show] {
            SetMessageService(&boxes);
            show();
            SetMessageService(&Messages());
        };
    };
    const TDialogCase cases[] = {
        {"preferences", [] { PreferencesDialogForm->show(); }, [] { return PreferencesDialogForm; }, true, screen},
        {"system information", OpenSystemInformation, Modal, true, nullptr},
        {"system information left across the screen's corner",
         [this] {
             SystemInfoForm->move(area.right() - 100, area.bottom() - 40);
             OpenSystemInformation();
         },
         Modal, true, nullptr},
        {"presets", [] { EqualizerPresetsForm->show(); }, [] { return EqualizerPresetsForm; }, true, nullptr},
        {"file information", [] { TAGDialogForm->ShowModal(); }, Modal, true, screen},
        {"freedb lookup", [] { FreeDBInterfaceForm->ShowModal(); }, Modal, true, nullptr},
        {"freedb matches", [] { freedbMatchesDialogForm->ShowModal(); }, Modal, true, nullptr},
        {"freedb submission", [] { freedbSubmitToServerForm->ShowModal(); }, Modal, true, nullptr},
        {"message box of the deck in the corner",
         box([] { MessageDlg("Quorvel Audio Player", "A message", TMessageKind::mkInformation); }), Modal, true,
         nullptr},
        {"message box of the preferences dialog",
         box([this] {
             PreferencesDialogForm->show();
             PreferencesDialogForm->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(PreferencesDialogForm));
             // The user clicks once the dialog shows where it goes.
             EXPECT_TRUE(QTest::qWaitFor(
                 [this] { return CentredOver(ScreenFrame(*PreferencesDialogForm, windowManager), area); }, 3000));
             PreferencesDialogForm->PageControl1->SetActivePage(PreferencesDialogForm->TabSheet8);
             QTest::mouseClick(PreferencesDialogForm->Button7->Widget(), Qt::LeftButton);
             PreferencesDialogForm->hide();
         }),
         Modal, true, [this] { return ScreenFrame(*PreferencesDialogForm, windowManager); }},
        {"open dialog", [] { TOpenDialog().Execute(); }, Modal, false, nullptr},
        {"save dialog", [] { TSaveDialog().Execute(); }, Modal, false, nullptr},
        {"folder dialog", [] { std::string folder; SelectDirectory("Add Folder", "/", folder); }, Modal, false, nullptr},
    };
    for (int round = 0; round < 2; ++round)  // the second time each window was framed before
        for (const TDialogCase& c : cases)
            Check(c);
}

// Keys typed at the display after a dialog of the preferences dialog closed reach the
// preferences dialog: Return closes the dialog, and a space on the button that opened it opens
// it again.
TEST_F(DialogPlacement, AClosedDialogGivesTheFocusBackToTheWindowThatOpenedIt)
{
    TQtMessageService boxes;
    boxes.SetOwner(DeckForm);
    SetMessageService(&boxes);
    TPreferencesDialogForm& preferences = *PreferencesDialogForm;
    preferences.show();
    preferences.PageControl1->SetActivePage(preferences.TabSheet8);
    preferences.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preferences));
    const struct {
        const char* name;
        TButton* button;
    } cases[] = {{"system information", preferences.Button8}, {"sound device box", preferences.Button7}};
    for (const auto& c : cases) {
        int shown = 0;
        bool closing = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QWidget* dialog = Modal();
            if (!dialog)
                closing = false;
            else if (!closing && dialog->isActiveWindow()) {
                closing = true;
                ++shown;
                EXPECT_EQ(RunShell("xdotool key Return"), 0);
            }
        });
        poll.start();
        QTest::mouseClick(c.button->Widget(), Qt::LeftButton);  // returns once the dialog closed
        EXPECT_EQ(shown, 1) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return preferences.isActiveWindow(); }, 3000))
            << c.name << ": the focus went to " << ActiveWindowName();
        EXPECT_EQ(RunShell("xdotool key space"), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 2 && !Modal() && preferences.isActiveWindow(); }, 3000))
            << c.name << ": shown " << shown << " times, the focus with " << ActiveWindowName();
    }
    SetMessageService(&Messages());
}

} // namespace
