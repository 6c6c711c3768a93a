#pragma once
// The deck: the player's main window. It holds the settings block, comes up with the start-up
// sequence and takes the other windows down with it.
#include "audio/KestrovanAudioApi.h"
#include "shell/DeckSettings.h"
#include "shell/GeneralFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

class TDeckForm : public TSkinnedForm, public TDeckSettingsBlock {
public:
    TDeckForm();

    // Components, sized, placed and dressed by the skin loaders.
    TImage *MainImage, *TitleBarImage, *MainMenuButton, *MinimizeWindowButton, *ToggleWindowButton, *CloseWindowButton;
    TImage *BackwardButton, *PlayButton, *PauseButton, *StopButton, *ForwardButton, *EjectButton;
    TImage *RepeatButton, *ShuffleButton, *EqualizerButton, *PlaylistButton;
    TImage *PosbarImage, *PosBarButton, *BalanceImage, *BalanceButton, *PitchImage, *PitchButton, *VolumeImage,
        *VolumeButton;
    TImage *MonoButton, *StereoButton, *MP3Button, *MODButton, *CDButton, *PlayPauseStateImage, *TransmissionImage;
    TPaintBox *SongArtistWindow, *SongTitleWindow, *PlayerStatusWindow, *SongCurrectPlayingTimeWindow,
        *SongTotalTimeWindow, *KbpsTextWindow, *KhzTextWindow, *SongFileNameTextWindow, *VisualizationDrawingCanvas;
    TImageList *TitleBarImageList, *TitleBarButtonsImageList, *PlayerMainButtonsImageList, *RepeatButtonImageList,
        *ShuffleButtonImageList, *EQPLButtonImageList, *PosBarImageList, *PosBarButtonImageList, *BalanceImageList,
        *BalanceButtonImageList, *PitchImageList, *PitchButtonImageList, *VolumeImageList, *VolumeButtonImageList,
        *MonoStereoButtonImageList, *MP3MODCDImageList, *PlayPauseStateImageList, *TransmissionImageList,
        *FontSmallImageList, *NumbersImageList;
    TTimer *Timer1, *Timer2;

    // Scratch lists of the skin loaders and the user presets file.
    std::vector<std::string> VisColorList, PlaylistTextList, EQPresetsList;

    // Deck state.
    std::string SongsFolder;
    ScrollingTextRecord ArtistMarquee, TitleMarquee;
    TextWindowRecord ArtistWindowChars, TitleWindowChars;
    std::string PlayerStatusText;
    std::string KbpsText, KhzText;
    bool TextScrollingEnabled = true;
    bool DeckPaused = false;
    std::uint8_t TimeDisplayMode = 0;
    int TimeBlinkPhase = 0;
    int FileTypeEffectFrame = 0;

    void InitializePlayer();
    void InitializeDeckDisplays();
    void LoadAudioAPI();
    void HideAllDebuggingControls();
    void HideAllDeckDebuggingControls() {}
    void SetAlwaysOnTop(bool OnTop);

    // Skin application: the skin folder's defaults, the skin change and the redraw of every
    // skinned control from the state.
    void InitializeVariablesForAllSkins();
    void SelectSkin();
    void HideAllWindows();
    void ResetSkinnedColors();
    void ShowAllWindows();
    void ClearTextWindows();
    void SetControlsToNewPositions();
    void UpdateEQSliders();

