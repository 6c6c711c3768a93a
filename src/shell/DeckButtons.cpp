/*
 * Turns mouse events on the deck's images into new frames, playback calls, saved settings and
 * window moves. BindDeckHandlers registers the handlers under names made of a component and an
 * event, and a shared handler then finds its data from the sender through PlainButtonOf, ToggleOf
 * or SliderOf. For the buttons, press and release change the picture while the Click handler
 * carries out the action. A slider works through press, move and release, with the press point
 * kept in its record and PositionSliderDragging holding off Timer1Timer while the song position is
 * dragged.
 */
#include "shell/DeckButtons.h"

#include "audio/KestrovanAudioApi.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/Clock.h"
#include "platform/Conversions.h"
#include "playlist/PlayListEditor.h"
#include "playlist/PlayListAdd.h"
#include "playlist/PlayListCD.h"
#include "playlist/PlaylistLine.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "preferences/PreferencesDialog.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"

#include <algorithm>

// Steps only from a resting frame, Base or Base + 2, so a repeated press or a move inside the
// button cannot go past the pressed frame. With Base 4, state 4 becomes 5 and 6 becomes 7, while 5
// and 7 stay.
int ToggleStateAfterMouseDown(int State, int Base)
{
    return State == Base || State == Base + 2 ? State + 1 : State;
}

// Completes the toggle. With Base 4 the first click runs 4, 5, 6 and the second 6, 7, 4. A resting
// state passes through unchanged, so a release after the pointer was dragged off the button
// toggles nothing.
int ToggleStateAfterMouseUp(int State, int Base)
{
    if (State == Base + 1)
        return Base + 2;
    if (State == Base + 3)
        return Base;
    return State;
}

int ToggleStateAfterMouseMove(int State, int Base, bool Inside)
{
    // Coming back inside presses the button again by the mouse-down rule, while leaving undoes the
    // press without toggling: with Base 0, state 3 becomes 2 outside and 3 again inside.
    if (Inside)
        return ToggleStateAfterMouseDown(State, Base);
    return State == Base + 1 || State == Base + 3 ? State - 1 : State;
}

std::vector<std::string> DroppedFilesToPlaylistLines(const std::vector<std::string>& Files)
{
    return SongNamesToPlaylistLines(Files);
}

// ---- The deck's button handlers

namespace {

// The plain buttons: their image list and normal frame (the pressed frame follows it).
struct TPlainButton {
    // Pointers to members let the table be constant and exist without a deck; they are resolved
    // against a form when used.
    TImage* TDeckForm::*Image;
    TImageList* TDeckForm::*List;
    int Frame;
};

// Frames come in pairs, normal at the even index and pressed right after it, so rows that share a
// list step by two. ButtonMouseDown and ButtonMouseUp do nothing for an image that has no row
// here.
const TPlainButton PlainButtons[] = {
    {&TDeckForm::BackwardButton, &TDeckForm::PlayerMainButtonsImageList, 0},
    {&TDeckForm::PlayButton, &TDeckForm::PlayerMainButtonsImageList, 2},
    {&TDeckForm::PauseButton, &TDeckForm::PlayerMainButtonsImageList, 4},
    {&TDeckForm::StopButton, &TDeckForm::PlayerMainButtonsImageList, 6},
    {&TDeckForm::ForwardButton, &TDeckForm::PlayerMainButtonsImageList, 8},
    {&TDeckForm::EjectButton, &TDeckForm::PlayerMainButtonsImageList, 10},
    {&TDeckForm::MainMenuButton, &TDeckForm::TitleBarButtonsImageList, 0},
    {&TDeckForm::MinimizeWindowButton, &TDeckForm::TitleBarButtonsImageList, 2},
    {&TDeckForm::CloseWindowButton, &TDeckForm::TitleBarButtonsImageList, 4},
};

// Returns null when the sender is none of the table's images, which callers must test. The result
// points into the static table, so it needs no release.
const TPlainButton* PlainButtonOf(const TDeckForm& deck, QObject* sender)
{
    for (const TPlainButton& b : PlainButtons)
        if (deck.*b.Image == sender)
            return &b;
    return nullptr;
}

// Here state refers to the deck's own field. It is stored before the drawing, so that the field
// and the frame shown agree.
void StepToggle(TImage& image, const TImageList& list, int& state, int newState)
{
    state = newState;
    ImageListToImage(image, list, state);
}

} // namespace

