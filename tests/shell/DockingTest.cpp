/*
 * Exercises docking at three levels: plain rectangles, window pairs, and a deck dragged by its
 * title bar with docked windows following. A check compares a window with the others, moves it
 * flush when it is near, and records the result in SnappedTo and SnappedSide. Moving the deck then
 * follows those two fields to decide which windows come along, so a check has to run before a drag
 * can carry anything. Releasing the title bar runs the checks again, which also clears dockings
 * that no longer hold.
 */
#include "shell/GeneralFunctions.h"
#include "skins/SkinUnit.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rect takes edges, so the size is added to the origin: Bounds(104, 223, 275, 232) has its right
// edge at 379 and its bottom at 455.
TRect Bounds(int left, int top, int width, int height)
{
    return Rect(left, top, left + width, top + height);
}

// A skinned window with a title bar; the deck's title-bar handlers drag it and the windows
// docked to it, as the deck does.
class TDockWindow : public TSkinnedForm {
public:
    // The event entries name handlers by text; Bind registers the methods under the same names,
    // and the two sets of strings must match.
    TDockWindow(const std::string& name, TSnappedObject id, int left, int top, int width, int height)
        : TSkinnedForm({.Name = name,
                        .Left = left,
                        .Top = top,
                        .Width = width,
                        .Height = height,
                        .Components = {{.Kind = ckImage,
                                        .Name = "TitleBarImage",
                                        .Width = width,
                                        .Height = 14,
                                        .Events = {{"OnMouseDown", "TitleBarImageMouseDown"},
                                                   {"OnMouseMove", "TitleBarImageMouseMove"},
                                                   {"OnMouseUp", "TitleBarImageMouseUp"}}}}})
    {
        SnapObjectID = id;
    }

    // Null until the fixture fills them in, and it does so for the deck alone. The move and
    // release handlers dereference them, so just the deck's title bar may be used.
    TDockWindow *EQ = nullptr, *PL = nullptr, *VisEx = nullptr;

    void TitleBarImageMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
    {
        if (Button == mbLeft) {
            DeckDragRecord.DownX = X;
            DeckDragRecord.DownY = Y;
        }
    }
    // X and Y are relative to a title bar that moves with the window, so the press point stays the
    // reference for the whole drag and is not updated here. The docked windows get the same offset
    // as the deck, which keeps them flush.
    void TitleBarImageMouseMove(QObject*, TShiftState Shift, int X, int Y)
    {
        if (!Shift.Contains(ssLeft))
            return;
        MoveFormByMouse(*this, DeckDragRecord.DownX, DeckDragRecord.DownY, X, Y);
        MoveFormsSnappedToDeck(*EQ, *PL, *VisEx, X - DeckDragRecord.DownX, Y - DeckDragRecord.DownY);
    }
    void TitleBarImageMouseUp(QObject*, TMouseButton, TShiftState, int, int) { CheckAll(); }
    // The equalizer is checked before the playlist, so a playlist below it is measured against the
    // equalizer's settled place.
    void CheckAll()
    {
        CheckIfFormIsSnappedToOtherForm(*EQ, *VisEx, *PL, *this);
        CheckIfFormIsSnappedToOtherForm(*PL, *VisEx, *EQ, *this);
        CheckIfFormIsSnappedToOtherForm(*VisEx, *PL, *EQ, *this);
    }

protected:
    void Bind(TFormBinder& b) override
    {
        b.Handler("TitleBarImageMouseDown", &TDockWindow::TitleBarImageMouseDown);
        b.Handler("TitleBarImageMouseMove", &TDockWindow::TitleBarImageMouseMove);
        b.Handler("TitleBarImageMouseUp", &TDockWindow::TitleBarImageMouseUp);
    }
};

// The starting places leave wide gaps, 325 pixels from the deck to the others and 84 between
// those, so nothing is docked until a test moves a window.
struct Docking : testing::Test {
    TDockWindow* deck = Make("DeckForm", soSnappedToDeck, 100, 100, 275, 116);
    TDockWindow* eq = Make("EqualizerFormSkinned", soSnappedToEQ, 700, 100, 275, 116);
    TDockWindow* pl = Make("PlayListEditorForm", soSnappedToPL, 700, 300, 275, 116);
    TDockWindow* vis = Make("SoniqueVisPluginRenderingForm", soSnappedToVisEx, 700, 500, 275, 116);

