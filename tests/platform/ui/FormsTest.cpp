/*
 * Builds forms from descriptions and checks their components, event order, window behaviour,
 * fonts, alignment and default button. A form class maps the names in its description to its own
 * fields and methods in Bind, and Create then connects them and raises OnCreate. The handlers
 * append to one shared list, which the tests compare with the expected sequence, often after
 * clearing out what the set-up produced. Several tests show real windows and wait for them to be
 * exposed or active, so they need a platform that grants both.
 */
#include "platform/ui/Fonts.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Log shared by the handlers of both form classes. It outlives a single test, so the FormsTest
// fixture empties it before each one.
std::vector<std::string> events;

// The handler name is a parameter so that a test can ask for one that Bind never registers.
TFormDescription TestFormDescription(std::string clickHandler = "PlayButtonClick")
{
    return {
        .Name = "TestForm",
        .Caption = "Test Deck",
        .Left = 40,
        .Top = 30,
        .Width = 300,
        .Height = 130,
        .Events = {{"OnCreate", "FormCreate"}, {"OnDestroy", "FormDestroy"}, {"OnShow", "FormShow"},
                   {"OnHide", "FormHide"}, {"OnActivate", "FormActivate"}, {"OnDeactivate", "FormDeactivate"}},
        .Components = {
            {.Kind = ckPanel, .Name = "Panel1", .Left = 0, .Top = 0, .Width = 300, .Height = 130},
            {.Kind = ckImage, .Name = "PlayButton", .Parent = "Panel1", .Left = 88, .Top = 108, .Width = 30,
             .Height = 20, .Hint = "Play Current Song", .Events = {{"OnClick", clickHandler}}},
            {.Kind = ckImage, .Name = "PitchButton", .Left = 266, .Top = 97, .Width = 5, .Height = 11,
             .Visible = false},
            {.Kind = ckImageList, .Name = "PlayerMainButtonsImageList", .Width = 30, .Height = 20},
            {.Kind = ckTimer, .Name = "Timer1", .Enabled = false, .Interval = 400, .Events = {{"OnTimer", "Timer1Timer"}}},
        }};
}

class TTestForm : public TForm {
public:
    explicit TTestForm(TFormDescription d = TestFormDescription()) : TForm(std::move(d)) {}

    std::string Tag;  // prefixes the form's activation events

    // These stay null until Create has run Bind's registrations; their names must match component
    // names in the description.
    TImage* PlayButton = nullptr;
    TImageList* PlayerMainButtonsImageList = nullptr;
    TTimer* Timer1 = nullptr;

    // Logs whether PlayButton was already set, which shows that the fields are bound before
    // OnCreate is raised.
    void FormCreate(QObject*) { events.push_back(std::string("create ") + (PlayButton ? "bound" : "unbound")); }
    void FormDestroy(QObject*) { events.push_back("destroy"); }
    void FormShow(QObject*) { events.push_back("show"); }
    void FormHide(QObject*) { events.push_back("hide"); }
    void FormActivate(QObject*) { events.push_back(Tag + "activate"); }
    void FormDeactivate(QObject*) { events.push_back(Tag + "deactivate"); }
    // A sender other than the bound button is logged as "play?", so a wrong sender fails the
    // comparison.
    void PlayButtonClick(QObject* sender) { events.push_back(sender == PlayButton ? "play" : "play?"); }
    void Timer1Timer(QObject*) {}

protected:
    // Each handler named in the description needs an entry here under the same spelling, or Create
    // throws EFormDescriptionError. A new event in the description therefore needs a matching
    // line.
    void Bind(TFormBinder& b) override
    {
        b.Component("PlayButton", PlayButton);
        b.Component("PlayerMainButtonsImageList", PlayerMainButtonsImageList);
        b.Component("Timer1", Timer1);
        b.Handler("FormCreate", &TTestForm::FormCreate);
        b.Handler("FormDestroy", &TTestForm::FormDestroy);
        b.Handler("FormShow", &TTestForm::FormShow);
        b.Handler("FormHide", &TTestForm::FormHide);
        b.Handler("FormActivate", &TTestForm::FormActivate);
        b.Handler("FormDeactivate", &TTestForm::FormDeactivate);
        b.Handler("PlayButtonClick", &TTestForm::PlayButtonClick);
        b.Handler("Timer1Timer", &TTestForm::Timer1Timer);
    }
};

