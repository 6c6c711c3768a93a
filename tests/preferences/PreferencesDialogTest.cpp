// The preferences and system information dialogs on the program's windows, with the generated
// default skins and the audio engine over a manual output sink.
#include "app/ProgramBody.h"
#include "audio/BASSApi.h"
#include "audio/KestrovanAudioApi.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/audiolib/ManualSink.h"
#include "platform/audiolib/bass.h"
#include "playlist/PlayListEditor.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "plugins/SoniqueVisPlugin_API.h"
#include "plugins/WinampDSPPlugin_Rendering.h"
#include "preferences/PreferencesDialog.h"
#include "preferences/SystemInfo.h"
#include "shell/Deck.h"
#include "shell/DeckDisplays.h"
#include "skins/SkinUnit.h"

#include "MessageRecorder.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFontInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Receives the addresses the dialog hands to the desktop.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> Urls;
public slots:
    // Called by name through Qt's meta-object system, so the name must match the string given to
    // setUrlHandler.
    void Open(const QUrl& url) { Urls.push_back(url.toString().toStdString()); }
};

// Runs the preferences dialog together with the program's other forms, built anew for each test in
// a temporary home folder. Tests open a page, choose a line, then call a handler or send real
// input, and read the result from the dialog's controls, DeckForm's settings and the plug-in and
// skin globals. Freeing the forms writes the settings file, so tests that check saved values call
// FreeAllForms first and then read the file.
class PreferencesDialog : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A filled entry means the BASS back end is already registered, so repeating the suite in
        // one process does not register it twice.
        if (!AudioAPIsToLoad[1].LoadProcedure)
            RegisterBASSApi();
    }
    void SetUp() override
    {
        ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
        ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
        // The parent folder has to exist before the links are made in it.
        fs::create_directory(home.file("skins"));
        fs::create_directory_symlink(QUORVEL_PROGRAM_DIR "/skins/Default", home.file("skins/Default"));
        fs::create_directory_symlink(QUORVEL_PROGRAM_DIR "/skins/WinampDefault", home.file("skins/WinampDefault"));
        // The plug-in hosts load only files inside the program's plug-in folders: copies.
        fs::create_directories(home.file("VisPlugins/default"));
        fs::copy(QUORVEL_PROGRAM_DIR "/VisPlugins/default/SoniqueVisTemplates.svp", DefaultVisPlugin());
        fs::create_directories(home.file("DSPPlugins"));
        fs::copy(QUORVEL_PROGRAM_DIR "/DSPPlugins/dsp_quorvel.so", home.file("DSPPlugins/dsp_quorvel.so"));
        sink = std::make_shared<audiolib::TManualSink>();
        // The sink is installed before the player is initialised, so that the engine finds it as
        // its output.
        audiolib::InstallOutputSink(sink);
        CreateAllForms();
        DeckForm->InitializePlayer();
        // The global form is set by CreateAllForms, so it is read only after that call.
        dialog = PreferencesDialogForm;
    }
    void TearDown() override
    {
        // Some tests end with the forms already freed; the check keeps them from being freed a
        // second time.
        if (DeckForm)
            FreeAllForms();
        ::unsetenv("QUORVEL_HOME");
    }
    std::string DefaultVisPlugin() const { return home.file("VisPlugins/default/SoniqueVisTemplates.svp"); }
    // A copy of the default own-format skin under another name.
    std::string CopyDefaultSkin(const std::string& name)
    {
        const std::string to = home.file("skins/" + name);
        // The recursive option takes subfolders along. The result is a real copy and not a link,
        // so a test can add or delete files in it without touching the program's own skin.
        fs::copy(QUORVEL_PROGRAM_DIR "/skins/Default", to, fs::copy_options::recursive);
        return to;
    }
    void Open(TTabSheet* page)
    {
        // The page is activated with the dialog visible; pages such as the skin list are filled
        // when they are shown.
        dialog->show();
        dialog->PageControl1->SetActivePage(page);
    }
    std::vector<std::string> Captions(const TListBox& list) { return list.Items(); }
    // Gives the first selected line, or -1 if there is none.
    int SelectedLine(const TListBox& list)
    {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Selected(i))
                return i;
        return -1;
    }
    // Clears the old selection first so that exactly one line is selected. It does not stand in
    // for a click: tests call the list's click handler themselves when they need the description
    // updated.
    void Choose(TListBox& list, int line)
    {
        list.clearSelection();
        list.SetItemIndex(line);
        list.SetSelected(line, true);
    }

    TempDir home;
    std::shared_ptr<audiolib::TManualSink> sink;
    // Not owned, and invalid once FreeAllForms has run; tests that create the forms again go on
    // with the globals.
    TPreferencesDialogForm* dialog = nullptr;
};