    // The caller owns the window; TearDown releases it through Free.
    static TDockWindow* Make(const std::string& name, TSnappedObject id, int l, int t, int w, int h)
    {
        auto* form = new TDockWindow(name, id, l, t, w, h);
        form->Create();
        form->show();
        return form;
    }
    void SetUp() override
    {
        deck->EQ = eq;
        deck->PL = pl;
        deck->VisEx = vis;
        // The visuals window is shown last, so the wait is on that one. A failure here keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vis));
    }
    void TearDown() override
    {
        for (TDockWindow* w : {vis, pl, eq, deck})
            w->Free();
    }
    // Moves the pointer to a screen position, as seen by the deck's window.
    void PointerTo(int x, int y, bool press = false, bool release = false)
    {
        QWindow* window = deck->windowHandle();
        // Uses the deck's place at the time of the call, so a test can give screen positions even
        // though the deck has moved since the previous step.
        const QPoint local(x - deck->Left(), y - deck->Top());
        if (press)
            QTest::mousePress(window, Qt::LeftButton, {}, local);
        else if (release)
            QTest::mouseRelease(window, Qt::LeftButton, {}, local);
        else
            QTest::mouseMove(window, local);
    }
};

std::string Place(const TForm& f)
{
    return std::to_string(f.Left()) + "," + std::to_string(f.Top());
}

} // namespace

// A gap of 10 still docks and 11 does not. The edge along the docked side is aligned as well when
// it is near: 104 becomes 100, while 150 stays.
TEST(SnapRule, OnPlainRectangles)
{
    const TRect deck = Bounds(100, 100, 275, 116);  // right 375, bottom 216
    const struct {
        const char* what;
        TRect moving;
        TSnappedSide side;
        TRect after;
    } cases[] = {
        {"7 below, 4 right", Bounds(104, 223, 275, 232), soSnappedBottom, Bounds(100, 216, 275, 232)},
        {"10 below docks", Bounds(100, 226, 275, 100), soSnappedBottom, Bounds(100, 216, 275, 100)},
        {"11 below does not", Bounds(100, 227, 275, 100), soSnappedNoWhere, Bounds(100, 227, 275, 100)},
        {"above, left far", Bounds(150, 0, 275, 95), soSnappedTop, Bounds(150, 5, 275, 95)},
        {"no horizontal overlap", Bounds(400, 217, 275, 100), soSnappedNoWhere, Bounds(400, 217, 275, 100)},
        {"left of it", Bounds(0, 103, 95, 50), soSnappedLeft, Bounds(5, 100, 95, 50)},
        {"right of it, top far", Bounds(380, 150, 50, 50), soSnappedRight, Bounds(375, 150, 50, 50)},
        {"11 right does not", Bounds(386, 150, 50, 50), soSnappedNoWhere, Bounds(386, 150, 50, 50)},
        {"corner: right wins over bottom", Bounds(375, 221, 50, 50), soSnappedRight, Bounds(375, 216, 50, 50)},
        {"overlapping", Bounds(300, 150, 50, 50), soSnappedNoWhere, Bounds(300, 150, 50, 50)},
    };
    for (const auto& c : cases) {
        TRect moving = c.moving;
        // The call moves the rectangle in place, hence the copy. In the corner case only the right
        // side is reported, yet the top is still pulled from 221 to 216.
        EXPECT_EQ(SnapRectToRect(deck, moving, 10), c.side) << c.what;
        EXPECT_EQ(moving.Left, c.after.Left) << c.what;
        EXPECT_EQ(moving.Top, c.after.Top) << c.what;
        // Docking shifts both opposite edges together; moving one alone would stretch the window.
        EXPECT_EQ(moving.Width(), c.after.Width()) << c.what;
        EXPECT_EQ(moving.Height(), c.after.Height()) << c.what;
    }
}

TEST_F(Docking, APlaylistDraggedNearTheDecksBottomDocksBelowIt)
{
    pl->SetBounds(104, 223, 275, 232);
    CheckIfFormIsSnappedToOtherForm(*pl, *vis, *eq, *deck);
    EXPECT_EQ(Place(*pl), "100,216");
    EXPECT_EQ(pl->Width(), 275);
    EXPECT_EQ(pl->SnappedTo, soSnappedToDeck);
    EXPECT_EQ(pl->SnappedSide, soSnappedBottom);
}