struct FormsTest : testing::Test {
    void SetUp() override { events.clear(); }
};

} // namespace

TEST_F(FormsTest, TheDescriptionBuildsTheComponentsAndBindsTheirHandlers)
{
    auto* form = new TTestForm;
    form->Create();
    EXPECT_EQ(events, std::vector<std::string>{"create bound"});
    EXPECT_EQ(form->Caption(), "Test Deck");
    EXPECT_EQ(form->Width(), 300);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form->PlayButton->parentWidget(), form->FindComponent("Panel1"));
    EXPECT_EQ(form->PlayButton->Left(), 88);
    EXPECT_EQ(form->PlayButton->Height(), 20);
    EXPECT_EQ(form->PlayButton->Hint(), "Play Current Song");
    // PitchButton has no bound field, so it is looked up by name and cast to its type.
    EXPECT_FALSE(dynamic_cast<TImage*>(form->FindComponent("PitchButton"))->Visible());
    EXPECT_EQ(form->PlayerMainButtonsImageList->Width(), 30);
    EXPECT_EQ(form->Timer1->Interval(), 400);
    EXPECT_FALSE(form->Timer1->Enabled());
    form->PlayButton->OnClick(form->PlayButton);
    EXPECT_EQ(events.back(), "play");
    form->Free();
}

TEST_F(FormsTest, ABindingToAMissingHandlerIsAnError)
{
    // The misspelt name has no entry in Bind. Create has to throw for it rather than leave the
    // button without a click handler.
    auto* form = new TTestForm(TestFormDescription("PlayButtonClik"));
    EXPECT_THROW(form->Create(), EFormDescriptionError);
    // Create did not complete, so the form is deleted directly instead of going through Free,
    // which would raise the destroy handler.
    delete form;
}

TEST_F(FormsTest, ShowAndHideButNotMinimiseAndRestore)
{
    auto* form = new TTestForm;
    form->Create();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->showMinimized();
    QTest::qWait(20);
    form->showNormal();
    QTest::qWait(20);
    form->hide();
    // Hiding a form that is already hidden must not log a second "hide".
    form->hide();
    // When a window gains or loses activation is up to the window system, so those entries are
    // dropped. Searching for "activate" also matches "deactivate".
    std::erase_if(events, [](const std::string& e) { return e.find("activate") != std::string::npos; });
    EXPECT_EQ(events, (std::vector<std::string>{"create bound", "show", "hide"}));
    form->Free();
}

TEST_F(FormsTest, FreeHidesAVisibleFormBeforeItsDestroyHandler)
{
    auto* form = new TTestForm;
    form->Create();
    form->show();
    // Drops the entries from creating and showing, leaving only what Free itself causes.
    events.clear();
    form->Free();
    EXPECT_EQ(events, (std::vector<std::string>{"hide", "destroy"}));
}

TEST_F(FormsTest, StayOnTopKeepsAVisibleWindowVisibleAndInPlace)
{
    auto* form = new TTestForm;
    form->Create();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->SetBounds(120, 80, 300, 130);
    events.clear();
    // Qt hides a widget when its window flags are changed. The form has to make up for that
    // without moving and without logging show or hide, hence the empty event list expected below.
    form->SetStayOnTop(true);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->StayOnTop());
    // Asks the native window's flags, since the form's own property could change without reaching
    // the window.
    EXPECT_TRUE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Left(), 120);
    form->SetStayOnTop(false);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(events, std::vector<std::string>{});
    form->Free();
}

