/*
 * Runs the player's main window from start-up to shutdown. FormCreate resets flags and lists, then
 * InitializePlayer reads the settings, picks the skin, loads the audio interface, restores the
 * windows and starts the timers. The Saved fields stand between the live state and the settings
 * lines: the position methods copy live values to and from them, and the INI string methods work
 * between them and SettingsList. The other forms are reached through their global pointers, so
 * they must exist before InitializePlayer is called. FormDestroy stores the state again before it
 * frees the audio interface.
 */
#include "shell/Deck.h"

#include "shell/DeckLayout.h"

#include "audio/KestrovanAudioApi.h"
#include "equalizer/EqualizerPresets.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "platform/ui/PlainForm.h"
#include "playlist/PlayListEditor.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "plugins/WinampDSPPlugin_Rendering.h"
#include "preferences/PreferencesDialog.h"
#include "skins/SkinUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>

TDeckForm* DeckForm = nullptr;
// Set before the deck closes and cleared in FormCreate; the deactivation callback there tests it
// too.
bool ApplicationClosing = false;

namespace {

// The handler names in Events must match the names that Bind registers, and the names from
// DeckComponents must match those Bind asks for.
TFormDescription DeckFormDescription()
{
    TFormDescription d = PlainFormDescription("DeckForm", "Quorvel Audio Player Deck", 300, 130, true);
    d.Events = {{"OnCreate", "FormCreate"},
                {"OnDestroy", "FormDestroy"},
                {"OnActivate", "FormActivate"},
                {"OnDeactivate", "FormDeactivate"}};
    d.Components = DeckComponents();
    return d;
}

} // namespace

TDeckForm::TDeckForm() : TSkinnedForm(DeckFormDescription()) {}

// The component pointers have no initial value in the class, so nothing may use them before this
// has run. A component added to the layout needs both a member and a line here.
void TDeckForm::Bind(TFormBinder& b)
{
    b.Component("MainImage", MainImage);
    b.Component("TitleBarImage", TitleBarImage);
    b.Component("MainMenuButton", MainMenuButton);
    b.Component("MinimizeWindowButton", MinimizeWindowButton);
    b.Component("ToggleWindowButton", ToggleWindowButton);
    b.Component("CloseWindowButton", CloseWindowButton);
    b.Component("BackwardButton", BackwardButton);
    b.Component("PlayButton", PlayButton);
    b.Component("PauseButton", PauseButton);
    b.Component("StopButton", StopButton);
    b.Component("ForwardButton", ForwardButton);
    b.Component("EjectButton", EjectButton);
    b.Component("RepeatButton", RepeatButton);
    b.Component("ShuffleButton", ShuffleButton);
    b.Component("EqualizerButton", EqualizerButton);
    b.Component("PlaylistButton", PlaylistButton);
    b.Component("PosbarImage", PosbarImage);
    b.Component("PosBarButton", PosBarButton);
    b.Component("BalanceImage", BalanceImage);
    b.Component("BalanceButton", BalanceButton);
    b.Component("PitchImage", PitchImage);
    b.Component("PitchButton", PitchButton);
    b.Component("VolumeImage", VolumeImage);
    b.Component("VolumeButton", VolumeButton);
    b.Component("MonoButton", MonoButton);
    b.Component("StereoButton", StereoButton);
    b.Component("MP3Button", MP3Button);
    b.Component("MODButton", MODButton);
    b.Component("CDButton", CDButton);
    b.Component("PlayPauseStateImage", PlayPauseStateImage);
    b.Component("TransmissionImage", TransmissionImage);
    b.Component("SongArtistWindow", SongArtistWindow);
    b.Component("SongTitleWindow", SongTitleWindow);
    b.Component("PlayerStatusWindow", PlayerStatusWindow);
    b.Component("SongCurrectPlayingTimeWindow", SongCurrectPlayingTimeWindow);
    b.Component("SongTotalTimeWindow", SongTotalTimeWindow);
    b.Component("KbpsTextWindow", KbpsTextWindow);
    b.Component("KhzTextWindow", KhzTextWindow);
    b.Component("SongFileNameTextWindow", SongFileNameTextWindow);
    b.Component("VisualizationDrawingCanvas", VisualizationDrawingCanvas);
    b.Component("TitleBarImageList", TitleBarImageList);
    b.Component("TitleBarButtonsImageList", TitleBarButtonsImageList);
    b.Component("PlayerMainButtonsImageList", PlayerMainButtonsImageList);
    b.Component("RepeatButtonImageList", RepeatButtonImageList);
    b.Component("ShuffleButtonImageList", ShuffleButtonImageList);
    b.Component("EQPLButtonImageList", EQPLButtonImageList);
    b.Component("PosBarImageList", PosBarImageList);
    b.Component("PosBarButtonImageList", PosBarButtonImageList);
    b.Component("BalanceImageList", BalanceImageList);
    b.Component("BalanceButtonImageList", BalanceButtonImageList);
    b.Component("PitchImageList", PitchImageList);
    b.Component("PitchButtonImageList", PitchButtonImageList);
    b.Component("VolumeImageList", VolumeImageList);
    b.Component("VolumeButtonImageList", VolumeButtonImageList);
    b.Component("MonoStereoButtonImageList", MonoStereoButtonImageList);
    b.Component("MP3MODCDImageList", MP3MODCDImageList);
    b.Component("PlayPauseStateImageList", PlayPauseStateImageList);
    b.Component("TransmissionImageList", TransmissionImageList);
    b.Component("FontSmallImageList", FontSmallImageList);
    b.Component("NumbersImageList", NumbersImageList);
    b.Component("Timer1", Timer1);
    b.Component("Timer2", Timer2);

    BindDeckHandlers(b);
    // These names are the ones the form description's Events refer to; a rename has to be made in
    // both places.
    b.Handler("FormCreate", &TDeckForm::FormCreate);
    b.Handler("FormDestroy", &TDeckForm::FormDestroy);
    b.Handler("FormActivate", &TDeckForm::FormActivate);
    b.Handler("FormDeactivate", &TDeckForm::FormDeactivate);
    b.Handler("CloseWindowButtonClick", &TDeckForm::CloseWindowButtonClick);
    b.Handler("MinimizeWindowButtonClick", &TDeckForm::MinimizeWindowButtonClick);
}