TEST_F(Docking, HiddenWindowsDoNotDock)
{
    pl->SetBounds(104, 223, 275, 232);
    pl->hide();
    EXPECT_EQ(SnapFormToForm(*deck, *pl, deck->SnappedTo, pl->SnappedTo, deck->SnapObjectID, pl->SnapObjectID),
              soSnappedNoWhere);
    EXPECT_EQ(Place(*pl), "104,223");
    // A leftover docking is planted so that the check has something to clear; a hidden window must
    // not keep it.
    pl->SnappedTo = soSnappedToEQ;
    CheckIfFormIsSnappedToOtherForm(*pl, *vis, *eq, *deck);
    EXPECT_EQ(pl->SnappedTo, soSnappedToNoneObject);
    EXPECT_EQ(pl->SnappedSide, soSnappedNoWhere);
}

TEST_F(Docking, AWindowNearAnotherAndTheDeckEndsUpDockedToTheDeck)
{
    eq->SetBounds(380, 100, 275, 116);  // right of the deck
    CheckIfFormIsSnappedToOtherForm(*eq, *vis, *pl, *deck);
    ASSERT_EQ(eq->SnappedTo, soSnappedToDeck);
    // The equalizer now sits at 375,100 with its bottom at 216, so docking to it or to the deck
    // gives the same place, 375,216. SnappedTo is what tells them apart.
    pl->SetBounds(378, 222, 275, 116);  // below the equalizer and right of the deck
    CheckIfFormIsSnappedToOtherForm(*pl, *vis, *eq, *deck);
    EXPECT_EQ(pl->SnappedTo, soSnappedToDeck);
    EXPECT_EQ(Place(*pl), "375,216");
}

TEST_F(Docking, DockedToAWindowThatIsDockedToTheDeckSkipsTheSecondTry)
{
    vis->SetBounds(100, 216, 275, 116);
    CheckIfFormIsSnappedToOtherForm(*vis, *pl, *eq, *deck);
    ASSERT_EQ(vis->SnappedTo, soSnappedToDeck);
    eq->SnappedTo = soSnappedToPL;  // a stale docking of the equalizer to the playlist
    eq->SnappedSide = soSnappedBottom;
    // The visuals window ends at 332, so the playlist is 3 pixels below it and docks there. That
    // window already hangs on the deck, which ends the search before the equalizer is tried.
    pl->SetBounds(100, 335, 275, 116);
    CheckIfFormIsSnappedToOtherForm(*pl, *vis, *eq, *deck);
    EXPECT_EQ(pl->SnappedTo, soSnappedToVisEx);
    EXPECT_EQ(pl->SnappedSide, soSnappedBottom);
    EXPECT_EQ(eq->SnappedTo, soSnappedToPL);  // not tried, so not cleared

    pl->SetBounds(700, 700, 275, 116);
    CheckIfFormIsSnappedToOtherForm(*pl, *vis, *eq, *deck);
    EXPECT_EQ(pl->SnappedTo, soSnappedToNoneObject);
    EXPECT_EQ(eq->SnappedTo, soSnappedToNoneObject);  // tried now, and its docking to the playlist cleared
}