TEST_F(FormsTest, AFormAppearsWhereItsPositionSays)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const TPosition position : {poDesigned, poScreenCenter, poDefault}) {
        TFormDescription d = TestFormDescription();
        d.Position = position;
        auto* form = new TTestForm(d);
        form->Create();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        switch (position) {
        case poDesigned: EXPECT_EQ(form->pos(), QPoint(40, 30)); break;
        case poScreenCenter:
            // A distance of 1 allows for rounding when the sizes of the form and the screen area
            // differ in parity.
            EXPECT_LE((form->geometry().center() - area.center()).manhattanLength(), 1);
            form->hide();
            // Moved to the corner while hidden, the form must be centred again by the next show,
            // not just by its first.
            form->move(0, 0);
            form->show();
            EXPECT_LE((form->geometry().center() - area.center()).manhattanLength(), 1) << "centred at every show";
            break;
        case poDefault: EXPECT_FALSE(form->testAttribute(Qt::WA_Moved)) << "the window manager places it"; break;
        }
        EXPECT_EQ(form->size(), QSize(300, 130));
        form->Free();
    }
}

TEST_F(FormsTest, OwnedWindowsAreMinimisedAndRestoredWithTheirOwner)
{
    auto* deck = new TTestForm;
    auto* shown = new TTestForm;
    auto* hidden = new TTestForm;
    for (TTestForm* form : {deck, shown, hidden})
        form->Create();
    // Both forms belong to deck, but only one is ever shown. The other proves that minimising and
    // restoring the owner does not reveal a form that was hidden.
    shown->SetOwner(*deck);
    hidden->SetOwner(*deck);
    deck->show();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    deck->showMinimized();
    EXPECT_TRUE(shown->isMinimized());
    EXPECT_TRUE(hidden->isHidden());
    deck->showNormal();
    EXPECT_FALSE(shown->isMinimized());
    EXPECT_TRUE(hidden->isHidden()) << "only what was shown comes back";

    // A window hidden while minimised is shown again as a window, not as an icon.
    deck->showMinimized();
    // The form is hidden while it is an icon and its owner is still minimised. The show that
    // follows must clear the minimised state it had taken over from the owner.
    shown->hide();
    shown->show();
    EXPECT_FALSE(shown->isMinimized());
    // Owned forms go first, so their owner still exists while they are freed.
    for (TTestForm* form : {hidden, shown, deck})
        form->Free();
}

TEST_F(FormsTest, ActivationEvents)
{
    auto* a = new TTestForm;
    auto* b = new TTestForm;
    a->Create();
    b->Create();
    a->Tag = "a ";
    b->Tag = "b ";
    a->show();
    b->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    // Makes a the active window before the log is cleared, so that activating b afterwards gives
    // exactly one deactivation and one activation.
    a->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    EXPECT_TRUE(a->Active());
    events.clear();
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b));
    // The order of the two events is not part of the check, so they are sorted: "a deactivate"
    // comes before "b activate".
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"a deactivate", "b activate"}));
    EXPECT_FALSE(a->Active());
    a->Free();
    b->Free();
}