TEST_F(PreferencesDialog, OpensOnTheAudioAPIPageWithTheBackEndsTexts)
{
    DeckForm->MainMenuButtonClick(DeckForm);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->Caption(), "Preferences Dialog");
    EXPECT_EQ(dialog->Width(), 451);
    EXPECT_EQ(dialog->Height(), 338);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of tolerance allows for the rounding of the centre when sizes are odd or even.
    EXPECT_LE((dialog->geometry().center() - screen.center()).manhattanLength(), 1) << "centred on the screen";
    std::vector<std::string> tabs;
    for (int i = 0; i < dialog->PageControl1->PageCount(); ++i)
        tabs.push_back(dialog->PageControl1->Page(i)->Caption());
    EXPECT_EQ(tabs, (std::vector<std::string>{"About", "Audio API Info", "Skins", "VIS Plugins", "DSP plugins", "Help",
                                              "Credits", "What's New", "Options"}));
    EXPECT_EQ(dialog->PageControl1->ActivePage(), dialog->TabSheet2);
    // Guards the comparisons below, which would also hold between empty texts.
    ASSERT_FALSE(CurrentAudioAPI.APIName.empty());
    EXPECT_EQ(dialog->CurrentAPIDeveloperLabel->Caption(), CurrentAudioAPI.APIDeveloper);
    EXPECT_EQ(dialog->CurrentAPINameLabel->Caption(), CurrentAudioAPI.APIName);
    EXPECT_EQ(dialog->CurrentAPIVersionLabel->Caption(), CurrentAudioAPI.APIVersion);
    EXPECT_EQ(dialog->CurrentAPIDLLLabel->Caption(), CurrentAudioAPI.APIDLL);
    dialog->close();
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(PreferencesDialog, ProgramTextPagesAndWhatsNew)
{
    // The second line holds a two-byte UTF-8 character, which has to come through reading and
    // display unchanged.
    ASSERT_TRUE(WriteTextLines(home.file("What's New.txt"), {"v1.3", "- caf\xC3\xA9 fixes"}));
    Open(dialog->TabSheet4);
    EXPECT_EQ(dialog->WhatsNewGroupBox->Caption(), "Quorvel Audio Player v1.3");
    EXPECT_EQ(dialog->WhatsNewMemo->Lines(), (std::vector<std::string>{"v1.3", "- caf\xC3\xA9 fixes"}));
    // Each page is activated in turn so that its text is loaded before the captions are compared.
    // The loop ends on another page than TabSheet4, so activating that one later is a real change
    // and reads its file again.
    for (TTabSheet* page : {dialog->TabSheet1, dialog->TabSheet6, dialog->TabSheet7})
        dialog->PageControl1->SetActivePage(page);
    for (TGroupBox* box : {dialog->AboutGroupBox, dialog->HelpGroupBox, dialog->CreditsGroupBox})
        EXPECT_EQ(box->Caption(), "Quorvel Audio Player v1.3");
    EXPECT_GT(dialog->HelpMemo->Lines().size(), 20u);

    // A missing file is the application's file error, naming it beside the executable when the
    // program folder lacks it; the text stays as it was.
    fs::remove(home.file("What's New.txt"));
    // The expectation is set before the page is shown, because showing it raises the message.
    Messages().Expect("Quorvel Audio Player v1.3", "Cannot open file " + ExecutableFolder() + "/What's New.txt");
    dialog->PageControl1->SetActivePage(dialog->TabSheet4);
    EXPECT_EQ(dialog->WhatsNewMemo->Lines().size(), 2u);
}

// Texts from beside the program and from skins are read only up to their bound.
TEST_F(PreferencesDialog, TextFilesLargerThanTheirBoundAreNotRead)
{
    // Six bytes of text plus the bound itself, so the file is just over the limit.
    const std::string large = "line\r\n" + std::string(MaxOutsideTextFileSize, 'x');
    // A small file is shown first, giving the memo a text that the refused file must not replace.
    home.write("What's New.txt", "v1.3\r\n");
    Open(dialog->TabSheet4);
    home.write("What's New.txt", large);
    Messages().Expect("Quorvel Audio Player v1.3", "Cannot open file " + home.path() + "/What's New.txt. File too large");
    // Leaving the page and coming back makes it read the file again.
    dialog->PageControl1->SetActivePage(dialog->TabSheet1);
    dialog->PageControl1->SetActivePage(dialog->TabSheet4);
    // The old line is still there and the first line of the large file is not: nothing was read in
    // part.
    EXPECT_EQ(dialog->WhatsNewMemo->Lines(), std::vector<std::string>{"v1.3"});

    CopyDefaultSkin("Blue");
    home.write("skins/Blue/Readme.txt", large);
    dialog->PageControl1->SetActivePage(dialog->TabSheet3);
    Choose(*dialog->ListBox2, 0);
    dialog->ListBox2Click(dialog->ListBox2);
    EXPECT_EQ(dialog->SkinNameLabel->Caption(), "Blue");
    // A skin's oversized text is treated like a missing one, with the usual placeholder and no
    // message expected.
    EXPECT_EQ(dialog->RichEdit1->Lines(), std::vector<std::string>{"No comment found."});
}