// The names must equal, letter for letter, those that DeckComponents builds from component and
// event, including the spelling SongCurrectPlayingTimeWindow. A component that gains an event
// there needs its handler registered here.
void TDeckForm::BindDeckHandlers(TFormBinder& b)
{
    for (const char* name : {"BackwardButton", "PlayButton", "PauseButton", "StopButton", "ForwardButton",
                             "EjectButton", "MainMenuButton", "MinimizeWindowButton", "CloseWindowButton"}) {
        b.Handler(std::string(name) + "MouseDown", &TDeckForm::ButtonMouseDown);
        b.Handler(std::string(name) + "MouseUp", &TDeckForm::ButtonMouseUp);
    }
    for (const char* name : {"RepeatButton", "ShuffleButton", "EqualizerButton", "PlaylistButton"}) {
        b.Handler(std::string(name) + "MouseDown", &TDeckForm::ToggleButtonMouseDown);
        b.Handler(std::string(name) + "MouseUp", &TDeckForm::ToggleButtonMouseUp);
        b.Handler(std::string(name) + "MouseMove", &TDeckForm::ToggleButtonMouseMove);
    }
    b.Handler("BackwardButtonClick", &TDeckForm::BackwardButtonClick);
    b.Handler("PlayButtonClick", &TDeckForm::PlayButtonClick);
    b.Handler("EjectButtonClick", &TDeckForm::EjectButtonClick);
    b.Handler("PauseButtonClick", &TDeckForm::PauseButtonClick);
    b.Handler("StopButtonClick", &TDeckForm::StopButtonClick);
    b.Handler("ForwardButtonClick", &TDeckForm::ForwardButtonClick);
    b.Handler("RepeatButtonClick", &TDeckForm::RepeatButtonClick);
    b.Handler("ShuffleButtonClick", &TDeckForm::ShuffleButtonClick);
    b.Handler("EqualizerButtonClick", &TDeckForm::EqualizerButtonClick);
    b.Handler("PlaylistButtonClick", &TDeckForm::PlaylistButtonClick);
    b.Handler("MainMenuButtonClick", &TDeckForm::MainMenuButtonClick);
    b.Handler("SongCurrectPlayingTimeWindowClick", &TDeckForm::SongCurrectPlayingTimeWindowClick);
    b.Handler("SongArtistWindowClick", &TDeckForm::SongArtistWindowClick);
    b.Handler("SongTitleWindowClick", &TDeckForm::SongTitleWindowClick);
    for (const char* name : {"PosBarButton", "VolumeButton", "BalanceButton", "PitchButton"}) {
        b.Handler(std::string(name) + "MouseDown", &TDeckForm::SliderButtonMouseDown);
        b.Handler(std::string(name) + "MouseMove", &TDeckForm::SliderButtonMouseMove);
        b.Handler(std::string(name) + "MouseUp", &TDeckForm::SliderButtonMouseUp);
    }
    for (const char* name : {"VolumeButton", "BalanceButton", "PitchButton"})
        b.Handler(std::string(name) + "Click", &TDeckForm::SliderButtonClick);
    // Only the centred sliders take a double click. SliderButtonDblClick uses Level and Apply
    // without a test, and both are null for the position slider.
    for (const char* name : {"BalanceButton", "PitchButton"})
        b.Handler(std::string(name) + "DblClick", &TDeckForm::SliderButtonDblClick);
    b.Handler("TitleBarImageMouseDown", &TDeckForm::TitleBarImageMouseDown);
    b.Handler("TitleBarImageMouseMove", &TDeckForm::TitleBarImageMouseMove);
    b.Handler("TitleBarImageMouseUp", &TDeckForm::TitleBarImageMouseUp);
    b.Handler("Timer1Timer", &TDeckForm::Timer1Timer);
    b.Handler("Timer2Timer", &TDeckForm::Timer2Timer);
}

void TDeckForm::ButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int, int)
{
    // A press counts when the left button caused it or is already held.
    if (!Shift.Contains(ssLeft) && Button != mbLeft)
        return;
    if (const TPlainButton* b = PlainButtonOf(*this, Sender))
        ImageListToImage(*(this->*b->Image), *(this->*b->List), b->Frame + 1);
}

void TDeckForm::ButtonMouseUp(QObject* Sender, TMouseButton, TShiftState, int, int)
{
    if (const TPlainButton* b = PlainButtonOf(*this, Sender))
        ImageListToImage(*(this->*b->Image), *(this->*b->List), b->Frame);
}