std::string TDeckForm::SettingsFileName() { return ChangeFileExt(ProgramExeName(), ".ini"); }
std::string TDeckForm::PlaylistFileName() { return ChangeFileExt(ProgramExeName(), ".pls"); }
std::string TDeckForm::PresetsFileName() { return ChangeFileExt(ProgramExeName(), ".eqp"); }

void TDeckForm::FormCreate(QObject*)
{
    ApplicationClosing = false;
    // With this as the context object, Qt drops the connection when the form is destroyed, so the
    // lambda cannot run on a dead deck.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // While the player closes, the windows it would restyle may be gone already.
        if (state == Qt::ApplicationInactive && !ApplicationClosing)
            RunHandler([this] { AppDeactivate(); });
    });
    // Qt creates the native window on a winId call if there is none yet, so the handle exists from
    // here on.
    MainWindowHandle = reinterpret_cast<TWindowHandle>(winId());
    SnapObjectID = soSnappedToDeck;
    VisColorList.clear();
    PlaylistTextList.clear();
    SettingsList.clear();
    EQPresetsList.clear();
}

// The order matters: settings name the skin, the skin gives the picture sizes the displays are
// measured with, and the timers need both the skin's pictures and the audio procedures.
void TDeckForm::InitializePlayer()
{
    SetApplicationTitle("Quorvel Audio Player v1.3");
    ApplicationExeName = ProgramExeName();
    // Said once: the player then runs without writing its own files.
    if (const std::string error = CreateProgramFolder(); !error.empty())
        MessageDlg(ApplicationTitle(), "Cannot create the program folder " + error, TMessageKind::mkError);
    DefaultSkinFolder = ShippedPath("skins/Default");
    DefaultWinampSkinFolder = ShippedPath("skins/WinampDefault");
    InitializeVariablesForAllSkins();
    // Only a starting value: the saved folder replaces it once the settings have been read.
    SongsFolder = UserMusicFolder();
    VisualEffectsMode = 4;
    FileTypeEffectFrame = 0;
    Randomize();
    LoadSettingsFile();
    // SelectSkin takes no arguments and runs before LoadControlsPositions, so the saved skin has
    // to be put in place here. LoadControlsPositions copies the same three values again later.
    SkinsFolder = SavedSkinsFolder;
    SkinName = SavedSkinName;
    SongsFolder = SavedSongsFolder;
    SelectSkin();
    // Must follow SelectSkin, because the marquee widths are computed from the skin's font
    // pictures.
    InitializeDeckDisplays();
    HideAllDebuggingControls();
    LoadAudioAPI();
    // Restores the values of all the forms first; the controls are then placed from those values
    // in one go.
    LoadFromAllFormsControlsPositions();
    SetControlsToNewPositions();
    // The list box is filled last, after the presets are initialised and the user's own are read
    // into EQPresetsList.
    EqualizerPresetsForm->InitializePresets();
    LoadUserPresetsFile(PresetsFileName(), EQPresetsList);
    EqualizerPresetsForm->FillPresetsListBox();
    // Started only now because a tick of Timer1 draws with the skin's image lists and asks the
    // audio interface for position and CPU use.
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
    EqualizerFormSkinned->Timer1->SetEnabled(true);
    // Start-up calls the dialog's own button handlers, so a saved effect or DSP plug-in is started
    // the same way as by a click.
    if (VisualEffectsMode == 3)
        PreferencesDialogForm->Button1Click(this);
    if (DSPPluginEnabled)
        PreferencesDialogForm->Button4Click(this);
    // Comes after the windows have their restored places, since docking depends on where they
    // stand.
    CheckIfSkinnedFormsAreSnapped();
}