TEST(Fonts, WindowsNamesGetFacesOfTheSameMetricsAndFormsTheirFont)
{
    MapWindowsFontNames();
    const struct {
        const char* name;
        const char* face;
    } names[] = {{"MS Sans Serif", "Liberation Sans"}, {"ms sans serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
    // QFontInfo reports the font actually used rather than the one requested, so the Liberation
    // fonts must be installed. The lower-case entry shows that the mapping ignores case.
    for (const auto& n : names)
        EXPECT_EQ(QFontInfo(QFont(n.name)).family().toStdString(), n.face) << n.name;
    // Create is not called here: the form has its font as soon as it is constructed.
    TForm form(TestFormDescription());
    EXPECT_EQ(QFontInfo(form.font()).family().toStdString(), "Liberation Sans");
    EXPECT_EQ(form.font().pixelSize(), 11);
}

// Top and bottom strips are taken first over the full width, then left and right ones from the
// height that remains, and a client control gets what is left. This holds whatever the order in
// the description: PLLeftCanvas is listed before the image whose strip it must leave free.
TEST(Align, PanelsTakeTheirStripsInOrderAndTheClientTheRest)
{
    TForm form({.Name = "PlayListEditorForm",
                .Width = 300,
                .Height = 130,
                .Components = {
                    {.Kind = ckPanel, .Name = "Panel1", .Align = alClient},
                    {.Kind = ckPanel, .Name = "PLTopPanel", .Parent = "Panel1", .Height = 20, .Align = alTop},
                    {.Kind = ckPanel, .Name = "PLBottomPanel", .Parent = "Panel1", .Height = 38, .Align = alBottom},
                    {.Kind = ckPanel, .Name = "PLLeftPanel", .Parent = "Panel1", .Width = 25, .Align = alLeft},
                    {.Kind = ckPanel, .Name = "Hidden", .Parent = "Panel1", .Width = 40, .Align = alLeft,
                     .Visible = false},
                    {.Kind = ckPanel, .Name = "PLRightPanel", .Parent = "Panel1", .Width = 25, .Align = alRight},
                    {.Kind = ckPaintBox, .Name = "PLLeftCanvas", .Parent = "PLLeftPanel", .Align = alClient},
                    {.Kind = ckImage, .Name = "PLVerticalLeftImage", .Parent = "PLLeftPanel", .Height = 29,
                     .Align = alTop},
                }});
    form.Create();
    // Formats a control as "left,top widthxheight". Positions are relative to the parent, so the
    // image reads 0,0 although its panel starts at 20.
    auto rect = [&](const char* name) {
        const auto* c = dynamic_cast<TControl*>(form.FindComponent(name));
        return std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " + std::to_string(c->Width()) + "x" +
               std::to_string(c->Height());
    };
    std::vector<std::string> resized;
    // Attached after Create, so the first layout is not recorded and the list holds only what
    // SetBounds causes.
    dynamic_cast<TPanel*>(form.FindComponent("PLLeftPanel"))->OnResize = [&](QObject*) {
        resized.push_back(rect("PLLeftCanvas"));
    };
    EXPECT_EQ(rect("Panel1"), "0,0 300x130");
    EXPECT_EQ(rect("PLTopPanel"), "0,0 300x20");
    EXPECT_EQ(rect("PLBottomPanel"), "0,92 300x38");
    // 130 less 20 at the top and 38 at the bottom leaves a height of 72, starting at 20. Inside
    // this panel the image takes 29, which leaves 43 for the canvas.
    EXPECT_EQ(rect("PLLeftPanel"), "0,20 25x72");
    EXPECT_EQ(rect("PLRightPanel"), "275,20 25x72");
    EXPECT_EQ(rect("PLVerticalLeftImage"), "0,0 25x29");
    EXPECT_EQ(rect("PLLeftCanvas"), "0,29 25x43");

    form.SetBounds(0, 0, 350, 180);
    // With the form at 350x180 the bottom strip starts at 180 - 38 = 142, the right one at 350 -
    // 25 = 325, and the side panels are 180 - 58 = 122 high. The canvas grows to 122 - 29 = 93.
    EXPECT_EQ(rect("PLBottomPanel"), "0,142 350x38");
    EXPECT_EQ(rect("PLRightPanel"), "325,20 25x122");
    EXPECT_EQ(resized, std::vector<std::string>{"0,29 25x93"});  // children laid out before OnResize
}

namespace {

// A dialog with one control of each kind that treats Return differently. withDefault decides only
// whether OKBtn is the default button, so both variants share the same layout and handlers.
class TDialogForm : public TForm {
public:
    explicit TDialogForm(bool withDefault)
        : TForm({.Name = "DialogForm",
                 .Caption = "Test Dialog",
                 .Width = 300,
                 .Height = 200,
                 .Borderless = false,
                 .Components = {
                     {.Kind = ckEdit, .Name = "Edit1", .Left = 8, .Top = 8, .Width = 120, .Height = 21},
                     {.Kind = ckMemo, .Name = "Memo1", .Left = 8, .Top = 36, .Width = 120, .Height = 60},
                     {.Kind = ckListBox, .Name = "ListBox1", .Left = 140, .Top = 8, .Width = 120, .Height = 88},
                     {.Kind = ckButton, .Name = "OKBtn", .Left = 8, .Top = 160, .Width = 75, .Height = 25,
                      .Caption = "OK", .Default = withDefault, .Events = {{"OnClick", "OKBtnClick"}}},
                     {.Kind = ckButton, .Name = "SaveButton", .Left = 100, .Top = 160, .Width = 75, .Height = 25,
                      .Caption = "Save", .Events = {{"OnClick", "SaveButtonClick"}}},
                 }})
    {
    }

    TEdit* Edit1 = nullptr;
    TMemo* Memo1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TButton* OKBtn = nullptr;
    TButton* SaveButton = nullptr;

    void OKBtnClick(QObject*) { events.push_back("ok"); }
    void SaveButtonClick(QObject*) { events.push_back("save"); }

protected:
    void Bind(TFormBinder& b) override
    {
        b.Component("Edit1", Edit1);
        b.Component("Memo1", Memo1);
        b.Component("ListBox1", ListBox1);
        b.Component("OKBtn", OKBtn);
        b.Component("SaveButton", SaveButton);
        b.Handler("OKBtnClick", &TDialogForm::OKBtnClick);
        b.Handler("SaveButtonClick", &TDialogForm::SaveButtonClick);
    }
};

} // namespace

// Return and Enter press a form's default button from wherever the focus is, as in a dialog; a
// focused button takes them itself and a memo keeps them for its lines. A form without a default
// button leaves them to its controls.
TEST_F(FormsTest, ReturnAndEnterPressTheDefaultButton)
{
    const struct {
        const char* what;
        bool withDefault;
        const char* focus;  // Edit1, Memo1, ListBox1 or SaveButton
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The complete log expected from one key press. For the list box with a default button it
        // holds "ok" alone, so the key must not reach OnKeyDown as well; without one, Return
        // arrives there as 13 rather than as Qt's own key value.
        std::vector<std::string> events;
        int memoLines;  // a line break gives the empty memo two
    } cases[] = {
        {"Return in an edit box", true, "Edit1", Qt::Key_Return, Qt::NoModifier, {"ok"}, 0},
        {"the keypad's Enter in an edit box", true, "Edit1", Qt::Key_Enter, Qt::KeypadModifier, {"ok"}, 0},
        {"Return in a list box", true, "ListBox1", Qt::Key_Return, Qt::NoModifier, {"ok"}, 0},
        {"Return on another button", true, "SaveButton", Qt::Key_Return, Qt::NoModifier, {"save"}, 0},
        {"Return in a memo", true, "Memo1", Qt::Key_Return, Qt::NoModifier, {}, 2},
        {"no default button", false, "ListBox1", Qt::Key_Return, Qt::NoModifier, {"key 13"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = new TDialogForm(c.withDefault);
        form->Create();
        form->ListBox1->SetItems({"one", "two"});
        form->ListBox1->OnKeyDown = [](QObject*, int& key, TShiftState) { events.push_back("key " + std::to_string(key)); };
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // Components carry their description name as Qt object name, which is what this search
        // goes by.
        QWidget* focus = form->findChild<QWidget*>(c.focus);
        ASSERT_NE(focus, nullptr);
        QWidget* target = focus;
        // Buttons, memos and edit boxes wrap an inner widget that takes the focus and the keys.
        // The list box has no branch here and is used directly.
        if (auto* button = dynamic_cast<TButton*>(focus))
            target = button->Widget();
        else if (auto* memo = dynamic_cast<TMemo*>(focus))
            target = memo->Widget();
        else if (auto* edit = dynamic_cast<TEdit*>(focus))
            target = edit->Widget();
        target->setFocus();
        // Focus may arrive only after events have been processed, so the test waits up to a second
        // before it types.
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }, 1000));
        // Cleared after activation and focus have settled, so that only the effects of the key
        // press are compared.
        events.clear();
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(form->Memo1->Lines().size(), static_cast<std::size_t>(c.memoLines));
        form->Free();
    }
}