// State points at the deck's own field, so the toggle handlers change it in place. A sender that
// is none of the first three is taken for the playlist button, so other components must not be
// bound to those handlers.
TDeckForm::TToggle TDeckForm::ToggleOf(QObject* Sender)
{
    if (Sender == RepeatButton)
        return {RepeatButton, RepeatButtonImageList, &RepeatButtonState, 0};
    if (Sender == ShuffleButton)
        return {ShuffleButton, ShuffleButtonImageList, &ShuffleButtonState, 0};
    if (Sender == EqualizerButton)
        return {EqualizerButton, EQPLButtonImageList, &EqualizerButtonState, 0};
    // The equalizer and playlist buttons share one list: frames 0 to 3 belong to the first and 4
    // to 7 to the second.
    return {PlaylistButton, EQPLButtonImageList, &PlaylistButtonState, 4};
}

void TDeckForm::ToggleButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int, int)
{
    if (!Shift.Contains(ssLeft) && Button != mbLeft)
        return;
    const TToggle t = ToggleOf(Sender);
    StepToggle(*t.Image, *t.List, *t.State, ToggleStateAfterMouseDown(*t.State, t.Base));
}

void TDeckForm::ToggleButtonMouseUp(QObject* Sender, TMouseButton, TShiftState, int, int)
{
    const TToggle t = ToggleOf(Sender);
    StepToggle(*t.Image, *t.List, *t.State, ToggleStateAfterMouseUp(*t.State, t.Base));
}

void TDeckForm::ToggleButtonMouseMove(QObject* Sender, TShiftState Shift, int X, int Y)
{
    // Without this test, merely passing over the button would press it.
    if (!Shift.Contains(ssLeft))
        return;
    const TToggle t = ToggleOf(Sender);
    const bool inside = PointInsideControl(X, Y, t.Image->Width(), t.Image->Height());
    StepToggle(*t.Image, *t.List, *t.State, ToggleStateAfterMouseMove(*t.State, t.Base, inside));
}

void TDeckForm::BackwardButtonClick(QObject*)
{
    // Frame 2 is the picture for neither playing nor paused, and stands until the new song is
    // known to play.
    ImageListToImage(*PlayPauseStateImage, *PlayPauseStateImageList, 2);
    // The argument selects the action: in this file 0 goes back, 1 plays, 2 resumes and 3 goes
    // forward.
    PlayListEditorForm->PlayPlayListSong(0);
    CheckIfPlayingWasStartedCorrectly();
}

void TDeckForm::ForwardButtonClick(QObject*)
{
    ImageListToImage(*PlayPauseStateImage, *PlayPauseStateImageList, 2);
    PlayListEditorForm->PlayPlayListSong(3);
    CheckIfPlayingWasStartedCorrectly();
}

namespace {

// Resuming a tracker module restarts its clock, so the paused time does not count.
void ResumeSong()
{
    PlayListEditorForm->PlayPlayListSong(2);
    // Timer1Timer adds the time since PlayStartTick to MusicElapsedMs, so an old tick would count
    // the pause as playing time. The test follows the call because it needs the player's new
    // state.
    if (SongFileType == sftMusicModule && PlayerState == psPlaying)
        PlayStartTick = timeGetTime();
}

} // namespace

void TDeckForm::EjectButtonClick(QObject*)
{
    PlayListEditorForm->AddFilesToPlayList();
    DeckPaused = false;
}

void TDeckForm::PlayButtonClick(QObject*)
{
    // Play doubles as resume, and goes through ResumeSong so that a module's clock is restarted as
    // well.
    if (PlayerState == psPaused)
        ResumeSong();
    else
        PlayListEditorForm->PlayPlayListSong(1);
    CheckIfPlayingWasStartedCorrectly();
}

void TDeckForm::PauseButtonClick(QObject*)
{
    // DeckPaused, not PlayerState, decides between pausing and resuming. It also makes
    // DrawSongTimeText blink the time.
    if (!DeckPaused) {
        AudioPause();
        ImageListToImage(*PlayPauseStateImage, *PlayPauseStateImageList, 1);
        // SetControlsToNewPositions compares the status with this exact word to choose the
        // picture, so changing the text here changes that choice.
        PlayerStatusText = "Paused";
        DrawPlayerStatus();
        TransmissionImage->SetVisible(false);
        DeckPaused = true;
    } else {
        ResumeSong();
        CheckIfPlayingWasStartedCorrectly();
    }
}