// Fills SettingsList from the file or from defaults, then parses it into the Saved fields.
// Whichever way the reading goes, the parsing step runs, so the rest of start-up finds usable
// values.
void TDeckForm::LoadSettingsFile()
{
    const std::string path = SettingsFileName();
    const TextReadResult read = ReadOwnTextLines(path, SettingsList);
    if (read != TextReadResult::Ok) {
        // The defaults are turned into settings lines so that the parsing below has something to
        // read, even when no file may be written.
        ResetSomeGeneralPurposeVariables();
        SetSavedSettingsINIStrings();
        // A file that exists but cannot be read is left alone; only a missing one is created.
        if (read == TextReadResult::Missing)
            WriteSettingsFile();
        else
            SettingsFileKept = UnreadableFileKeptError(path);
    }
    // Parsing signals damaged content by an exception; the defaults then replace the lines and are
    // parsed in a second attempt.
    try {
        GetSavedSettingsINIStrings();
    } catch (const std::exception&) {
        ShowMessage("Invalid " + path);
        ShowMessage("Press any key to Recreate :\r" + path);
        ResetSomeGeneralPurposeVariables();
        SetSavedSettingsINIStrings();
        // The damaged file is overwritten only once a copy of it exists. Otherwise
        // SettingsFileKept holds the reason, and it also blocks the write in FormDestroy.
        if (BackUpDamagedFile(path, SettingsFileKept))
            WriteSettingsFile();
        GetSavedSettingsINIStrings();
    }
}

// Writes SettingsList unless the file has to be kept, and reports a failure in a message instead
// of throwing.
void TDeckForm::WriteSettingsFile()
{
    // Silent on purpose of the start-up message: InitializePlayer has already reported a folder
    // that could not be created.
    if (ProgramFolderMissing())
        return;
    // Starting from the kept reason makes one message serve both cases: a non-empty reason skips
    // the write and is shown, otherwise WriteTextLines supplies the text.
    std::string error = SettingsFileKept;
    if (error.empty() && WriteTextLines(SettingsFileName(), SettingsList, &error))
        return;
    MessageDlg(ApplicationTitle(), "Cannot write the settings file " + error, TMessageKind::mkError);
}

// Puts the displays into their state before any song is loaded. It needs the skin's font list and
// the playlist form to be ready.
void TDeckForm::InitializeDeckDisplays()
{
    EqualizerFormSkinned->ResetEQBands();
    PlayListEditorForm->PLResizing = false;
    PlayListEditorForm->LoadPlaylistFile(PlaylistFileName());
    TotalPlayListFiles = PlayListEditorForm->VisualPlayListListBox->Count();
    PlayListEditorForm->DrawFileCount();
    PlayListEditorForm->PlayListDisplayOptions = {doFullSongFileName};
    SnapDistance = 10;
    SongPositionPercent = 0;
    // A list without pictures may have width 0, so the divisions below are guarded. Whole
    // characters only: a window 154 wide with glyphs 5 wide holds 30.
    const int glyphWidth = FontSmallImageList->Width();
    ArtistMarquee = {"Welcome to Quorvel Audio Player v1.3", "", 0, 1};
    ArtistWindowChars.Chars = glyphWidth > 0 ? SongArtistWindow->Width() / glyphWidth : 0;
    TitleMarquee = {"Quorvel Audio Player by the Quorvel developers, 2026", "", 0, 1};
    TitleWindowChars.Chars = glyphWidth > 0 ? SongTitleWindow->Width() / glyphWidth : 0;
    TextScrollingEnabled = true;
    TimeDisplayMode = 0;
    DeckPaused = false;
    // The phase is flipped before it is tested, so from 0 the first paused drawing shows the
    // blanked time.
    TimeBlinkPhase = 0;
    SongLoaded = false;
}