    // Buttons. The plain buttons show their pressed and normal frames; the four toggles step
    // through their four frames.
    void ButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToggleButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToggleButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToggleButtonMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void BackwardButtonClick(QObject* Sender);
    void PlayButtonClick(QObject* Sender);
    // Opens the playlist's add-files dialog; ejects nothing.
    void EjectButtonClick(QObject* Sender);
    void PauseButtonClick(QObject* Sender);
    void ForwardButtonClick(QObject* Sender);
    void RepeatButtonClick(QObject* Sender);
    void ShuffleButtonClick(QObject* Sender);
    void EqualizerButtonClick(QObject* Sender);
    void PlaylistButtonClick(QObject* Sender);
    void MainMenuButtonClick(QObject* Sender);
    void SongCurrectPlayingTimeWindowClick(QObject* Sender);
    void SongArtistWindowClick(QObject* Sender);
    void SongTitleWindowClick(QObject* Sender);
    // The four sliders: the knob is dragged along its track, its value shown in the artist
    // window while it is held (the position bar instead seeks on release).
    void SliderButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SliderButtonMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void SliderButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SliderButtonClick(QObject* Sender);
    void SliderButtonDblClick(QObject* Sender);
    // The title-bar drag moves the deck and the windows docked to it.
    void TitleBarImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TitleBarImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void TitleBarImageMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Files dropped onto the playlist: appended as playlist lines, the count redrawn.
    void DragFunc(const std::vector<std::string>& Files);

    // Timers and displays.
    void Timer1Timer(QObject* Sender);
    void Timer2Timer(QObject* Sender);
    void DrawSongTimeText(std::uint8_t Mode);
    void UpdateTextWindows();
    // KbpsText and KhzText in the skin's fonts (and, with own-format skins, the status).
    void DrawRateTexts();
    void DisplayFileTypeEffect();
    int TotalHours = 0, TotalMinutes = 0, TotalSeconds = 0;
    std::string CurrentTimeText, TotalTimeText;
    // The engine's CPU figure as the first timer last showed it, for the preferences dialog.
    std::string CPUUsageDisplayText = "0.00000";

    // The file-type indicators from SongFileType.
    void DisplayFileType();
    // The stopped state: display, engine stopped, nothing loaded.
    void StopButtonClick(QObject* Sender);
    // After a play request: the display follows what the engine did.
    void CheckIfPlayingWasStartedCorrectly();

    void SaveControlsPositions();
    void LoadControlsPositions();
    void SaveFromAllFormsControlsPositions();
    void LoadFromAllFormsControlsPositions();

    // The settings, playlist and user presets files: the executable's name with another extension.
    static std::string SettingsFileName();
    static std::string PlaylistFileName();
    static std::string PresetsFileName();

    // Handlers.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDeactivate(QObject* Sender);
    void AppDeactivate();
    void CloseWindowButtonClick(QObject* Sender);
    void MinimizeWindowButtonClick(QObject* Sender);

protected:
    void Bind(TFormBinder& binder) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BindDeckHandlers(TFormBinder& binder);
    // A toggle button, its pictures, its state and the state's first frame.
    struct TToggle {
        TImage* Image;
        TImageList* List;
        int* State;
        int Base;
    };
    TToggle ToggleOf(QObject* Sender);
    // A slider: knob, track, their pictures, record, and the engine level it sets.
    struct TDeckSlider {
        TImage* Knob;
        TImage* Track;
        TImageList* TrackImages;
        TImageList* KnobImages;
        SliderRecord* Record;
        int* Level;
        TAudioProcedure* Apply;
        const std::string* Text;
        const char* Prefix;
        bool Centred;
    };
    TDeckSlider SliderOf(QObject* Sender);
    void ShowSliderValue(const TDeckSlider& Slider);
    void LoadSettingsFile();
    void WriteSettingsFile();
    void DrawPlayerStatus();
    void ShowStoppedState();
    // A song that did not load or start: the stopped state, without the song before's rates and
    // channel lights.
    void ShowFailedSong();
    // The mono and stereo lights for a song of CHANNELS channels; neither for 0.
    void ShowChannelLights(int Channels);

    // Why the settings file is kept as it is (it could not be read, or a damaged one could not
    // be copied); empty while it may be replaced.
    std::string SettingsFileKept;
};

extern TDeckForm* DeckForm;
// Set while the player closes: the other windows' hide handlers then skip their docking checks.
extern bool ApplicationClosing;