TEST_F(PreferencesDialog, TheSkinsPageListsEveryEntryAndDescribesTheSelectedSkin)
{
    CopyDefaultSkin("Blue");
    // The odd letter case shows that the comment file is found whatever its case.
    home.write("skins/Blue/readme.TXT", "Blue skin\r\nby someone\r\n");
    // An empty file is enough: the skin format is recognised by the file's name, not by its
    // content.
    home.write("skins/Classic/MAIN.BMP", "");
    home.write("skins/notes.txt", "");
    Open(dialog->TabSheet3);
    EXPECT_EQ(SkinsFolder, home.file("skins"));
    // Plain files are listed beside folders, and capitals sort before small letters, which puts
    // notes.txt last.
    EXPECT_EQ(Captions(*dialog->ListBox2),
              (std::vector<std::string>{"Blue", "Classic", "Default", "WinampDefault", "notes.txt"}));
    // The saved skin, "Default", is selected and described.
    EXPECT_EQ(SelectedLine(*dialog->ListBox2), 2);
    EXPECT_EQ(dialog->SkinNameLabel->Caption(), "Default");
    EXPECT_EQ(dialog->SkinFormatLabel->Caption(), "Quorvel Audio Player Skin");

    const struct {
        int line;
        const char* name;
        const char* format;
        std::vector<std::string> comments;
    } cases[] = {{0, "Blue", "Quorvel Audio Player Skin", {"Blue skin", "by someone"}},
                 {1, "Classic", "Winamp Skin", {"No comment found."}},
                 {4, "notes.txt", "Unknown Skin Type", {"No comment found."}}};
    for (const auto& c : cases) {
        Choose(*dialog->ListBox2, c.line);
        // Choose only moves the selection, so the handler that fills in the description is called
        // here.
        dialog->ListBox2Click(dialog->ListBox2);
        EXPECT_EQ(dialog->SkinNameLabel->Caption(), c.name);
        EXPECT_EQ(dialog->SkinFormatLabel->Caption(), c.format) << c.name;
        EXPECT_EQ(dialog->RichEdit1->Lines(), c.comments) << c.name;
    }
    // Keys move the selection and the description with it.
    QTest::keyClick(dialog->ListBox2, Qt::Key_Home);
    EXPECT_EQ(dialog->SkinNameLabel->Caption(), "Blue");
    QTest::keyClick(dialog->ListBox2, Qt::Key_Down);
    EXPECT_EQ(dialog->SkinNameLabel->Caption(), "Classic");
    EXPECT_EQ(dialog->SkinFormatLabel->Caption(), "Winamp Skin");
    dialog->ListBox2->clearSelection();
    // Without a selection the name is emptied and the other fields fall back to their texts for an
    // unknown skin.
    dialog->ListBox2Click(dialog->ListBox2);
    EXPECT_EQ(dialog->SkinNameLabel->Caption(), "");
    EXPECT_EQ(dialog->SkinFormatLabel->Caption(), "Unknown Skin Type");
    EXPECT_EQ(dialog->RichEdit1->Lines(), (std::vector<std::string>{"No comment found."}));
    const std::string before = SkinPath;
    dialog->Button3Click(dialog->Button3);
    EXPECT_EQ(SkinPath, before) << "Load Skin without a selection does nothing";
}