TEST_F(Docking, ChainsMovedWithTheDeck)
{
    const TSnappedObject D = soSnappedToDeck, E = soSnappedToEQ, P = soSnappedToPL, V = soSnappedToVisEx,
                         N = soSnappedToNoneObject;
    const TSnappedSide B = soSnappedBottom, X = soSnappedNoWhere;
    // In "eq only" the playlist hangs on a visuals window that is itself loose, so it stays. In
    // the case without a side the chain breaks at its first link, so the playlist stays too. In
    // "second link" the visuals window has no side and stays put, yet still passes the movement on
    // to the playlist.
    const struct {
        const char* what;
        TSnappedObject eqTo, plTo, visTo;
        TSnappedSide eqSide, plSide, visSide;
        bool eqMoves, plMoves, visMoves;
    } cases[] = {
        {"deck-eq-pl-vis", D, E, P, B, B, B, true, true, true},
        {"deck-pl-vis-eq", V, D, P, B, B, B, true, true, true},
        {"deck-vis-eq-pl", V, E, D, B, B, B, true, true, true},
        {"eq only", D, V, N, B, B, X, true, false, false},
        {"deck docking without a side", D, E, N, X, B, X, false, false, false},
        {"second link by SnappedTo alone", D, V, E, B, B, X, true, true, false},
        {"nothing docked", N, N, N, X, X, X, false, false, false},
    };
    for (const auto& c : cases) {
        // The fields are set directly while the windows stay far apart, so the outcome rests on
        // the recorded dockings and not on positions.
        eq->SnappedTo = c.eqTo, pl->SnappedTo = c.plTo, vis->SnappedTo = c.visTo;
        eq->SnappedSide = c.eqSide, pl->SnappedSide = c.plSide, vis->SnappedSide = c.visSide;
        const std::string eqAt = Place(*eq), plAt = Place(*pl), visAt = Place(*vis);
        MoveFormsSnappedToDeck(*eq, *pl, *vis, 7, -3);
        EXPECT_EQ(Place(*eq) != eqAt, c.eqMoves) << c.what;
        EXPECT_EQ(Place(*pl) != plAt, c.plMoves) << c.what;
        EXPECT_EQ(Place(*vis) != visAt, c.visMoves) << c.what;
        if (c.eqMoves) {
            // std::stoi stops at the comma, so this compares the left coordinate alone.
            EXPECT_EQ(eq->Left(), std::stoi(eqAt) + 7) << c.what;
        }
    }
}

TEST_F(Docking, DraggingTheDecksTitleBarTakesTheDockedWindowsAlong)
{
    // The equalizer is 4 below the deck and goes to 100,216, ending at 332. The playlist is then 8
    // below that and 2 to the left, so it docks to the equalizer.
    eq->SetBounds(103, 220, 275, 116);
    pl->SetBounds(98, 340, 275, 116);
    deck->CheckAll();
    ASSERT_EQ(Place(*eq), "100,216");
    ASSERT_EQ(Place(*pl), "100,332");
    ASSERT_EQ(eq->SnappedTo, soSnappedToDeck);
    ASSERT_EQ(pl->SnappedTo, soSnappedToEQ);
    ASSERT_EQ(vis->SnappedTo, soSnappedToNoneObject);

    // The press is at 20,5 inside the deck. The first move shifts it by 15,15 to 115,115; the
    // second is then at 35,30 locally and adds 15,25, giving 130,140. Both moves fall below the
    // 14-pixel title bar, so the drag relies on the pressed image still receiving them.
    PointerTo(120, 105, true);
    PointerTo(135, 120);
    PointerTo(150, 145);
    PointerTo(150, 145, false, true);
    EXPECT_EQ(Place(*deck), "130,140");
    EXPECT_EQ(Place(*eq), "130,256");
    EXPECT_EQ(Place(*pl), "130,372");
    EXPECT_EQ(Place(*vis), "700,500");
    EXPECT_EQ(eq->SnappedTo, soSnappedToDeck);
    EXPECT_EQ(pl->SnappedTo, soSnappedToEQ);

    // Hiding the equalizer and releasing the title bar undocks it and the playlist's docking to it.
    eq->hide();
    // A press and release without a move leaves the deck in place and just reruns the checks. The
    // playlist is 116 pixels below the deck, too far to dock to it instead.
    PointerTo(150, 145, true);
    PointerTo(150, 145, false, true);
    EXPECT_EQ(eq->SnappedTo, soSnappedToNoneObject);
    EXPECT_EQ(pl->SnappedTo, soSnappedToNoneObject);
    EXPECT_EQ(Place(*pl), "130,372");
}

TEST(MoveForm, ByTheMouseKeepingTheSize)
{
    TForm form({.Name = "F", .Left = 10, .Top = 20, .Width = 30, .Height = 40});
    // The offset is current minus pressed: 2 - 5 moves left by 3, and 9 - 5 moves down by 4.
    MoveFormByMouse(form, 5, 5, 2, 9);
    EXPECT_EQ(form.Left(), 7);
    EXPECT_EQ(form.Top(), 24);
    EXPECT_EQ(form.Width(), 30);
    EXPECT_EQ(form.Height(), 40);
}