void TDeckForm::HideAllDebuggingControls()
{
    HideAllDeckDebuggingControls();
    EqualizerFormSkinned->HideAllEqualizerFormSkinnedDebuggingControls();
    PlayListEditorForm->HideAllPlayListEditorDebuggingControls();
    SoniqueVisPluginRenderingForm->HideAllVisExDebuggingControls();
}

// The load procedure is called only when the interface could be selected; otherwise start-up goes
// on after the message.
void TDeckForm::LoadAudioAPI()
{
    if (SelectAudioAPI(1))
        CurrentAudioAPI.LoadProcedure();
    else
        MessageDlg("Audio API Message", "Error Loading Audio API");
}

void TDeckForm::SetAlwaysOnTop(bool OnTop)
{
    for (TForm* form : std::initializer_list<TForm*>{this, EqualizerFormSkinned, PlayListEditorForm, EqualizerPresetsForm,
                                                     PreferencesDialogForm})
        form->SetStayOnTop(OnTop);
}

// Copies live values into the Saved fields only; nothing reaches the disk until the INI strings
// are set and WriteSettingsFile runs.
void TDeckForm::SaveControlsPositions()
{
    SavedDeckLeft = Left();
    SavedDeckTop = Top();
    SavedSkinsFolder = SkinsFolder;
    SavedSkinName = SkinName;
    SavedSongsFolder = SongsFolder;
    // The stored form has 16 bits, so slider positions must stay within -32768 to 32767.
    SavedBalancePosition = static_cast<std::int16_t>(BalanceSliderRecord.Position);
    SavedPitchPosition = static_cast<std::int16_t>(PitchSliderRecord.Position);
    SavedVolumePosition = static_cast<std::int16_t>(VolumeSliderRecord.Position);
    SavedTimeDisplayMode = TimeDisplayMode;
    SavedArtistScrollMode = ArtistWindowChars.ScrollMode;
    SavedTitleScrollMode = TitleWindowChars.ScrollMode;
}

// The counterpart of SaveControlsPositions. Apart from moving the window it changes values only;
// InitializePlayer calls SetControlsToNewPositions afterwards. A field added to one method belongs
// in the other.
void TDeckForm::LoadControlsPositions()
{
    move(SavedDeckLeft, SavedDeckTop);
    SkinsFolder = SavedSkinsFolder;
    SkinName = SavedSkinName;
    SongsFolder = SavedSongsFolder;
    BalanceSliderRecord.Position = SavedBalancePosition;
    PitchSliderRecord.Position = SavedPitchPosition;
    VolumeSliderRecord.Position = SavedVolumePosition;
    TimeDisplayMode = SavedTimeDisplayMode;
    ArtistWindowChars.ScrollMode = SavedArtistScrollMode;
    TitleWindowChars.ScrollMode = SavedTitleScrollMode;
}

// Collects every form's state into the settings block, without writing a file. The deck is that
// block by inheritance, which is why it passes itself to the plug-in parts.
void TDeckForm::SaveFromAllFormsControlsPositions()
{
    SaveControlsPositions();
    EqualizerFormSkinned->EQSaveControlsPositions();
    PlayListEditorForm->PLSaveControlsPositions();
    SoniqueVisPluginRenderingForm->VisExSaveControlsPositions(*this);
    SaveDSPSettings(*this);
}

void TDeckForm::LoadFromAllFormsControlsPositions()
{
    LoadControlsPositions();
    EqualizerFormSkinned->EQLoadControlsPositions();
    PlayListEditorForm->PLLoadControlsPositions();
    SoniqueVisPluginRenderingForm->VisExLoadControlsPositions(*this);
    LoadDSPSettings(*this);
}

