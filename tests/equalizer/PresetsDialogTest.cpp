// The presets dialog on the offscreen window.
#include "PlayerFixture.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "playlist/PlayListEditor.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the presets dialog as a user would, with clicks and keys on the offscreen window, and
// compares the global equalizer state, the preset store and the dialog's list and name box.
// Selecting a line by mouse or arrow key applies the preset at once as a trial. Hiding the dialog
// puts back the state in PresetsSavedState, which loading a preset replaces with that preset. Most
// tests therefore first set a known equalizer, then show the dialog, then select, since showing
// picks the line that matches the current levels.
class PresetsDialog : public Player {
protected:
    void SetUp() override
    {
        // The base starts the player, and the global form is read after that. Player::Start
        // refreshes eq but not dialog and list, so tests that restart go through the global again.
        Player::SetUp();
        dialog = EqualizerPresetsForm;
        list = dialog->EQPresetsListBox;
    }
    // Knob 0 is the pre-amplifier and 1..10 are the bands, hence eleven steps. SetSlider also
    // applies each value, so the equalizer itself is flat, not only its knobs.
    void Flat()
    {
        for (int n = 0; n <= 10; ++n)
            SetSlider(n, 50);
    }
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list; the line must be scrolled into view.
    void ClickLine(int index)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    }
    // Reads the positions in effect, not the slider records, which the tests check separately.
    std::array<std::int32_t, 10> Bands() const
    {
        std::array<std::int32_t, 10> bands{};
        for (int i = 0; i < 10; ++i)
            bands[std::size_t(i)] = EQBandPositions[std::size_t(i)];
        return bands;
    }
    int Selected() const { return GetFirstSelection(*list); }

    TEqualizerPresetsForm* dialog = nullptr;
    TListBox* list = nullptr;
};

const std::array<std::int32_t, 10> Rock{75, 75, 67, 30, 23, 34, 66, 79, 79, 86};
const std::array<std::int32_t, 10> FlatBands{50, 50, 50, 50, 50, 50, 50, 50, 50, 50};

} // namespace

TEST_F(PresetsDialog, StartUpListsThirtyPresetsAndTheirCounts)
{
    ASSERT_EQ(list->Count(), 30);
    EXPECT_EQ(list->Item(0), "Classical   (Predefined)");
    EXPECT_EQ(list->Item(29), "User Preset <Empty>");
    EXPECT_EQ(dialog->Label4->Caption(), "30");
    EXPECT_EQ(dialog->Label5->Caption(), "10");
    EXPECT_EQ(dialog->Label6->Caption(), "20");
    EXPECT_EQ(dialog->Caption(), "Equalizer Presets");
    std::vector<std::string> lines;
    EXPECT_EQ(ReadTextLines(ChangeFileExt(ProgramExeName(), ".eqp"), lines), TextReadResult::Ok);
    // Twenty user slots of 14 lines each; the ten predefined presets are not in the file.
    EXPECT_EQ(lines.size(), 280u) << "the user presets file written at the first start";
}

TEST_F(PresetsDialog, ShowingSelectsTheFirstMatchingPreset)
{
    Flat();
    dialog->show();
    // All twenty empty slots hold 50 everywhere and would match; the first one wins.
    EXPECT_EQ(Selected(), 10) << "no predefined preset is flat: the first empty user slot";
    EXPECT_EQ(dialog->Edit1->Text(), "User Preset <Empty>");
    dialog->hide();

    dialog->Edit1->SetText("typed");
    // No preset has 99 in the first band, so the next showing finds no match: nothing is selected
    // and the typed name stays.
    SetSlider(1, 99);
    dialog->show();
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(dialog->Edit1->Text(), "typed");
}

TEST_F(PresetsDialog, TryingAPresetAndCancellingPutsTheEqualizerBack)
{
    Flat();
    Click(*eq->EQPresetsButton);
    ASSERT_TRUE(dialog->Visible());
    ClickLine(5);
    EXPECT_EQ(dialog->Edit1->Text(), "Rock        (Predefined)");
    EXPECT_EQ(Bands(), Rock) << "applied at once";
    // The trial must reach three places: the positions in effect, the slider records and the knobs
    // on the equalizer window.
    EXPECT_EQ(EQBandSliderRecords[9].Position, 86);
    EXPECT_EQ(eq->EQBandButtons[9]->Hint(), "86") << "the knobs placed";

    // Cancelling restores the levels from before the trial, in the positions as well as in the
    // slider records.
    QTest::mouseClick(dialog->Button2->Widget(), Qt::LeftButton);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(Bands(), FlatBands);
    EXPECT_EQ(EQBandSliderRecords[0].Position, 50);
}

