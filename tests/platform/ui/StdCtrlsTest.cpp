/*
 * Drives a small form built from a description and checks its controls through both their own
 * methods and simulated mouse and key input. The description names handlers as text, Bind ties
 * those names to TTestDialog's methods and fields, and each handler appends a short string to one
 * shared events list. Tests compare that list in order, so a missing, extra or misplaced event
 * fails them. The fixture creates the form before each test body and frees it afterwards; modal
 * tests queue their input with Later before they block in ShowModal.
 */
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Component and handler names here must match the strings passed in Bind. Controls with a Parent
// take their position relative to it, and both tab sheets share one pair of handlers.
TFormDescription DialogDescription()
{
    return {
        .Name = "TestDialog",
        .Caption = "Test Dialog",
        .Width = 300,
        .Height = 240,
        .Borderless = false,
        .Components = {
            {.Kind = ckStatusBar, .Name = "StatusBar1", .Height = 19, .Caption = "ready", .Align = alBottom},
            {.Kind = ckGroupBox, .Name = "GroupBox1", .Left = 4, .Top = 4, .Width = 290, .Height = 60, .Caption = "Box"},
            {.Kind = ckLabel, .Name = "Label1", .Parent = "GroupBox1", .Left = 8, .Top = 20, .Width = 40, .Height = 16,
             .Caption = "Title:"},
            {.Kind = ckEdit, .Name = "Edit1", .Parent = "GroupBox1", .Left = 50, .Top = 18, .Width = 100, .Height = 21,
             .Caption = "abc", .MaxLength = 4, .Events = {{"OnChange", "Edit1Change"}, {"OnExit", "Edit1Exit"}}},
            {.Kind = ckComboBox, .Name = "ComboBox1", .Left = 4, .Top = 70, .Width = 100, .Height = 21,
             .Items = {"", "Blues", "Rock"}, .DropDownList = true, .Events = {{"OnSelect", "ComboBox1Select"}}},
            {.Kind = ckCheckBox, .Name = "CheckBox1", .Left = 110, .Top = 70, .Width = 80, .Height = 17, .Caption = "Tag",
             .Events = {{"OnClick", "CheckBox1Click"}}},
            {.Kind = ckPageControl, .Name = "PageControl1", .Left = 4, .Top = 96, .Width = 200, .Height = 80},
            {.Kind = ckTabSheet, .Name = "TabSheet1", .Parent = "PageControl1", .Caption = "One",
             .Events = {{"OnShow", "TabSheetShow"}, {"OnHide", "TabSheetHide"}}},
            {.Kind = ckTabSheet, .Name = "TabSheet2", .Parent = "PageControl1", .Caption = "Two",
             .Events = {{"OnShow", "TabSheetShow"}, {"OnHide", "TabSheetHide"}}},
            {.Kind = ckMemo, .Name = "Memo1", .Parent = "TabSheet2", .Width = 100, .Height = 40, .Items = {"a", "b"}},
            {.Kind = ckListBox, .Name = "ListBox1", .Left = 210, .Top = 96, .Width = 80, .Height = 60,
             .Items = {"x", "y"}, .Events = {{"OnClick", "ListBox1Click"}}},
            {.Kind = ckButton, .Name = "OKBtn", .Left = 210, .Top = 160, .Width = 75, .Height = 25, .Caption = "OK",
             .Default = true, .ModalResult = mrOK, .Events = {{"OnClick", "OKBtnClick"}}},
        }};
}

// Records what the handlers see at the moment they run, for example the edit's text after a key,
// so the events show state as well as order.
class TTestDialog : public TForm {
public:
    TTestDialog() : TForm(DialogDescription()) {}

    std::vector<std::string> events;
    // Null until the form has been created and Bind has connected the fields; the fixture calls
    // Create before a test body uses them.
    TStatusBar* StatusBar1 = nullptr;
    TEdit* Edit1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TMemo* Memo1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TButton* OKBtn = nullptr;

