/*
 * Describes the deck window's components as data and takes the player's windows through a change
 * of skin. SelectSkin hides the windows, resolves the chosen folder, runs the loader for that kind
 * of skin with its fallbacks, clears the text boxes and shows the windows again.
 * SetControlsToNewPositions brings sliders, buttons, title bars and resizable frames back to the
 * state held in the slider records, the saved settings and the windows' own visibility. It needs
 * the new skin's pictures, image lists and panel sizes in place, because it computes knob places
 * and frame sizes from them.
 */
#include "shell/DeckLayout.h"

#include "audio/KestrovanAudioApi.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "playlist/PlayListEditor.h"
#include "preferences/PreferencesDialog.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "shell/Deck.h"
#include "skins/FrontEndSkin.h"
#include "skins/SkinUnit.h"
#include "skins/SkinnedWindows.h"
#include "skins/WinAmpSkin.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The handlers of a component's events, named after the component and the event.
std::vector<TEventBinding> Handlers(const std::string& name, std::initializer_list<const char*> events)
{
    std::vector<TEventBinding> bindings;
    // Dropping the leading "On" gives the handler's name: "PlayButton" with "OnClick" binds
    // "PlayButtonClick". An event name needs at least two characters, because substr throws when
    // it starts past the end.
    for (const std::string event : events)
        bindings.push_back({event, name + event.substr(2)});
    return bindings;
}

} // namespace