TEST_F(PresetsDialog, ArrowKeysTryThePresetTheyMoveTo)
{
    Flat();
    dialog->show();
    ClickLine(5);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(dialog->Edit1->Text(), list->Item(4));
    EXPECT_NE(Bands(), Rock) << "the preset above Rock is applied";
    // Going back down must apply Rock again, which shows that each key press applies the line it
    // lands on.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Bands(), Rock);
}

TEST_F(PresetsDialog, TheSystemPlacesTheDialog)
{
    dialog->show();
    // Qt sets WA_Moved once a widget is given a position explicitly; while it is unset, placing
    // the window is left to the window system.
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_Moved));
}

TEST_F(PresetsDialog, LoadingKeepsThePresetAndHidesTheDialog)
{
    Flat();
    dialog->show();
    // Showing had selected slot 10; with no selection there is nothing to load, and the dialog
    // must stay open.
    list->clearSelection();
    QTest::mouseClick(dialog->Button3->Widget(), Qt::LeftButton);
    EXPECT_TRUE(dialog->Visible());

    list->setCurrentRow(5);
    QTest::mouseClick(dialog->Button3->Widget(), Qt::LeftButton);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(Bands(), Rock);
    // Loading has to store the preset here before the dialog hides, as hiding restores this state
    // and would otherwise bring back the flat levels.
    EXPECT_EQ(PresetsSavedState.Bands, Rock);
    EXPECT_EQ(EQBandSliderRecords[0].Position, 75) << "hiding puts back the loaded state";
}

TEST_F(PresetsDialog, SavingAPredefinedPresetMakesACopyInTheFirstEmptyUserSlot)
{
    Flat();
    dialog->show();
    ClickLine(0);
    QTest::mouseClick(dialog->Button1->Widget(), Qt::LeftButton);
    const EQPresetsRecord& copy = EQPresets.Presets[10];
    EXPECT_EQ(copy.Name, "Copy of Classical   (Predefined)");
    EXPECT_TRUE(copy.Defined);
    EXPECT_EQ(copy.Bands, (std::array<std::int32_t, 10>{50, 50, 50, 50, 50, 50, 50, 25, 25, 12}));
    EXPECT_EQ(list->Item(10), copy.Name);
    // The selection moves from the original to the copy, so a further save would go to user slot
    // 10.
    EXPECT_EQ(Selected(), 10);

    // Saving over a user slot takes the name as typed, Enter as the button.
    ClickLine(12);
    // Has to come after the click, which applies slot 12's own levels and would wipe out the 70.
    // The save takes the equalizer as it stands, so band 2 lands in Bands[1].
    SetSlider(2, 70);
    // The click put the slot's name in the box; it is emptied so that the typed keys make up the
    // whole name.
    dialog->Edit1->SetText("");
    QTest::keyClicks(dialog->Edit1->Widget(), "Mine");
    QTest::keyClick(dialog->Edit1->Widget(), Qt::Key_Return);
    EXPECT_EQ(EQPresets.Presets[12].Name, "Mine");
    EXPECT_EQ(EQPresets.Presets[12].Bands[1], 70);
    EXPECT_EQ(list->Item(12), "Mine");
    EXPECT_EQ(dialog->Edit1->Text(), "Mine");
    // Slots 10 and 12 are taken, which leaves 11 as the lowest free one.
    EXPECT_EQ(FindFirstEmptyUserPreset(), 11);

    list->clearSelection();
    dialog->Edit1->SetText("unsaved");
    const std::vector<std::string> before = list->Items();
    QTest::mouseClick(dialog->Button1->Widget(), Qt::LeftButton);
    EXPECT_EQ(list->Items(), before) << "nothing selected: nothing saved";
    EXPECT_EQ(FindFirstEmptyUserPreset(), 11);
    EXPECT_EQ(dialog->Edit1->Text(), "unsaved");
}

TEST_F(PresetsDialog, WithNoEmptyUserSlotOnlyTheNameChanges)
{
    // Only the flag is set and the names stay "User Preset <Empty>", so a slot counts as free by
    // Defined, not by its name.
    for (int i = 10; i < 30; ++i)
        EQPresets.Presets[std::size_t(i)].Defined = true;
    dialog->show();
    list->setCurrentRow(3);
    QTest::mouseClick(dialog->Button1->Widget(), Qt::LeftButton);
    // The copy's name still appears in the box, but with no free slot no record takes it.
    EXPECT_EQ(dialog->Edit1->Text(), "Copy of Pop         (Predefined)");
    for (int i = 10; i < 30; ++i)
        EXPECT_EQ(EQPresets.Presets[std::size_t(i)].Name, "User Preset <Empty>");
}