    void Edit1Change(QObject*) { events.push_back("change " + Edit1->Text()); }
    void Edit1Exit(QObject*) { events.push_back("exit"); }
    void ComboBox1Select(QObject*) { events.push_back("select " + ComboBox1->Text()); }
    void CheckBox1Click(QObject*) { events.push_back(CheckBox1->Checked() ? "checked" : "cleared"); }
    // One handler serves both sheets, so the sender tells them apart. The cast is unchecked: wire
    // this name to tab sheets only.
    void TabSheetShow(QObject* sender) { events.push_back("show " + static_cast<TTabSheet*>(sender)->Caption()); }
    void TabSheetHide(QObject* sender) { events.push_back("hide " + static_cast<TTabSheet*>(sender)->Caption()); }
    void ListBox1Click(QObject*) { events.push_back("list " + std::to_string(ListBox1->currentRow())); }
    void OKBtnClick(QObject*) { events.push_back("ok"); }

protected:
    // Each string must equal a Name or an event's handler name in DialogDescription. A control or
    // handler added there needs its entry here before tests can use it.
    void Bind(TFormBinder& b) override
    {
        b.Component("StatusBar1", StatusBar1);
        b.Component("Edit1", Edit1);
        b.Component("ComboBox1", ComboBox1);
        b.Component("CheckBox1", CheckBox1);
        b.Component("PageControl1", PageControl1);
        b.Component("TabSheet1", TabSheet1);
        b.Component("TabSheet2", TabSheet2);
        b.Component("Memo1", Memo1);
        b.Component("ListBox1", ListBox1);
        b.Component("OKBtn", OKBtn);
        b.Handler("Edit1Change", &TTestDialog::Edit1Change);
        b.Handler("Edit1Exit", &TTestDialog::Edit1Exit);
        b.Handler("ComboBox1Select", &TTestDialog::ComboBox1Select);
        b.Handler("CheckBox1Click", &TTestDialog::CheckBox1Click);
        b.Handler("TabSheetShow", &TTestDialog::TabSheetShow);
        b.Handler("TabSheetHide", &TTestDialog::TabSheetHide);
        b.Handler("ListBox1Click", &TTestDialog::ListBox1Click);
        b.Handler("OKBtnClick", &TTestDialog::OKBtnClick);
    }
};

// The test framework builds a new fixture object per test, so each test starts with its own form
// and an empty events list.
class StdCtrls : public testing::Test {
protected:
    // Create is a separate step after construction because Bind is virtual: during the base
    // constructor a call would not reach TTestDialog's override.
    void SetUp() override { dialog->Create(); }
    void TearDown() override { dialog->Free(); }
    TTestDialog* dialog = new TTestDialog();
};

// Runs ACTION once the event loop is entered, e.g. inside a modal loop.
void Later(std::function<void()> action)
{
    // A zero timeout fires when control next reaches an event loop, so this must be called before
    // ShowModal, which does not return until the form is closed.
    QTimer::singleShot(0, std::move(action));
}

} // namespace

TEST_F(StdCtrls, DescriptionSettingsReachTheControls)
{
    EXPECT_EQ(dialog->Edit1->Text(), "abc");
    EXPECT_EQ(dialog->Edit1->MaxLength(), 4);
    EXPECT_FALSE(dialog->Edit1->Modified());
    EXPECT_EQ(dialog->ComboBox1->Items(), (std::vector<std::string>{"", "Blues", "Rock"}));
    // Nothing is selected at first, even though the first item is an empty string that could pass
    // for "no choice".
    EXPECT_EQ(dialog->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(dialog->Memo1->Lines(), (std::vector<std::string>{"a", "b"}));
    // Text ends every line with CR LF, the last one included, while Lines returns them bare.
    EXPECT_EQ(dialog->Memo1->Text(), "a\r\nb\r\n");
    EXPECT_EQ(dialog->StatusBar1->SimpleText(), "ready");
    // Bottom alignment works out the top from the form's height, as the description gives none.
    EXPECT_EQ(dialog->StatusBar1->Top(), 240 - 19);
    EXPECT_EQ(dialog->PageControl1->TabBar()->tabText(1).toStdString(), "Two");
    EXPECT_TRUE(dialog->events.empty());  // values set from the description run no handler
}

TEST_F(StdCtrls, UserInputRunsTheHandlersAndMarksEditsModified)
{
    dialog->show();
    QLineEdit* line = dialog->Edit1->Widget();
    line->setFocus();
    line->selectAll();
    // The first key replaces the selected "abc", giving "change 1". The fifth does not fit, so the
    // text stays the same and no change event follows.
    QTest::keyClicks(line, "12345");
    EXPECT_EQ(dialog->Edit1->Text(), "1234");  // the length limit holds for typing
    EXPECT_TRUE(dialog->Edit1->Modified());
    // Setting text from code does run OnChange ("change x") but clears Modified, which stands for
    // the user's edits alone.
    dialog->Edit1->SetText("x");
    EXPECT_FALSE(dialog->Edit1->Modified());

    dialog->ComboBox1->SetItemIndex(1);  // from code: no handler
    // Emitting the signal stands in for a user's choice. It does not move the index, so the
    // handler still reads item 1 and records "select Blues".
    emit dialog->ComboBox1->Widget()->activated(2);
    // Unlike the combo box, a check box runs its click handler when code changes its state, but
    // not when the state stays the same.
    dialog->CheckBox1->SetChecked(true);
    dialog->CheckBox1->SetChecked(true);  // no change, no click
    dialog->CheckBox1->SetChecked(false);
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"change 1", "change 12", "change 123", "change 1234",
                                                         "change x", "select Blues", "checked", "cleared"}));
}