// A drag over the skin list: the description and "Load Skin" mean the skin where it ended.
TEST_F(PreferencesDialog, TheSkinDraggedToIsDescribedAndLoaded)
{
    const std::string blue = CopyDefaultSkin("Blue");
    home.write("skins/Blue/readme.txt", "Blue skin\r\n");
    Open(dialog->TabSheet3);
    TListBox* list = dialog->ListBox2;
    ASSERT_EQ(Captions(*list), (std::vector<std::string>{"Blue", "Default", "WinampDefault"}));
    // Item views receive mouse events on their viewport, and the item rectangles are in its
    // coordinates too.
    QWidget* view = list->viewport();
    const auto at = [&](int line) { return list->visualItemRect(list->item(line)).center(); };
    // The press lands on WinampDefault and the pointer passes Default before the release on Blue,
    // so a description taken at the press would show the wrong skin.
    QTest::mousePress(view, Qt::LeftButton, {}, at(2));
    QTest::mouseMove(view, at(1));
    QTest::mouseMove(view, at(0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(0));
    EXPECT_EQ(dialog->SkinNameLabel->Caption(), "Blue");
    EXPECT_EQ(dialog->RichEdit1->Lines(), (std::vector<std::string>{"Blue skin"}));
    QTest::mouseClick(view, Qt::MiddleButton, {}, at(2));  // selects nothing
    EXPECT_EQ(dialog->SkinNameLabel->Caption(), "Blue");
    // A real click on the button, which must load the line the drag ended on.
    QTest::mouseClick(dialog->Button3->Widget(), Qt::LeftButton);
    EXPECT_EQ(SkinPath, blue);
}

TEST_F(PreferencesDialog, TheSkinListFollowsTheFolderEachTimeThePageIsShown)
{
    CopyDefaultSkin("Blue");
    Open(dialog->TabSheet3);
    EXPECT_EQ(dialog->SkinList.size(), 3u);
    // Activating another page hides the skins page and empties its list.
    dialog->PageControl1->SetActivePage(dialog->TabSheet8);
    EXPECT_TRUE(dialog->SkinList.empty()) << "freed when the page is hidden";
    // Deleted while the page is hidden, so only a fresh reading of the folder can leave it out.
    fs::remove_all(home.file("skins/Blue"));
    dialog->PageControl1->SetActivePage(dialog->TabSheet3);
    EXPECT_EQ(Captions(*dialog->ListBox2), (std::vector<std::string>{"Default", "WinampDefault"}));
    // Hiding the dialog hides the page too.
    dialog->hide();
    EXPECT_TRUE(dialog->SkinList.empty());
    // The skins page is still the active one, so showing the dialog alone fills the list again.
    dialog->show();
    EXPECT_EQ(dialog->SkinList.size(), 2u);
}

TEST_F(PreferencesDialog, LoadSkinChangesTheSkinAndKeepsTheWindowsState)
{
    const std::string blue = CopyDefaultSkin("Blue");
    DeckForm->move(150, 120);
    // One window is hidden and the equalizer is left visible, so the checks after the skin change
    // cover both states.
    PlayListEditorForm->hide();
    Open(dialog->TabSheet3);
    Choose(*dialog->ListBox2, 0);
    // A double click loads the skin just as the button does.
    dialog->ListBox2DblClick(dialog->ListBox2);
    EXPECT_EQ(SkinPath, blue);
    EXPECT_EQ(SkinName, "Blue");
    EXPECT_EQ(SkinKind, 0);
    EXPECT_EQ(DeckForm->SavedSkinName, "Blue");
    EXPECT_EQ(DeckForm->SavedSkinsFolder, home.file("skins"));
    EXPECT_TRUE(DeckForm->Visible());
    EXPECT_EQ(DeckForm->Left(), 150);
    EXPECT_EQ(DeckForm->Top(), 120);
    EXPECT_FALSE(DeckForm->SavedPLVisible);
    EXPECT_TRUE(DeckForm->SavedEQVisible);

    // A Winamp skin.
    ASSERT_EQ(dialog->ListBox2->Item(2), "WinampDefault");
    Choose(*dialog->ListBox2, 2);
    dialog->ListBox2Click(dialog->ListBox2);
    EXPECT_EQ(dialog->SkinFormatLabel->Caption(), "Winamp Skin");
    dialog->Button3Click(dialog->Button3);
    // The kind goes from 0, for the own format, to 1 for a Winamp skin.
    EXPECT_EQ(SkinKind, 1);
    EXPECT_EQ(SkinPath, home.file("skins/WinampDefault"));
    EXPECT_EQ(DeckForm->SavedSkinName, "WinampDefault");
    EXPECT_TRUE(DeckForm->Visible());
    EXPECT_EQ(DeckForm->Left(), 150);

    // A skin that does not load falls back to the default skin, as at start-up.
    fs::remove(blue + "/DeckMain.bmp");
    dialog->PageControl1->SetActivePage(dialog->TabSheet8);
    dialog->PageControl1->SetActivePage(dialog->TabSheet3);
    Choose(*dialog->ListBox2, 0);
    dialog->Button3Click(dialog->Button3);
    EXPECT_EQ(SkinPath, DefaultSkinFolder);
    EXPECT_TRUE(DeckForm->Visible());
}

TEST_F(PreferencesDialog, ASkinThatFallsBackToTheDefaultIsNotTheOneSaved)
{
    // The folder holds a comment but none of the bitmaps, so it is listed and can be chosen, yet
    // cannot be loaded.
    home.write("skins/Broken/readme.txt", "no bitmaps here\r\n");
    Open(dialog->TabSheet3);
    ASSERT_EQ(dialog->ListBox2->Item(0), "Broken");
    Choose(*dialog->ListBox2, 0);
    QTest::mouseClick(dialog->Button3->Widget(), Qt::LeftButton);
    EXPECT_EQ(SkinPath, DefaultSkinFolder);
    // Writes the settings file that is read next.
    FreeAllForms();
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(ChangeFileExt(ProgramExeName(), ".ini"), lines), TextReadResult::Ok);
    // Checked with ASSERT because the lines are indexed directly below.
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[2], home.file("skins"));
    // The name of the skin in use is saved, not "Broken", so the next start does not try the
    // failing one again.
    EXPECT_EQ(lines[3], "Default");
}

TEST_F(PreferencesDialog, OptionsChangeTheSettingsBlockAtOnce)
{
    // Set before the page is opened, because opening it copies the settings into the controls.
    DeckForm->AlwaysOnTop = true;
    DeckForm->UseFreedb = false;
    DeckForm->SavedBufferLengthMs = 800;
    Open(dialog->TabSheet8);
    EXPECT_TRUE(dialog->CheckBox1->Checked());
    EXPECT_FALSE(dialog->CheckBox2->Checked());
    EXPECT_EQ(dialog->TrackBar1->Position(), 800);
    EXPECT_EQ(dialog->Label40->Caption(), "800 ms");
    // A NaN argument serves to read the current length without setting one. The length is in
    // seconds, so 800 ms reads as 0.8.
    EXPECT_EQ(BASS_SetBufferLength(std::nanf("")), 0.8f) << "the engine took the length";

    // Clicking the inner widget sends the same signal as a user's click, so the settings change
    // with no handler called by the test.
    dialog->CheckBox1->Widget()->click();
    dialog->CheckBox2->Widget()->click();
    EXPECT_FALSE(DeckForm->AlwaysOnTop);
    EXPECT_TRUE(DeckForm->UseFreedb);

    const struct {
        int position;
        const char* label;
        int saved;
    } cases[] = {{1, "50 ms", 50},  // 0.001 s asked; the library keeps at least 0.05 s
                 {500, "500 ms", 500},
                 {5000, "5000 ms", 5000}};
    for (const auto& c : cases) {
        dialog->TrackBar1->SetPosition(c.position);
        EXPECT_EQ(dialog->Label40->Caption(), c.label);
        // The saved value is what the engine accepted, not what the slider asked for: position 1
        // is stored as 50.
        EXPECT_EQ(DeckForm->SavedBufferLengthMs, c.saved);
        // Rounded because a length held as a float in seconds may miss the whole millisecond after
        // multiplying.
        EXPECT_EQ(std::lround(BASS_SetBufferLength(std::nanf("")) * 1000), c.saved);
    }

    // The settings file keeps the options at exit.
    FreeAllForms();
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(TDeckForm::SettingsFileName(), lines), TextReadResult::Ok);
    TDeckSettingsBlock saved;
    // The block parses its own list of lines, so the list must be filled before the values are
    // extracted.
    saved.SettingsList = lines;
    saved.GetSavedSettingsINIStrings();
    EXPECT_FALSE(saved.AlwaysOnTop);
    EXPECT_TRUE(saved.UseFreedb);
    // The last case of the loop above is the one that was saved.
    EXPECT_EQ(saved.SavedBufferLengthMs, 5000);
}