TEST_F(PresetsDialog, ClearingAUserSlotEmptiesItAndFlattensTheEqualizer)
{
    EQPresets.Presets[14] = {"Mine", 80, Rock, true, true};
    // The record was written straight into the store, so the list has to be filled again to show
    // it.
    dialog->FillPresetsListBox();
    dialog->show();
    list->setCurrentRow(2);
    QTest::mouseClick(dialog->Button4->Widget(), Qt::LeftButton);
    EXPECT_EQ(EQPresets.Presets[2].Name, "Dance       (Predefined)") << "predefined presets stay";

    ClickLine(14);
    // Confirms that the equalizer has left flat, so that the flat levels after clearing are the
    // work of Button4.
    EXPECT_EQ(Bands(), Rock);
    QTest::mouseClick(dialog->Button4->Widget(), Qt::LeftButton);
    const EQPresetsRecord& slot = EQPresets.Presets[14];
    EXPECT_EQ(slot.Name, "User Preset <Empty>");
    EXPECT_FALSE(slot.Defined);
    EXPECT_EQ(slot.Bands, FlatBands);
    EXPECT_EQ(list->Item(14), "User Preset <Empty>");
    EXPECT_EQ(dialog->Edit1->Text(), "User Preset <Empty>");
    EXPECT_EQ(Selected(), 14);
    EXPECT_EQ(Bands(), FlatBands);
    EXPECT_EQ(EQPreampPosition, 50);
}

TEST_F(PresetsDialog, UserPresetsAreWrittenAtExitAndReadAtTheNextStart)
{
    dialog->show();
    ClickLine(11);
    SetSlider(3, 10);
    dialog->Edit1->SetText("Night");
    QTest::mouseClick(dialog->Button1->Widget(), Qt::LeftButton);
    Stop();
    Start();
    // Read through the global form, as the member dialog was set before the restart.
    EXPECT_EQ(EqualizerPresetsForm->EQPresetsListBox->Item(11), "Night");
    EXPECT_EQ(EQPresets.Presets[11].Bands[2], 10);
    EXPECT_TRUE(EQPresets.Presets[11].Defined);
}

TEST_F(PresetsDialog, ClosingThePlayerWhileAPresetIsTriedKeepsTheEqualizerOfTheShowing)
{
    Flat();
    dialog->show();
    // Neither loaded nor cancelled: the player stops with Rock still on trial, and the flat levels
    // from the showing have to be what the next start finds.
    ClickLine(5);
    ASSERT_EQ(Bands(), Rock);
    Stop();
    Start();
    EXPECT_EQ(Bands(), FlatBands) << "the dialog is hidden before the equalizer saves its state";
}

// In the name box only Return and Enter alone save; with Shift, Ctrl or Alt they, and every
// other key, only do what the box does with them. Each key with the text X gives it.
TEST_F(PresetsDialog, OnlyReturnAndEnterAloneInTheNameBoxSave)
{
    // Ctrl+M and Ctrl+J carry the same text as Return or a line feed, so a decision by text alone
    // would save on them. The keypad's Enter comes with KeypadModifier, which must not count as a
    // held key.
    const struct {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        bool saves;
    } cases[] = {
        {Qt::Key_Return, "\r", Qt::NoModifier, true},
        {Qt::Key_Enter, "\r", Qt::KeypadModifier, true},
        {Qt::Key_Return, "\r", Qt::ShiftModifier, false},
        {Qt::Key_Return, "\r", Qt::ControlModifier, false},
        {Qt::Key_Return, "\r", Qt::AltModifier, false},
        {Qt::Key_Enter, "\r", Qt::KeypadModifier | Qt::ControlModifier, false},
        {Qt::Key_M, "\r", Qt::ControlModifier, false},
        {Qt::Key_J, "\n", Qt::ControlModifier, false},
        {Qt::Key_Period, ".", Qt::NoModifier, false},
    };
    Flat();
    dialog->show();
    // A user slot, because it takes the name as typed; a predefined preset would be saved as a
    // copy in another slot.
    ClickLine(12);
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // A new name per row tells whether this very key saved. Rows 1 and 2 save; from row 3 on
        // the slot must still read "Row 2" while the box has "Row 3" and so on.
        const std::string name = "Row " + std::to_string(++row);
        dialog->Edit1->SetText(name);
        // Hands over the key's text explicitly, so that Ctrl+M really arrives with "\r".
        QTest::sendKeyEvent(QTest::Click, dialog->Edit1->Widget(), c.key, QString(c.text), c.modifiers);
        EXPECT_EQ(EQPresets.Presets[12].Name == name, c.saves);
        EXPECT_EQ(list->Item(12) == name, c.saves);
        EXPECT_EQ(Selected(), 12);
    }
}