// The length limit counts characters, not UTF-16 units, and never splits one: what does not fit
// is left out whole, typed or put in at once.
TEST_F(StdCtrls, TheLengthLimitCountsCharactersAndSplitsNone)
{
    dialog->show();
    QLineEdit* line = dialog->Edit1->Widget();  // at most 4
    line->setFocus();
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, two UTF-16 units
    const struct {
        QString before, put;
        QString after;
    } cases[] = {
        {"abc", face, "abc" + face},
        {"abc" + face, "x", "abc" + face},
        {"abc", face + face, "abc" + face},
        {"ab", face + face + "z", "ab" + face + face},
        {"", "12345", "1234"},
    };
    for (const auto& c : cases) {
        dialog->Edit1->SetText(c.before.toStdString());
        // Moves the cursor to the end without selecting, so that insert appends and replaces
        // nothing.
        line->end(false);
        line->insert(c.put);  // as a paste, or a key, puts it in
        // Lets events posted by the insertion run before the text is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(line->text(), c.after) << c.before.toStdString() << " + " << c.put.toStdString();
        EXPECT_EQ(dialog->Edit1->Modified(), c.after != c.before);
    }
    line->clear();
    QTest::keyClicks(line, "abc");
    // Carries both UTF-16 units in a single key event, as one character. With "abc" before it the
    // edit is then full, and the "d" typed next is refused.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, face);  // the key of an emoji
    QCoreApplication::sendEvent(line, &typed);
    QTest::keyClicks(line, "d");
    EXPECT_EQ(dialog->Edit1->Text(), "abc\xF0\x9F\x98\x80");
    // The limit also holds for text set by code: five characters are cut to "abbb".
    dialog->Edit1->SetText("a" + std::string(4, 'b'));
    EXPECT_EQ(dialog->Edit1->Text(), "abbb");
}

TEST_F(StdCtrls, OnlyTheActivePageShowsAndAChangeRunsOnHideThenOnShow)
{
    dialog->show();
    EXPECT_EQ(dialog->PageControl1->ActivePage(), dialog->TabSheet1);
    EXPECT_TRUE(dialog->TabSheet1->isVisible());
    EXPECT_FALSE(dialog->TabSheet2->isVisible());
    // The sheets fill the page control below its tabs.
    const int barHeight = dialog->PageControl1->TabBar()->height();
    EXPECT_GT(barHeight, 0);
    // The hidden sheet is already laid out, not just the active one.
    EXPECT_EQ(dialog->TabSheet2->geometry(), QRect(0, barHeight, 200, 80 - barHeight));
    dialog->PageControl1->SetActivePage(dialog->TabSheet2);
    // The repeated call must add no events, since the sheet is already active.
    dialog->PageControl1->SetActivePage(dialog->TabSheet2);
    EXPECT_FALSE(dialog->TabSheet1->isVisible());
    EXPECT_TRUE(dialog->Memo1->isVisible());
    QTabBar* tabs = dialog->PageControl1->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(dialog->PageControl1->ActivePage(), dialog->TabSheet1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());  // already shown: nothing runs
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(dialog->PageControl1->ActivePage(), dialog->TabSheet2);
    EXPECT_TRUE(dialog->Memo1->isVisible());
    EXPECT_FALSE(dialog->TabSheet1->isVisible());
    // Three changes give three hide and show pairs: from code, by clicking the first tab, and by
    // the Right key. The list starts with "hide One" because showing the form itself recorded no
    // "show One".
    EXPECT_EQ(dialog->events,
              (std::vector<std::string>{"hide One", "show Two", "hide Two", "show One", "hide One", "show Two"}));
    // Each sheet fills the page control below its tab bar.
    const int bar = dialog->PageControl1->TabBar()->height();
    EXPECT_GT(bar, 0);
    for (TTabSheet* sheet : {dialog->TabSheet1, dialog->TabSheet2})
        EXPECT_EQ(sheet->geometry(), QRect(0, bar, dialog->PageControl1->Width(), dialog->PageControl1->Height() - bar));
}