// The buffer-length slider moves one millisecond per arrow or page key or wheel notch; as on
// the platform, Up, PageUp and the wheel turned away lower it, Down and PageDown raise it.
TEST_F(PreferencesDialog, TheBufferSliderStepsOneMillisecondByKeys)
{
    DeckForm->SavedBufferLengthMs = 800;
    Open(dialog->TabSheet8);
    QSlider* slider = dialog->TrackBar1->Widget();
    // Each row starts from the position the row before left, so the order matters. PageUp at 1 and
    // PageDown at 5000 stay where they are, which checks both ends of the range.
    const struct {
        Qt::Key key;
        int position;
    } keys[] = {{Qt::Key_PageDown, 801}, {Qt::Key_PageDown, 802}, {Qt::Key_PageUp, 801}, {Qt::Key_Right, 802},
                {Qt::Key_Left, 801},     {Qt::Key_Up, 800},       {Qt::Key_Down, 801},   {Qt::Key_Home, 1},
                {Qt::Key_PageUp, 1},     {Qt::Key_End, 5000},     {Qt::Key_PageDown, 5000}};
    for (const auto& k : keys) {
        QTest::keyClick(slider, k.key);
        EXPECT_EQ(dialog->TrackBar1->Position(), k.position) << k.key;
    }
    EXPECT_EQ(dialog->Label40->Caption(), "5000 ms");
    EXPECT_EQ(DeckForm->SavedBufferLengthMs, 5000);
    const QPoint centre = slider->rect().center();
    // An angle of 120 is one wheel notch, and a positive value means the wheel was turned away
    // from the user.
    QWheelEvent away(centre, slider->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the position can be checked at once: 5000
    // less one is 4999.
    QApplication::sendEvent(slider, &away);
    EXPECT_EQ(dialog->TrackBar1->Position(), 4999);
}

TEST_F(PreferencesDialog, TheDecksTimerShowsTheEnginesCPUUsage)
{
    Open(dialog->TabSheet8);
    // Emptied first, so that the text checked below can only come from the timer's handler.
    dialog->CPUUsageLabel->SetCaption("");
    DeckForm->Timer1Timer(DeckForm);
    EXPECT_EQ(dialog->CPUUsageLabel->Caption(), CPUUsageText(CPUUsage));
    // One digit, the point and five decimals make seven characters.
    EXPECT_EQ(dialog->CPUUsageLabel->Caption().size(), 7u) << "five decimals";
}

TEST_F(PreferencesDialog, SoundDeviceInfoShowsTheBackEndsReport)
{
    Open(dialog->TabSheet8);
    // Fills DeviceInfoText, from which the expected message is built; the check that follows keeps
    // an empty report from passing.
    AudioGetDeviceInfo();
    ASSERT_FALSE(DeviceInfoText.empty());
    Messages().Expect("BASS INFO", DeviceInfoText);
    dialog->Button7->Click();
}

TEST_F(PreferencesDialog, SystemInformationFromTheSystemFiles)
{
    TempDir root;
    root.write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Test CPU @ 2.00GHz\n");
    root.write("proc/meminfo", "MemTotal:         262144 kB\nMemFree:  1 kB\nMemAvailable:     131072 kB\n");
    root.write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    root.write("proc/sys/kernel/osrelease", "6.1.0-test\n");
    // The dialog reads below this folder instead of the real root, so the values do not depend on
    // the machine.
    SystemInfoForm->SystemRoot = root.path();
    Open(dialog->TabSheet8);
    bool shownModally = false;
    // The click on Button8 returns only when the modal window closes, so closing it has to be
    // queued beforehand. The timer fires inside the modal event loop, notes the window's state and
    // presses Button1; without it the test would hang.
    QTimer::singleShot(0, [&] {
        shownModally = SystemInfoForm->Visible() && SystemInfoForm->isModal();
        SystemInfoForm->Button1->Click();
    });
    dialog->Button8->Click();
    EXPECT_TRUE(shownModally);
    EXPECT_FALSE(SystemInfoForm->Visible());
    EXPECT_EQ(SystemInfoForm->ModalResult(), mrOK);
    EXPECT_EQ(SystemInfoForm->Caption(), "System Information");
    // Vendor and model name are joined with a space.
    EXPECT_EQ(SystemInfoForm->Label2->Caption(), "GenuineIntel Test CPU @ 2.00GHz");
    // Made up of NAME and VERSION_ID without their quotes, followed by the kernel release.
    EXPECT_EQ(SystemInfoForm->Label4->Caption(), "Debian GNU/Linux 12 6.1.0-test");
    // 262144 kB divided by 1024 gives 256.
    EXPECT_EQ(SystemInfoForm->Label6->Caption(), "256 MBytes");
    // 131072 kB is 128 MBytes, so the figure comes from MemAvailable and not from MemFree, which
    // is only 1 kB.
    EXPECT_EQ(SystemInfoForm->Label8->Caption(), "128 MBytes");
}

TEST_F(PreferencesDialog, EveryCaptionFitsItsControl)
{
    // QFontInfo names the font really in use, so a substituted font is noticed here rather than as
    // puzzling width failures below.
    EXPECT_EQ(QFontInfo(dialog->font()).family().toStdString(), "Liberation Sans") << "MS Sans Serif's metrics";
    for (TForm* form : {static_cast<TForm*>(dialog), static_cast<TForm*>(SystemInfoForm)}) {
        form->show();
        for (TTabSheet* page : {dialog->TabSheet1, dialog->TabSheet2, dialog->TabSheet3, dialog->TabSheet5,
                                dialog->TabSheet9, dialog->TabSheet8}) {
            // Only widgets in view are measured, so each page has to be made active before its
            // labels and buttons are checked.
            dialog->PageControl1->SetActivePage(page);
            // Labels that wrap are passed over, since they may need more width on one line than
            // they have.
            for (const QLabel* label : form->findChildren<QLabel*>())
                if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()) {
                    EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
                }
            for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
                if (button->isVisible() && !button->text().isEmpty()) {
                    // The 8 pixels leave room around the button's text.
                    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                        << button->text().toStdString();
                }
        }
        form->hide();
    }
    // Every page's tab is in view at the dialog's size.
    dialog->show();
    const QTabBar* tabs = dialog->PageControl1->TabBar();
    EXPECT_GE(tabs->tabRect(0).left(), 0);
    EXPECT_LE(tabs->tabRect(tabs->count() - 1).right(), tabs->width());
    // A tab bar shows its scroll arrows when the tabs do not fit, so they must stay hidden.
    for (const QToolButton* arrow : tabs->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
    dialog->hide();
}

TEST_F(PreferencesDialog, LinksOpenTheHomePageAndTheMailAddresses)
{
    TUrlRecorder recorder;
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
    dialog->HomePageLabelClick(dialog->HomePageLabel);
    dialog->CommentsLabelClick(dialog->CommentsLabel);
    dialog->SkinsMailLabelClick(dialog->SkinsMailLabel);
    // Removed before the first ASSERT, which could leave the test early: the recorder is a local
    // object and must not stay registered after it is gone.
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(recorder.Urls.size(), 3u);
    // For the home page only the scheme is checked, not the address.
    EXPECT_TRUE(recorder.Urls[0].starts_with("https://"));
    EXPECT_EQ(recorder.Urls[1], "mailto:comments@quorvel.example");
    EXPECT_EQ(recorder.Urls[2], "mailto:skins@quorvel.example");
}

TEST_F(PreferencesDialog, TheDefaultVisPluginRunsFromStartUpAndIsListed)
{
    EXPECT_EQ(VisualEffectsMode, 3) << "the settings' default";
    EXPECT_TRUE(SoniqueVisPluginRenderingForm->Visible());
    ASSERT_NE(CurrentVisPluginInfo, nullptr);
    // Listed although it is no library: the list goes by file names and does not load what it
    // finds.
    home.write("VisPlugins/Top.SVP", "not a library");
    // Lies two folders deep and is therefore not listed.
    home.write("VisPlugins/a/b/Deep.svp", "");
    home.write("VisPlugins/default/notes.txt", "");
    Open(dialog->TabSheet5);
    // Files of the folder itself come before those of its subfolders. The list box shows bare
    // names, while VisPluginList holds the full path under the same index.
    EXPECT_EQ(Captions(*dialog->ListBox1), (std::vector<std::string>{"Top.SVP", "SoniqueVisTemplates.svp"}));
    EXPECT_EQ(dialog->VisPluginList[1], DefaultVisPlugin());
    EXPECT_EQ(SelectedLine(*dialog->ListBox1), 1) << "the saved plug-in";

    dialog->ListBox1Click(dialog->ListBox1);
    EXPECT_EQ(dialog->Edit1->Text(), "Sonique Visual Plugin");
    EXPECT_EQ(dialog->Edit2->Text(), "Quorvel Spectrum");
    EXPECT_EQ(dialog->Edit3->Text(), "1");
    EXPECT_EQ(dialog->Memo6->Lines(),
              (std::vector<std::string>{"- WaveForm Data", "- Spectrum Data", "- Button Clicks Supported"}));

    // Stops the plug-in, which hides the window, clears the global info and resets the fields on
    // the page.
    dialog->Button2Click(dialog->Button2);
    EXPECT_FALSE(SoniqueVisPluginRenderingForm->Visible());
    EXPECT_EQ(CurrentVisPluginInfo, nullptr);
    EXPECT_EQ(dialog->Edit2->Text(), "Info not available");
    EXPECT_EQ(dialog->Memo6->Lines(), (std::vector<std::string>{"Info not available"}));
}

TEST_F(PreferencesDialog, StartPluginStartsTheChosenPluginInTheVisualisationWindow)
{
    // The plug-in has been running since start-up; stopping it and moving the mode to 4 leaves the
    // double click to restore both.
    dialog->Button2Click(dialog->Button2);
    VisualEffectsMode = 4;
    Open(dialog->TabSheet5);
    Choose(*dialog->ListBox1, 0);
    dialog->ListBox1DblClick(dialog->ListBox1);
    EXPECT_EQ(CurrentVisPluginPath, DefaultVisPlugin());
    EXPECT_EQ(DeckForm->SavedVisPluginFile, DefaultVisPlugin());
    EXPECT_EQ(VisualEffectsMode, 3);
    EXPECT_TRUE(SoniqueVisPluginRenderingForm->Visible());
    EXPECT_NE(CurrentVisPluginInfo, nullptr);

    // The equalizer's visual area stops it and starts it again.
    for (int click = 0; click < 5; ++click)
        EqualizerFormSkinned->EQDiagramImageCanvasClick(EqualizerFormSkinned->EQDiagramImageCanvas);
    // Five clicks lead through the other modes and back to 3, where the plug-in runs again; the
    // sixth leaves that mode and hides the window.
    EXPECT_EQ(VisualEffectsMode, 3);
    EXPECT_TRUE(SoniqueVisPluginRenderingForm->Visible());
    EqualizerFormSkinned->EQDiagramImageCanvasClick(EqualizerFormSkinned->EQDiagramImageCanvas);
    EXPECT_FALSE(SoniqueVisPluginRenderingForm->Visible());
}

TEST_F(PreferencesDialog, StartPluginRefusesOtherFilesAndReportsMissingOnes)
{
    // Hidden first, so that its being visible later shows that the refusal itself opened it on the
    // plug-in page.
    dialog->hide();
    // The fixture creates no such file, so the message about the extension also shows that the
    // name is checked before the file is looked for.
    CurrentVisPluginPath = home.file("VisPlugins/default/libvis.so");
    Messages().Expect("Quorvel Audio Player v1.3", "Error: The plugin's extension is not .svp. \rSelect new plugin :");
    dialog->Button1Click(nullptr);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->PageControl1->ActivePage(), dialog->TabSheet5);
    EXPECT_EQ(dialog->Edit1->Text(), "Info not available");
    // Closes the first expectation, so that the next message is matched on its own.
    Messages().VerifyAndClear();

    const std::string missing = home.file("VisPlugins/gone.svp");
    CurrentVisPluginPath = missing;
    Messages().Expect("Quorvel Audio Player v1.3", missing + " was not found.");
    dialog->Button1Click(nullptr);
    // The plug-in running since start-up is not left on screen when the new one cannot be found.
    EXPECT_FALSE(SoniqueVisPluginRenderingForm->Visible());
    EXPECT_EQ(dialog->Edit3->Text(), "0");
}