std::vector<TComponentDescription> DeckComponents()
{
    // The lambdas append to this vector, so the order of the calls below is the stacking order;
    // moving a line changes which component lies on top.
    std::vector<TComponentDescription> c;
    auto image = [&c](const char* name, const char* hint, std::initializer_list<const char*> events = {}) {
        c.push_back({.Kind = ckImage, .Name = name, .Hint = hint, .Events = Handlers(name, events)});
    };
    auto paintBox = [&c](const char* name, const char* hint, std::initializer_list<const char*> events = {}) {
        c.push_back({.Kind = ckPaintBox, .Name = name, .Hint = hint, .Events = Handlers(name, events)});
    };
    // These braced lists deduce to std::initializer_list<const char*>; their arrays live as long
    // as the variables, which lets the lambdas take them by value.
    const auto button = {"OnMouseDown", "OnMouseUp", "OnClick"};
    const auto toggle = {"OnMouseDown", "OnMouseUp", "OnMouseMove", "OnClick"};
    const auto knob = {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnClick"};
    // Balance and pitch also take a double click; the volume knob, which has no centre position,
    // uses the plain list.
    const auto centredKnob = {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnClick", "OnDblClick"};
    image("MainImage", "");
    image("TitleBarImage", "Quorvel Audio Player Title Bar", {"OnMouseDown", "OnMouseMove", "OnMouseUp"});
    image("MainMenuButton", "Main Menu", button);
    image("MinimizeWindowButton", "Minimize", button);
    image("ToggleWindowButton", "Toggle Deck Window (Not Yet Supported)");
    image("CloseWindowButton", "Close", button);
    image("BackwardButton", "Play Previous Song", button);
    image("PlayButton", "Play Current Song", button);
    image("PauseButton", "Pause Song", button);
    image("StopButton", "Stop Player", button);
    image("ForwardButton", "Play Next Song", button);
    image("EjectButton", "Open New Song", button);
    image("RepeatButton", "Toggle Repeat Mode", toggle);
    image("ShuffleButton", "Toggle Shuffle Mode", toggle);
    image("EqualizerButton", "Toggle Equalizer", toggle);
    image("PlaylistButton", "Toggle PlayList Editor", toggle);
    image("PosbarImage", "Song Position");
    image("PosBarButton", "Song Position Slider", {"OnMouseDown", "OnMouseMove", "OnMouseUp"});
    image("BalanceImage", "Balance Level");
    image("BalanceButton", "Balance Slider", centredKnob);
    image("PitchImage", "Pitch Level");
    image("PitchButton", "Pitch Slider", centredKnob);
    image("VolumeImage", "Volume Level");
    image("VolumeButton", "Volume Slider", knob);
    for (const char* indicator : {"MonoButton", "StereoButton", "MP3Button", "MODButton", "CDButton",
                                  "PlayPauseStateImage", "TransmissionImage"})
        image(indicator, "");
    paintBox("SongArtistWindow", "Song Artist", {"OnClick"});
    paintBox("SongTitleWindow", "Song Title", {"OnClick"});
    paintBox("PlayerStatusWindow", "Quorvel Audio Player Status");
    paintBox("SongCurrectPlayingTimeWindow", "Playing Time", {"OnClick"});
    paintBox("SongTotalTimeWindow", "Total Time");
    paintBox("KbpsTextWindow", "Song Kbps");
    paintBox("KhzTextWindow", "Output Sampling Rate");
    // Pushed directly because the paintBox lambda has no parameter for a Top.
    c.push_back({.Kind = ckPaintBox, .Name = "SongFileNameTextWindow", .Top = 243, .Hint = "Song Filename"});
    paintBox("VisualizationDrawingCanvas", "");
    for (const char* list : {"PlayerMainButtonsImageList", "TitleBarImageList",
                             "TitleBarButtonsImageList",   "BalanceImageList",
                             "BalanceButtonImageList",     "PitchImageList",
                             "PitchButtonImageList",       "VolumeImageList",
                             "VolumeButtonImageList",      "PosBarImageList",
                             "PosBarButtonImageList",      "EQPLButtonImageList",
                             "RepeatButtonImageList",      "ShuffleButtonImageList",
                             "MonoStereoButtonImageList",  "PlayPauseStateImageList",
                             "TransmissionImageList",      "NumbersImageList",
                             "FontSmallImageList",         "MP3MODCDImageList"})
        c.push_back({.Kind = ckImageList, .Name = list, .Width = 16, .Height = 16});
    // Both timers start disabled, so nothing ticks until they are switched on. Their handlers come
    // out as "Timer1Timer" and "Timer2Timer".
    for (const char* timer : {"Timer1", "Timer2"})
        c.push_back({.Kind = ckTimer,
                     .Name = timer,
                     .Enabled = false,
                     .Interval = 400,
                     .Events = Handlers(timer, {"OnTimer"})});
    return c;
}

int WholeTileSize(int Size, int Ends, int Tile, int Minimum)
{
    // The remainder takes the sign of Size - Ends, so a size smaller than its ends grows to them:
    // 40 with ends of 50 and a tile of 29 gives -10 mod 29 = -10, and the size becomes 50.
    if (Tile > 0)
        Size -= (Size - Ends) % Tile;
    // The minimum is applied last and is not itself cut to tiles, so a frame raised to it may end
    // in a partial tile.
    return std::max(Size, Minimum);
}

bool IsFrontEndSkinFolder(const std::string& Folder)
{
    return ResolveFileIgnoringCase(Folder, "DeckMain.bmp").has_value();
}

bool IsWinAmpSkinFolder(const std::string& Folder)
{
    return ResolveFileIgnoringCase(Folder, "Main.bmp").has_value();
}

namespace {

std::string JoinSkinPath(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

// The skin NAME of FOLDER; in the program's skins folders a skin is found by name, the program
// folder's own first, as the preferences list them.
std::string FindSkin(const std::string& folder, const std::string& name)
{
    // Folders are compared as text, so a program folder spelled in another way counts as an
    // ordinary folder and simply gets the name appended.
    const std::vector<std::string> programSkins = ShippedFolders("skins");
    if (std::find(programSkins.begin(), programSkins.end(), folder) != programSkins.end())
        return ShippedPath("skins/" + name);
    return JoinSkinPath(folder, name);
}

// Both names are looked up in the same window. A frame past the end of the list leaves the image
// empty, as ImageListToImage does.
void ShowFrame(TSkinWindow window, const std::string& image, const std::string& list, int frame)
{
    ImageListToImage(SkinComponent<TImage>(window, image), SkinComponent<TImageList>(window, list), frame);
}

// Moves the image to the bottom-right corner of its panel.
void PlaceInBottomRightCorner(TControl& image, const TControl& panel)
{
    // A panel 300 wide and an image 25 wide give a Left of 275. This holds for the panel's present
    // size, so a later resize needs another call.
    image.SetLeft(panel.Width() - image.Width());
    image.SetTop(panel.Height() - image.Height());
}

void RunPainter(const std::function<void()>& painter)
{
    // Calling an empty std::function throws std::bad_function_call; the test lets a painter stay
    // unset.
    if (painter)
        painter();
}

} // namespace

void TDeckForm::InitializeVariablesForAllSkins()
{
    // The three values must agree: SkinPath is the folder and the name joined, and SelectSkin
    // derives it anew from the other two.
    SkinsFolder = ShippedPath("skins");
    SkinName = "Default";
    SkinPath = JoinSkinPath(SkinsFolder, SkinName);
}

void TDeckForm::HideAllWindows()
{
    for (TForm* window :
         std::initializer_list<TForm*>{this, EqualizerFormSkinned, PlayListEditorForm, SoniqueVisPluginRenderingForm})
        window->hide();
}

// Runs before the loader, so a panel to which the new skin gives no colour shows black and not the
// colour of the previous skin.
void TDeckForm::ResetSkinnedColors()
{
    for (const char* panel :
         {"Panel1", "PLBottomPanel", "PLLeftPanel", "PLRightPanel", "Panel2", "PLTopPanel", "PLMenu1Panel", "Panel3",
          "PLMenu2Panel", "Panel4", "PLMenu3Panel", "Panel5", "PLMenu4Panel", "Panel6", "PLMenu5Panel", "Panel7"})
        SkinComponent<TPanel>(swPlaylist, panel).SetColor(clBlack);
    for (const char* panel : {"Panel1", "VisExRightPanel", "VisExLeftPanel", "VisExBottomPanel", "VisExTopPanel"})
        SkinComponent<TPanel>(swVisEx, panel).SetColor(clBlack);
}

// The visualization window is hidden by HideAllWindows but is not in this list; in mode 3 the
// preferences dialog's Button1Click is run in its place.
void TDeckForm::ShowAllWindows()
{
    for (TForm* window : std::initializer_list<TForm*>{this, EqualizerFormSkinned, PlayListEditorForm})
        window->show();
    if (VisualEffectsMode == 3)
        PreferencesDialogForm->Button1Click(this);
}

// A skin that fails to load is replaced by the default own-format skin, and when that is the
// program folder's own and fails too, by the shipped one; the failure is reported once and the
// windows always come back.
void TDeckForm::SelectSkin()
{
    // The windows stay hidden during the load, so a half-dressed window is not seen;
    // ShowAllWindows at the end is the counterpart.
    HideAllWindows();
    ResetSkinnedColors();
    SkinPath = FindSkin(SkinsFolder, SkinName);
    // A folder of neither kind loads the default skin with the own-format loader, whatever the
    // default folder holds.
    const bool frontEnd = IsFrontEndSkinFolder(SkinPath);
    // The own format is tested first, so a folder that holds the marker files of both kinds is
    // loaded as an own-format skin.
    bool winamp = !frontEnd && IsWinAmpSkinFolder(SkinPath);
    if (!frontEnd && !winamp)
        SkinPath = DefaultSkinFolder;
    // The order here is the order of the fallbacks. The shipped folder joins only when it exists.
    std::vector<std::string> standIns{DefaultSkinFolder};
    if (const std::string shipped = InstalledPath("skins/Default"); DirectoryExists(shipped))
        standIns.push_back(shipped);
    std::vector<std::string> tried;
    std::string error;
    for (;;) {
        try {
            if (winamp)
                WinAmpSkinForm->LoadSkin(SkinPath);
            else
                FrontEndSkinForm->LoadSkin(SkinPath);
            break;
        } catch (const std::exception& e) {
            // The messages of successive failures are collected, separated by carriage returns,
            // for the one dialog after the loop.
            error += (error.empty() ? "" : "\r") + std::string(e.what());
        }
        tried.push_back(SkinPath);
        const auto next = std::find_if(standIns.begin(), standIns.end(), [&](const std::string& folder) {
            return std::find(tried.begin(), tried.end(), folder) == tried.end();
        });
        if (next == standIns.end())
            break;
        SkinPath = *next;
        winamp = false;
    }
    if (!tried.empty())
        MessageDlg(ApplicationTitle(), "Cannot load the skin " + tried.front() + ":\r" + error, TMessageKind::mkError);
    ClearTextWindows();
    // Folder and name are taken back from the path in use, because a fallback may have replaced
    // the one the user chose.
    SplitSkinPath(SkinPath, SkinsFolder, SkinName);
    // The settings name the skin that was loaded, also when the caller restores the saved state.
    SavedSkinsFolder = SkinsFolder;
    SavedSkinName = SkinName;
    ShowAllWindows();
}

// The paint boxes keep what they show, so texts drawn with the previous skin's fonts would stay
// where the new skin's glyphs leave gaps or its windows are larger.
void TDeckForm::ClearTextWindows()
{
    for (TForm* window :
         std::initializer_list<TForm*>{this, EqualizerFormSkinned, PlayListEditorForm, SoniqueVisPluginRenderingForm})
        for (TPaintBox* box : window->findChildren<TPaintBox*>())
            box->Clear();
    // The clearing above also wiped the file count and the rates, so they are drawn again here;
    // without a Kbps text there are no rates to restore.
    PlayListEditorForm->DrawFileCount();
    if (!KbpsText.empty())
        DrawRateTexts();
}

void TDeckForm::SetControlsToNewPositions()
{
    // In the title bar lists used here, the even frame is the active look and the odd one after it
    // the inactive look.
    ImageListToImage(*TitleBarImage, *TitleBarImageList, Active() ? 0 : 1);
    // The skin showed the playing picture; the picture follows the state the deck shows.
    ImageListToImage(*PlayPauseStateImage, *PlayPauseStateImageList,
                     PlayerStatusText == "Playing" ? 0 : PlayerStatusText == "Paused" ? 1 : 2);
    // The record's own position is passed back in: the value stays, while the knob's place, the
    // frame and the hint are worked out again for the new skin's track, which may have another
    // length.
    SetCentredSlider(*BalanceButton, *BalanceImage, *BalanceImageList, BalanceSliderRecord,
                     BalanceSliderRecord.Position);
    BalanceLevel = BalanceSliderRecord.Position;
    AudioSetBalance();
    // The slider call has just set the bare number as the hint, so the text must be assigned after
    // it.
    BalanceButton->SetHint(BalanceText);
    SetCentredSlider(*PitchButton, *PitchImage, *PitchImageList, PitchSliderRecord, PitchSliderRecord.Position);
    PitchLevel = PitchSliderRecord.Position;
    AudioSetPitch();
    PitchButton->SetHint(PitchText);
    // Skins of kind 1 have a horizontal volume slider, the others a vertical one; both paths end
    // with the same value in the record.
    if (SkinKind == 1)
        SetHorizontalSlider(*VolumeButton, *VolumeImage, *VolumeImageList, VolumeSliderRecord,
                            VolumeSliderRecord.Position);
    else
        SetVerticalSlider(*VolumeButton, *VolumeImage, *VolumeImageList, VolumeSliderRecord,
                          VolumeSliderRecord.Position);
    VolumeLevel = VolumeSliderRecord.Position;
    AudioSetVolume();
    VolumeButton->SetHint(VolumeText);
    // The slider's change event applies the length when it differs from the slider's value.
    PreferencesDialogForm->TrackBar1->SetPosition(SavedBufferLengthMs);

    // For the toggle buttons, state 2 is the frame for on and 0 the frame for off. The state is
    // stored as well as shown, so both must change together.
    RepeatEnabled = SavedRepeatEnabled;
    RepeatButtonState = RepeatEnabled ? 2 : 0;
    ImageListToImage(*RepeatButton, *RepeatButtonImageList, RepeatButtonState);
    ShuffleEnabled = SavedShuffleEnabled;
    ShuffleButtonState = ShuffleEnabled ? 2 : 0;
    ImageListToImage(*ShuffleButton, *ShuffleButtonImageList, ShuffleButtonState);
    EqualizerButtonState = EqualizerFormSkinned->Visible() ? 2 : 0;
    ImageListToImage(*EqualizerButton, *EQPLButtonImageList, EqualizerButtonState);
    ShowFrame(swEqualizer, "EQTitleBarImage", "EQTitleBarImageList", EqualizerFormSkinned->Active() ? 0 : 1);
    UpdateEQSliders();
    EQEnabled = SavedEQEnabled;
    EQOnButtonState = EQEnabled ? 2 : 0;
    ShowFrame(swEqualizer, "EQOnButton", "EQOnButtonImageList", EQOnButtonState);
    AutoVolumeEnabled = SavedAutoVolumeEnabled;
    EQAutoButtonState = AutoVolumeEnabled ? 2 : 0;
    ShowFrame(swEqualizer, "EQAutoButton", "EQAutoButtonImageList", EQAutoButtonState);
    // The playlist button shares its image list with the equalizer button, which uses frames 0 and
    // 2; its own pair is 4 and 6.
    PlaylistButtonState = PlayListEditorForm->Visible() ? 6 : 4;
    ImageListToImage(*PlaylistButton, *EQPLButtonImageList, PlaylistButtonState);

    const bool playlistActive = PlayListEditorForm->Active();
    // One list holds three pairs of frames: 0 and 1 for the left piece, 2 and 3 for the horizontal
    // one, 4 and 5 for the right.
    ShowFrame(swPlaylist, "PLTitleBarLeftImage", "PLTitleBarRestImageList", playlistActive ? 0 : 1);
    ShowFrame(swPlaylist, "PLTitleBarHorizontalImage", "PLTitleBarRestImageList", playlistActive ? 2 : 3);
    ShowFrame(swPlaylist, "PLTitleBarRightImage", "PLTitleBarRestImageList", playlistActive ? 4 : 5);
    ShowFrame(swPlaylist, "PLTitleBarMainImage", "PLTitleBarMainImageList", playlistActive ? 0 : 1);
    // The skin showed every title bar active; only the active window keeps that.
    SoniqueVisPluginRenderingForm->ShowTitleFrames(SoniqueVisPluginRenderingForm->Active());

    TControl& playlistPanel = SkinComponent<TControl>(swPlaylist, "Panel1");
    // The playlist is only raised to its minimum, not cut to whole tiles as the visualization
    // window is below. Panel and form must get the same size.
    const int plWidth = std::max(playlistPanel.Width(), PLMinWidth);
    const int plHeight = std::max(playlistPanel.Height(), PLMinHeight);
    playlistPanel.SetBounds(playlistPanel.Left(), playlistPanel.Top(), plWidth, plHeight);
    PlayListEditorForm->SetBounds(PlayListEditorForm->Left(), PlayListEditorForm->Top(), plWidth, plHeight);
    PlaceInBottomRightCorner(SkinComponent<TControl>(swPlaylist, "PLBottomRightImage"),
                             SkinComponent<TControl>(swPlaylist, "PLBottomPanel"));
    // The painters run after the new bounds are set, and the multipliers before the view.
    RunPainter(SkinnedWindows.CalculatePLMultipliers);
    RunPainter(SkinnedWindows.ConstructPlayListView);

    TControl& visPanel = SkinComponent<TControl>(swVisEx, "Panel1");
    auto width = [](const char* name) { return SkinComponent<TControl>(swVisEx, name).Width(); };
    auto height = [](const char* name) { return SkinComponent<TControl>(swVisEx, name).Height(); };
    // With corner pieces of 60 and 40 and a filler of 30, a panel 300 wide has 200 to fill; 200
    // mod 30 is 20, so the frame becomes 280, which is exactly six fillers.
    const int visWidth = WholeTileSize(visPanel.Width(), width("VisExBottomLeftImage") + width("VisExBottomRightImage"),
                                       width("VisExBottomExtraImage1"), VisExMinWidth);
    const int visHeight =
        WholeTileSize(visPanel.Height(), height("VisExTitleBarLeftImage") + height("VisExBottomLeftImage"),
                      height("VisExVerticalLeftImage"), VisExMinHeight);
    visPanel.SetBounds(visPanel.Left(), visPanel.Top(), visWidth, visHeight);
    SoniqueVisPluginRenderingForm->SetBounds(SoniqueVisPluginRenderingForm->Left(),
                                             SoniqueVisPluginRenderingForm->Top(), visWidth, visHeight);
    PlaceInBottomRightCorner(SkinComponent<TControl>(swVisEx, "VisExBottomRightImage"),
                             SkinComponent<TControl>(swVisEx, "VisExBottomPanel"));
    RunPainter(SkinnedWindows.CalculateVisExMultipliers);
    RunPainter(SkinnedWindows.ConstructVisExView);

    DisplayFileType();
}

void TDeckForm::UpdateEQSliders()
{
    const TImageList& tracks = SkinComponent<TImageList>(swEqualizer, "EQBandsImageList");
    const TImageList& knobs = SkinComponent<TImageList>(swEqualizer, "EQBandButtonImageList");
    auto update = [&](const std::string& knobName, const std::string& trackName, SliderRecord& record) {
        TImage& knob = SkinComponent<TImage>(swEqualizer, knobName);
        // The position is passed by value, so the record can be rewritten during the call. The
        // knob must be placed before UpdateEqualizerControl is given it.
        SetVerticalSlider(knob, SkinComponent<TImage>(swEqualizer, trackName), tracks, record, record.Position);
        EqualizerFormSkinned->UpdateEqualizerControl(knob, knobs);
    };
    update("EQPreAmpButton", "EQPreAmpImage", PreAmpSliderRecord);
    // Component names count from 1 and the records from 0: "EQBandButton10" belongs to
    // EQBandSliderRecords[9].
    for (int n = 1; n <= 10; ++n)
        update("EQBandButton" + std::to_string(n), "EQBandImage" + std::to_string(n), EQBandSliderRecords[n - 1]);
}