void TDeckForm::RepeatButtonClick(QObject*)
{
    // SetControlsToNewPositions reloads RepeatEnabled from the saved copy, so a copy left behind
    // would undo the click there. The button's picture is stepped separately by the toggle mouse
    // handlers.
    RepeatEnabled = !RepeatEnabled;
    SavedRepeatEnabled = RepeatEnabled;
}

void TDeckForm::ShuffleButtonClick(QObject*)
{
    ShuffleEnabled = !ShuffleEnabled;
    SavedShuffleEnabled = ShuffleEnabled;
}

void TDeckForm::EqualizerButtonClick(QObject*)
{
    EqualizerFormSkinned->SetVisible(!EqualizerFormSkinned->Visible());
    // The setting takes what the window reports after the change, not the value that was asked
    // for.
    SavedEQVisible = EqualizerFormSkinned->Visible();
}

void TDeckForm::PlaylistButtonClick(QObject*)
{
    PlayListEditorForm->SetVisible(!PlayListEditorForm->Visible());
    SavedPLVisible = PlayListEditorForm->Visible();
}

void TDeckForm::MainMenuButtonClick(QObject*)
{
    PreferencesDialogForm->show();
}

void TDeckForm::SongCurrectPlayingTimeWindowClick(QObject*)
{
    TimeDisplayMode = TimeDisplayMode + 1 > 1 ? 0 : TimeDisplayMode + 1;
}

namespace {

void NextScrollMode(TextWindowRecord& window, ScrollingTextRecord& marquee)
{
    // Alternates between 0 and 1. The counter restarts so that the new mode does not begin at the
    // step where the old one stopped.
    window.ScrollMode = window.ScrollMode + 1 >= 2 ? 0 : window.ScrollMode + 1;
    marquee.Counter = 0;
}

} // namespace

void TDeckForm::SongArtistWindowClick(QObject*)
{
    NextScrollMode(ArtistWindowChars, ArtistMarquee);
}

void TDeckForm::SongTitleWindowClick(QObject*)
{
    NextScrollMode(TitleWindowChars, TitleMarquee);
}

void TDeckForm::DragFunc(const std::vector<std::string>& Files)
{
    std::vector<std::string> lines = DroppedFilesToPlaylistLines(Files);
    // Runs before the append, so that any change it makes to the lines reaches the playlist.
    CheckPlaylistForCDTracksAndGetCDInfo(lines);
    PlayListEditorForm->AppendToPlayList(lines);
}

// ---- Sliders and the title bar

TDeckForm::TDeckSlider TDeckForm::SliderOf(QObject* Sender)
{
    // The position slider has no level, setter or text. Its null Level is what the mouse handlers
    // test to tell it from the others.
    if (Sender == PosBarButton)
        return {PosBarButton,
                PosbarImage,
                PosBarImageList,
                PosBarButtonImageList,
                &PosBarSliderRecord,
                nullptr,
                nullptr,
                nullptr,
                "",
                false};
    if (Sender == BalanceButton)
        return {BalanceButton,        BalanceImage,  BalanceImageList, BalanceButtonImageList,
                &BalanceSliderRecord, &BalanceLevel, &AudioSetBalance, &BalanceText,
                "Balance:",           true};
    if (Sender == PitchButton)
        return {PitchButton,        PitchImage,  PitchImageList, PitchButtonImageList,
                &PitchSliderRecord, &PitchLevel, &AudioSetPitch, &PitchText,
                "Pitch:",           true};
    // Any other sender counts as the volume slider, so only the four sliders may be bound to
    // handlers that call this.
    return {VolumeButton,        VolumeImage,  VolumeImageList, VolumeButtonImageList,
            &VolumeSliderRecord, &VolumeLevel, &AudioSetVolume, &VolumeText,
            "Volume:",           false};
}

void TDeckForm::ShowSliderValue(const TDeckSlider& Slider)
{
    // The value borrows the artist window. With scrolling left on, the next Timer1Timer tick would
    // draw the artist over it; SliderButtonMouseUp turns scrolling on again. Text must not be
    // null, which rules out the position slider.
    TextScrollingEnabled = false;
    Slider.Knob->SetHint(*Slider.Text);
    DrawBitmapText(Slider.Prefix + *Slider.Text, ArtistWindowChars.Chars, 0, 0, *FontSmallImageList, *SongArtistWindow);
}