TEST_F(PreferencesDialog, DSPPluginsAreListedQueriedStartedAndStopped)
{
    // Lacks the dsp_ prefix and must not be listed; the next file has it in capitals and one
    // folder down, and is.
    home.write("DSPPlugins/quorvel.so", "");
    home.write("DSPPlugins/more/DSP_Other.so", "");
    Open(dialog->TabSheet9);
    EXPECT_EQ(Captions(*dialog->ListBox3), (std::vector<std::string>{"dsp_quorvel.so", "DSP_Other.so"}));
    // No DSP plug-in has been saved yet, so no line is selected.
    EXPECT_EQ(SelectedLine(*dialog->ListBox3), -1);

    Choose(*dialog->ListBox3, 0);
    dialog->ListBox3DblClick(dialog->ListBox3);
    // Starting the plug-in also records its path and the enabled state in the settings.
    EXPECT_EQ(DeckForm->SavedDSPPluginFile, home.file("DSPPlugins/dsp_quorvel.so"));
    EXPECT_EQ(dialog->Edit4->Text(), "WinAmp DSP Plugin");
    EXPECT_EQ(dialog->Edit5->Text(), "Quorvel Sound Effects");
    EXPECT_EQ(dialog->Edit6->Text(), "2.0");
    EXPECT_EQ(dialog->Edit7->Text(), "2");
    EXPECT_EQ(dialog->ComboBox1->Items(), (std::vector<std::string>{"Stereo Widener", "Echo"}));
    EXPECT_EQ(dialog->ComboBox1->Hint(), "Stereo Widener");
    EXPECT_TRUE(DSPPluginEnabled);
    EXPECT_TRUE(DeckForm->SavedDSPPluginEnabled);
    // The module pointer is atomic, hence load(); it is checked for null before its description is
    // read.
    ASSERT_NE(CurrentDSPModule.load(), nullptr);
    EXPECT_STREQ(CurrentDSPModule.load()->Description, "Stereo Widener");

    // Another module of the running plug-in.
    dialog->ComboBox1->SetItemIndex(1);
    // The test calls the handler itself after setting the index; it switches the module while the
    // plug-in stays enabled.
    dialog->ComboBox1Select(dialog->ComboBox1);
    ASSERT_NE(CurrentDSPModule.load(), nullptr);
    EXPECT_STREQ(CurrentDSPModule.load()->Description, "Echo");

    dialog->Button5Click(dialog->Button5);
    EXPECT_FALSE(DSPPluginEnabled);
    EXPECT_FALSE(DeckForm->SavedDSPPluginEnabled);
    // Stopping clears the module pointer, and the list of modules gives way to the placeholder.
    EXPECT_EQ(CurrentDSPModule.load(), nullptr);
    EXPECT_EQ(dialog->ComboBox1->Items(), (std::vector<std::string>{"Info not available"}));
}

