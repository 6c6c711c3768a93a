#pragma once
// The deck: the player's main window. It holds the settings block, comes up with the start-up
// sequence and takes the other windows down with it.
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
    void LoadSettingsFile();
    void WriteSettingsFile();
    void DrawPlayerStatus();
    void ShowStoppedState();

    // False when the settings file exists but could not be read: it is then never replaced.
    bool SettingsFileWritable = true;
};

extern TDeckForm* DeckForm;
// Set while the player closes: the other windows' hide handlers then skip their docking checks.
extern bool ApplicationClosing;