// Copy, format, write: each step uses the result of the one before. The audio interface is freed
// last, after the state has been saved.
void TDeckForm::FormDestroy(QObject*)
{
    SaveUserPresetsFile(PresetsFileName(), EQPresetsList);
    SaveControlsPositions();
    SetSavedSettingsINIStrings();
    WriteSettingsFile();
    AudioFreeAPI();
}

// Each light has a dark picture at 0, 4 or 8 and its lit one two further on. A music module gives
// 0, 6 and 8, so only the middle light is lit; sftNone leaves all three dark.
void TDeckForm::DisplayFileType()
{
    MP3ButtonState = 0;
    MODButtonState = 4;
    CDButtonState = 8;
    switch (SongFileType) {
    case sftStream:
    case sftWMAStream: MP3ButtonState = 2; break;
    case sftMusicModule: MODButtonState = 6; break;
    case sftCDTrack: CDButtonState = 10; break;
    case sftNone: break;
    }
    ImageListToImage(*MP3Button, *MP3MODCDImageList, MP3ButtonState);
    ImageListToImage(*MODButton, *MP3MODCDImageList, MODButtonState);
    ImageListToImage(*CDButton, *MP3MODCDImageList, CDButtonState);
}

// "Stopped" and "Playing" both have seven letters, matching the 7 passed here.
void TDeckForm::DrawPlayerStatus() { DrawBitmapText(PlayerStatusText, 7, 0, 0, *FontSmallImageList, *PlayerStatusWindow); }

// Changes the display and the pause flag only. The engine and SongFileType are left alone, so
// callers that must really stop use StopButtonClick.
void TDeckForm::ShowStoppedState()
{
    ImageListToImage(*PlayPauseStateImage, *PlayPauseStateImageList, 2);
    PlayerStatusText = "Stopped";
    DrawPlayerStatus();
    TransmissionImage->SetVisible(false);
    DeckPaused = false;
}

void TDeckForm::ShowFailedSong()
{
    ShowStoppedState();
    // The texts are emptied as well as the windows, so a later DrawRateTexts does not bring back
    // the previous song's rates.
    KbpsText.clear();
    KhzText.clear();
    KbpsTextWindow->Clear();
    KhzTextWindow->Clear();
    ShowChannelLights(0);
}

void TDeckForm::StopButtonClick(QObject*)
{
    ShowStoppedState();
    // Restarts the idle light show at its dark first frame.
    FileTypeEffectFrame = 0;
    AudioStop();
    SongFileType = sftNone;
}

// Three outcomes: no file type means a full stop, a type with a stopped engine changes only the
// display, and any other engine state is shown as playing.
void TDeckForm::CheckIfPlayingWasStartedCorrectly()
{
    if (SongFileType == sftNone) {
        StopButtonClick(this);
    } else if (PlayerState == psStopped) {
        ShowStoppedState();
    } else {
        ImageListToImage(*PlayPauseStateImage, *PlayPauseStateImageList, 0);
        PlayerStatusText = "Playing";
        DrawPlayerStatus();
        TransmissionImage->SetVisible(true);
        DeckPaused = false;
    }
}

void TDeckForm::FormActivate(QObject*) { ImageListToImage(*TitleBarImage, *TitleBarImageList, 0); }

void TDeckForm::FormDeactivate(QObject*) { ImageListToImage(*TitleBarImage, *TitleBarImageList, 1); }

// Takes the flag off the windows and then applies the user's setting again, so the final state
// equals AlwaysOnTop.
void TDeckForm::AppDeactivate()
{
    SetAlwaysOnTop(false);
    SetAlwaysOnTop(AlwaysOnTop);
}

void TDeckForm::CloseWindowButtonClick(QObject*)
{
    // Set before close, so handlers that run while the windows go down already see it.
    ApplicationClosing = true;
    close();
}

void TDeckForm::MinimizeWindowButtonClick(QObject*)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && dynamic_cast<TForm*>(window))
            window->showMinimized();
}

void TDeckForm::closeEvent(QCloseEvent* event)
{
    // Every way the deck closes ends the player.
    ApplicationClosing = true;
    // Nothing is saved here; that is the work of FormDestroy.
    event->accept();
    QApplication::quit();
}