TEST_F(StdCtrls, AListBoxClicksOncePerSelectionChangeByMouseOrKey)
{
    // Three entries with different first letters, so that typing G picks exactly one of them.
    dialog->ListBox1->SetItems({"alpha", "beta", "gamma"});
    dialog->show();
    TListBox* list = dialog->ListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Steps build on each other: from entry 0, Down gives 1 and End gives 2, where another
        // Down has nowhere to go. Reordering the rows changes the expected values.
        const char* event;  // nullptr: neither caret nor selection changes, no click
    } keys[] = {{Qt::Key_Down, {}, "list 1"},     {Qt::Key_End, {}, "list 2"},    {Qt::Key_Down, {}, nullptr},
                {Qt::Key_Home, {}, "list 0"},     {Qt::Key_Up, {}, nullptr},      {Qt::Key_PageDown, {}, "list 2"},
                {Qt::Key_PageUp, {}, "list 0"},   {Qt::Key_G, {}, "list 2"},      {Qt::Key_Up, Qt::ShiftModifier, "list 1"}};
    std::vector<std::string> expected{"list 0"};
    for (const auto& k : keys) {
        QTest::keyClick(list, k.key, k.modifiers);
        if (k.event)
            expected.push_back(k.event);
        // Compares the whole history after each key, so a wrong or extra click is reported with
        // the key that caused it.
        EXPECT_EQ(dialog->events, expected) << k.key;
    }
    EXPECT_TRUE(list->Selected(1));
}

// A press, moves over other entries and a release elsewhere: one click for every entry the
// selection passes, in a single- and a multi-select list; the middle button selects nothing and
// only the left button's double click counts.
TEST_F(StdCtrls, AListBoxClicksForEveryEntryADragSelectsAndOnlyTheLeftButtonSelects)
{
    TListBox* list = dialog->ListBox1;
    list->SetItems({"alpha", "beta", "gamma"});
    list->OnDblClick = [&](QObject*) { dialog->events.push_back("double " + std::to_string(list->currentRow())); };
    dialog->show();
    QWidget* view = list->viewport();
    // Looks the position up at each call, because it depends on the current layout of the list.
    const auto at = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    for (const bool multiSelect : {false, true}) {
        list->SetMultiSelect(multiSelect);
        // Removes what the previous pass left selected, and the events are cleared last so that
        // this reset cannot count as clicks.
        list->clearSelection();
        list->SetItemIndex(-1);
        dialog->events.clear();
        QTest::mousePress(view, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(view, at(1));
        QTest::mouseMove(view, at(2));
        QTest::mouseMove(view, at(2) + QPoint(2, 0));  // the same entry: no click
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(2));
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"list 0", "list 1", "list 2"})) << multiSelect;
        // In a multi-select list the drag keeps the entries it passed, so entry 0 stays selected;
        // a single-select list keeps only the last.
        EXPECT_EQ(list->Selected(0), multiSelect);
        EXPECT_TRUE(list->Selected(2));

        dialog->events.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, at(2));  // changes nothing, still a click
        QTest::mouseClick(view, Qt::MiddleButton, {}, at(1));
        QTest::mouseDClick(view, Qt::MiddleButton, {}, at(1));
        QTest::mouseRelease(view, Qt::MiddleButton, {}, at(1));
        QTest::mouseDClick(view, Qt::RightButton, {}, at(0));
        QTest::mouseRelease(view, Qt::RightButton, {}, at(0));
        // One entry from the left click alone: the middle and right buttons, double clicks
        // included, neither move the selection nor run a handler.
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"list 2"})) << multiSelect;
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_FALSE(list->Selected(1));
        QTest::mouseDClick(view, Qt::LeftButton, {}, at(2));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(2));
        QTest::mouseDClick(view, Qt::LeftButton, {}, at(0));  // its first press was on another entry
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(0));
        // On the selected entry 2 the double click adds just "double 2". On entry 0 the selection
        // moves first, so "list 0" comes before "double 0". The leading "list 2" is left from the
        // single click above.
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"list 2", "double 2", "list 0", "double 0"})) << multiSelect;
    }
}