void TDeckForm::SliderButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft) && Button != mbLeft)
        return;
    const TDeckSlider s = SliderOf(Sender);
    s.Record->DownX = X;
    s.Record->DownY = Y;
    if (!s.Level) {
        // The position knob is pressed in frame 1 and released in frame 0; the level knobs use the
        // two frames the other way round.
        ImageListToImage(*s.Knob, *s.KnobImages, 1);
        PositionSliderDragging = true;
        return;
    }
    ImageListToImage(*s.Knob, *s.KnobImages, 0);
    ShowSliderValue(s);
}

void TDeckForm::SliderButtonMouseMove(QObject* Sender, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    const TDeckSlider s = SliderOf(Sender);
    s.Record->MoveX = X;
    s.Record->MoveY = Y;
    // Balance and pitch use the centred function for every SkinKind. Volume is vertical for
    // SkinKind 0 and horizontal otherwise; the Level test keeps the position slider horizontal in
    // both cases.
    if (s.Centred)
        CentredSliderMouseMove(*s.Knob, *s.Track, *s.TrackImages, *s.Record);
    else if (s.Level && SkinKind == 0)
        VerticalSliderMouseMove(*s.Knob, *s.Track, *s.TrackImages, *s.Record);
    else
        HorizontalSliderMouseMove(*s.Knob, *s.Track, *s.TrackImages, *s.Record);
    if (!s.Level) {
        s.Knob->SetHint("Song Position Slider");
        // The drag only records the target; the seek waits for SliderButtonMouseUp, so the song
        // does not jump with every move.
        SongPositionPercent = s.Record->Position;
        return;
    }
    *s.Level = s.Record->Position;
    (*s.Apply)();
    // The order above matters: the setter takes no argument, so the level has to be stored before
    // it, and the text is read only after it has run.
    ShowSliderValue(s);
}

void TDeckForm::SliderButtonMouseUp(QObject* Sender, TMouseButton, TShiftState, int, int)
{
    const TDeckSlider s = SliderOf(Sender);
    if (s.Level) {
        ImageListToImage(*s.Knob, *s.KnobImages, 1);
        TextScrollingEnabled = true;
        return;
    }
    ImageListToImage(*s.Knob, *s.KnobImages, 0);
    // A stopped player gets no seek. For a paused one the pause is applied again afterwards, so
    // that a drag does not end it.
    if (PlayerState != psStopped) {
        AudioSeek();
        if (PlayerState == psPaused)
            AudioPause();
    }
    // Cleared after the seek, which hands the knob back to Timer1Timer.
    PositionSliderDragging = false;
}

void TDeckForm::SliderButtonClick(QObject* Sender)
{
    const TDeckSlider s = SliderOf(Sender);
    ImageListToImage(*s.Track, *s.TrackImages, s.Record->ImageIndex);
}

void TDeckForm::SliderButtonDblClick(QObject* Sender)
{
    const TDeckSlider s = SliderOf(Sender);
    // The level is read back from the record instead of being set to 50 directly, so knob and
    // level come from one value. Setter and text follow in the same order as in a drag.
    SetCentredSlider(*s.Knob, *s.Track, *s.TrackImages, *s.Record, 50);
    *s.Level = s.Record->Position;
    (*s.Apply)();
    ShowSliderValue(s);
}

void TDeckForm::TitleBarImageMouseDown(QObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft) && Button != mbLeft)
        return;
    DeckDragRecord.DownX = X;
    DeckDragRecord.DownY = Y;
}

void TDeckForm::TitleBarImageMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    // The deck moves first and the snapped windows follow by the same difference from the press
    // point, so the group stays together. A press at X 10 and a move to X 14 shift them by 4.
    MoveFormByMouse(*this, DeckDragRecord.DownX, DeckDragRecord.DownY, X, Y);
    MoveFormsSnappedToDeck(*EqualizerFormSkinned, *PlayListEditorForm, *SoniqueVisPluginRenderingForm,
                           X - DeckDragRecord.DownX, Y - DeckDragRecord.DownY);
}

void TDeckForm::TitleBarImageMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    // Snapping is worked out at the release, not during the drag. Each of the three windows is
    // checked against the other two and the deck.
    CheckIfFormIsSnappedToOtherForm(*EqualizerFormSkinned, *SoniqueVisPluginRenderingForm, *PlayListEditorForm, *this);
    CheckIfFormIsSnappedToOtherForm(*PlayListEditorForm, *SoniqueVisPluginRenderingForm, *EqualizerFormSkinned, *this);
    CheckIfFormIsSnappedToOtherForm(*SoniqueVisPluginRenderingForm, *PlayListEditorForm, *EqualizerFormSkinned, *this);
}