// A DSP plug-in in a folder whose name holds a line break runs, but the settings cannot name
// it: they keep the file saved before, and that plug-in does not start with the next start.
TEST_F(PreferencesDialog, ADSPPluginTheSettingsCannotNameDoesNotStartAnotherNextTime)
{
    const std::string saved = home.file("DSPPlugins/dsp_quorvel.so");
    const std::string odd = home.file("DSPPlugins/Live\nTake/dsp_quorvel.so");
    fs::create_directories(home.file("DSPPlugins/Live\nTake"));
    fs::copy(saved, odd);
    Open(dialog->TabSheet9);
    TListBox* list = dialog->ListBox3;
    ASSERT_EQ(dialog->DSPPluginList, (std::vector<std::string>{saved, odd}));
    // Selects the line and presses the start button with real clicks, the way a user would.
    const auto start = [&](int line) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
        QTest::mouseClick(dialog->Button4->Widget(), Qt::LeftButton);
    };
    start(0);
    // The first plug-in can be named in the settings, so it is saved as enabled; this is the state
    // the second start has to undo.
    EXPECT_TRUE(DeckForm->SavedDSPPluginEnabled);
    start(1);
    // A skin loaded meanwhile leaves it running on the next songs.
    Open(dialog->TabSheet3);
    ASSERT_EQ(dialog->ListBox2->Item(0), "Default");
    Choose(*dialog->ListBox2, 0);
    QTest::mouseClick(dialog->Button3->Widget(), Qt::LeftButton);
    EXPECT_TRUE(DSPPluginEnabled);
    // The skin change left the odd plug-in current and did not go back to the saved one.
    EXPECT_EQ(CurrentDSPPluginPath, odd);

    FreeAllForms();
    std::vector<std::string> lines;
    ASSERT_EQ(ReadTextLines(TDeckForm::SettingsFileName(), lines), TextReadResult::Ok);
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[52], saved);
    // With True here, the next start would run the file named in the line before, which is not the
    // plug-in that was running.
    EXPECT_EQ(lines[53], "False");
    // The enabled state is a global that outlives the forms; left set, it would decide the last
    // check instead of the new start.
    StopDSP();  // the next start runs none yet
    CreateAllForms();
    DeckForm->InitializePlayer();
    EXPECT_FALSE(DSPPluginEnabled);
}