// The empty part below the last entry and the space around the list: a press there changes
// nothing, and a drag that goes there keeps the entry nearest to the pointer selected.
TEST_F(StdCtrls, AListBoxKeepsItsSelectionWhenTheMouseLeavesTheEntries)
{
    TListBox* list = dialog->ListBox1;
    list->SetItems({"alpha", "beta", "gamma"});
    dialog->show();
    QWidget* view = list->viewport();
    const auto at = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    // Five pixels below the last entry; the assertion that follows makes sure this is still inside
    // the list, or the test would check a different case.
    const QPoint empty(10, list->visualItemRect(list->item(2)).bottom() + 5);
    ASSERT_LT(empty.y(), view->height());
    const QPoint above(10, -10), right(view->width() + 20, at(1).y());
    for (const bool multiSelect : {false, true}) {
        list->SetMultiSelect(multiSelect);
        QTest::mouseClick(view, Qt::LeftButton, {}, at(1));
        dialog->events.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, empty);
        // A drag that begins on the empty part selects nothing, even when it moves onto entry 0
        // before the release.
        QTest::mousePress(view, Qt::LeftButton, {}, empty);
        QTest::mouseMove(view, at(0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(0));
        EXPECT_EQ(dialog->events, std::vector<std::string>{}) << multiSelect;
        EXPECT_EQ(list->currentRow(), 1) << multiSelect;
        EXPECT_TRUE(list->Selected(1)) << multiSelect;
        EXPECT_FALSE(list->Selected(0)) << multiSelect;

        // Puts the selection on entry 0, so that the press on entry 1 is a real change and gives
        // the first event.
        QTest::mouseClick(view, Qt::LeftButton, {}, at(0));
        dialog->events.clear();
        QTest::mousePress(view, Qt::LeftButton, {}, at(1));
        // The nearest entry follows from the height alone: below the list gives 2, above gives 0,
        // to the right at entry 1's height gives 1, and below gives 2 again.
        for (const QPoint& to : {empty, above, right, empty})
            QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, empty);
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"list 1", "list 2", "list 0", "list 1", "list 2"}))
            << multiSelect;
        EXPECT_EQ(list->currentRow(), 2) << multiSelect;
        EXPECT_TRUE(list->Selected(2)) << multiSelect;
        // Multi-select keeps the range from the pressed entry 1 to the final entry 2. Entry 0,
        // passed on the way, drops out when the pointer comes back down.
        EXPECT_EQ(list->Selected(1), multiSelect) << multiSelect;
        EXPECT_FALSE(list->Selected(0)) << multiSelect;
    }
}

TEST_F(StdCtrls, ShowModalEndsWithTheButtonsResultOrCancel)
{
    Later([this] {
        // Runs inside the outer loop. The nested call returns at once and leaves the outer loop
        // running, so the button can still end it with mrOK.
        EXPECT_EQ(dialog->ShowModal(), mrCancel);  // no second modal loop of the same form
        dialog->OKBtn->Click();
    });
    EXPECT_EQ(dialog->ShowModal(), mrOK);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(std::count(dialog->events.begin(), dialog->events.end(), "ok"), 1);

    Later([this] { dialog->close(); });
    // Closing the window yields mrCancel; the mrOK of the previous run must not carry over.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);

    dialog->OKBtn->SetEnabled(false);
    Later([this] {
        dialog->OKBtn->Click();  // disabled: nothing
        // Ends the loop, which the disabled button cannot do. The result alone would not reveal a
        // click that got through, as this call sets it afterwards; the unchanged "ok" count does.
        dialog->SetModalResult(mrCancel);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(std::count(dialog->events.begin(), dialog->events.end(), "ok"), 1);
}

TEST_F(StdCtrls, EditHelpersSetStateAndColour)
{
    DisableEdit(*dialog->Edit1);
    DisableComboBox(*dialog->ComboBox1);
    DisableMemo(*dialog->Memo1);
    EXPECT_FALSE(dialog->Edit1->Enabled());
    EXPECT_EQ(dialog->Edit1->Color(), clInactiveCaptionText);
    // Qt keeps separate colours for disabled widgets, so the helper's colour has to be present in
    // that palette group to be seen.
    EXPECT_EQ(dialog->Edit1->Widget()->palette().color(QPalette::Disabled, QPalette::Base), ColorToQColor(clInactiveCaptionText));
    EXPECT_EQ(dialog->ComboBox1->Color(), clInactiveCaptionText);
    EXPECT_FALSE(dialog->Memo1->Enabled());
    EnableEdit(*dialog->Edit1);
    EnableMemo(*dialog->Memo1);
    EXPECT_TRUE(dialog->Edit1->Enabled());
    EXPECT_EQ(dialog->Edit1->Color(), clWindow);
    EXPECT_TRUE(dialog->Memo1->Enabled());
    EXPECT_EQ(dialog->Memo1->Color(), clWindow);
}

// The sheet names no parent, so Create must throw. EXPECT_THROW catches the exception and lets the
// test go on, which is why the delete after it is reached.
TEST(StdCtrlsDescription, ATabSheetOutsideAPageControlIsRefused)
{
    auto* form = new TForm({.Name = "F", .Components = {{.Kind = ckTabSheet, .Name = "TabSheet1"}}});
    EXPECT_THROW(form->Create(), EFormDescriptionError);
    delete form;
}