TEST_F(PreferencesDialog, ADSPFileNotNamedLikeOneIsRefused)
{
    // Not listed by the mask, but it may come from the settings.
    CurrentDSPPluginPath = home.write("DSPPlugins/echo.so", "");
    Open(dialog->TabSheet9);
    Messages().Expect("Quorvel Audio Player v1.3", "Error: The plugin is not a WinAmp DSP Plugin. \rSelect new plugin :");
    // Started from the path set above, with no line chosen in the list.
    dialog->Button4Click(dialog->Button4);
    EXPECT_FALSE(DSPPluginEnabled);
    EXPECT_EQ(dialog->Edit4->Text(), "Info not available");
    Messages().VerifyAndClear();

    // The page describes the queried path, which is kept apart from the current one, so it has to
    // be set before the call. A file with the wrong kind of name then gives its own text instead
    // of the placeholder.
    QueryDSPPluginPath = CurrentDSPPluginPath;
    dialog->ShowDSPPluginInfo();
    EXPECT_EQ(dialog->Edit4->Text(), "Unknown DSP Plugin Type");
}

TEST_F(PreferencesDialog, ASavedDSPPluginStartsWithThePlayer)
{
    // Freed before the file is prepared, because freeing writes the settings and would overwrite
    // it.
    FreeAllForms();
    TDeckSettingsBlock settings;
    // Gives the block its general values first; the two DSP fields are set afterwards so that they
    // are not reset.
    settings.ResetSomeGeneralPurposeVariables();
    settings.SavedDSPPluginFile = home.file("DSPPlugins/dsp_quorvel.so");
    settings.SavedDSPPluginEnabled = true;
    // Turns the fields into the lines of SettingsList, so it must come after the assignments and
    // before the file is written.
    settings.SetSavedSettingsINIStrings();
    ASSERT_TRUE(WriteTextLines(TDeckForm::SettingsFileName(), settings.SettingsList));
    CreateAllForms();
    // The plug-in starts from the settings alone, with the preferences dialog never opened, and
    // its first module is the active one.
    DeckForm->InitializePlayer();
    EXPECT_TRUE(DSPPluginEnabled);
    ASSERT_NE(CurrentDSPModule.load(), nullptr);
    EXPECT_STREQ(CurrentDSPModule.load()->Description, "Stereo Widener");
}

} // namespace

#include "PreferencesDialogTest.moc"
