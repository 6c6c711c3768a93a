/*
 * Runs the skinned equalizer window: its sliders and buttons, its docking to the other windows,
 * and the small visual area with the level meters. Slider events change slider records, from which
 * the curve is drawn; on release the positions are copied to the equalizer's values and applied to
 * the sound. The visual area is drawn into an off-screen bitmap and copied to the window. A timer
 * drives the moving effects: each drawing is skipped when its inputs equal those of the last one,
 * and the timer stops once nothing changes and no song needs following. WakeVisualEffects starts
 * it again. Settings are kept in the deck window's Saved fields between runs of save and load.
 */
#include "equalizer/EqualizerSkinned.h"

#include "equalizer/EqualizerPresets.h"
#include "platform/Conversions.h"
#include "playlist/PlayListEditor.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "shell/Deck.h"
#include "shell/DeckButtons.h"
#include "skins/SkinUnit.h"
#include "skins/SkinnedWindows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

TEqualizerFormSkinned* EqualizerFormSkinned = nullptr;
// What the visual area shows: 0 oscilloscope, 1 band spectrum, 2 spectrum analyzer, 3 the external
// visuals text, 4 the equalizer curve. Timer ticks draw modes 0 to 2; DrawEQDiagramImage draws 3
// and 4.
std::uint8_t VisualEffectsMode = 4;
// The y positions last drawn by the oscilloscopes, by frame and channel. Only the sampled frames
// are written, so the entries between them are not current.
std::array<std::array<std::int16_t, 2>, WaveDataFrames> OscilloscopePoints{};
// Optional hooks, run when a click changes the visual mode; an empty one is skipped.
TNotifyEvent StartVisPluginCommand;
TNotifyEvent StopVisPluginCommand;

namespace {

constexpr int VisualWidth = 156, VisualHeight = 37;
constexpr int LevelWidth = 13, LevelHeight = 65;

// The window's events; the handlers of the eleven sliders are named after each knob.
TFormDescription EqualizerFormDescription()
{
    std::map<std::string, std::vector<std::string>> events = {
        {"EQTitleBarImage", {"OnMouseDown", "OnMouseMove", "OnMouseUp"}},
        {"EQMainMenuButton", {"OnMouseDown", "OnMouseUp"}},
        {"EQCloseWindowButton", {"OnMouseDown", "OnMouseUp", "OnClick"}},
        {"EQOnButton", {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnClick"}},
        {"EQAutoButton", {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnClick"}},
        {"EQPresetsButton", {"OnMouseDown", "OnMouseUp", "OnClick"}},
        {"EQDiagramImageCanvas", {"OnPaint", "OnClick"}},
        {"EQLeftVolLevelCanvas", {"OnClick"}},
        {"EQRightVolLevelCanvas", {"OnClick"}},
        {"EQPreAmpButton", {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnDblClick", "OnClick"}},
    };
    // The bands take the same events as the pre-amplifier knob, so its entry has to be in the
    // table already.
    for (int n = 1; n <= EQBandCount; ++n)
        events["EQBandButton" + std::to_string(n)] = events["EQPreAmpButton"];
    std::vector<TComponentDescription> components = EqualizerSkinComponents();
    // Drops the "On" of an event and puts the component's name in front: "EQOnButton" with
    // "OnMouseDown" asks for "EQOnButtonMouseDown". Bind must register each name made here.
    // Components without an entry in the table get no events from it.
    for (TComponentDescription& c : components)
        if (const auto found = events.find(c.Name); found != events.end())
            for (const std::string& event : found->second)
                c.Events.push_back({event, c.Name + event.substr(2)});
    // Starts disabled. Once enabled it ticks every 20 ms, at most 50 times a second.
    components.push_back(
        {.Kind = ckTimer, .Name = "Timer1", .Enabled = false, .Interval = 20, .Events = {{"OnTimer", "Timer1Timer"}}});
    TFormDescription d = SkinnedWindowDescription("EqualizerFormSkinned", "Quorvel Audio Player Equalizer", 275, 116,
                                                  std::move(components));
    d.Events = {{"OnCreate", "FormCreate"},   {"OnDestroy", "FormDestroy"},   {"OnShow", "FormShow"},
                {"OnHide", "FormHide"},       {"OnActivate", "FormActivate"}, {"OnDeactivate", "FormDeactivate"}};
    return d;
}

bool LeftPressed(TMouseButton Button, TShiftState Shift)
{
    // The second test also accepts another button pressed while the left one is held down.
    return Button == mbLeft || Shift.Contains(ssLeft);
}

// Halves to even, kept to [Low, High]; not-a-number counts as Low.
int RoundInRange(long double Value, int Low, int High)
{
    // Written as a negated comparison because every comparison with not-a-number is false, which
    // sends it here.
    if (!(Value > Low))
        return Low;
    // The limit is tested before the conversion, so a huge value cannot overflow the int.
    if (Value >= High)
        return High;
    return static_cast<int>(Round(static_cast<double>(Value)));
}

// The square root of a magnitude; negative and not-a-number magnitudes count as 0.
long double SquareRoot(long double Magnitude)
{
    return Magnitude > 0 ? std::sqrt(Magnitude) : 0;
}

// Position / Max of a slider record times H, rounded; a Max of 0 gives 0.
int SliderHeight(const SliderRecord& Record, int H)
{
    // The cast keeps the fraction: position 30 of 50 at height 36 gives 21.6, rounded to 22, where
    // integer division would give 0.
    return Record.Max == 0 ? 0 : static_cast<int>(Round(double(Record.Position) / Record.Max * H));
}

// The bin of a 1024-point transform nearest to a frequency. At 44100 Hz a bin is about 43 Hz wide,
// so 1000 Hz gives 23.2 and bin 23. The result is not limited to the array; the caller does that.
int FFTBin(double Hz)
{
    return static_cast<int>(Round(static_cast<double>(1024.0L * Hz / OutputSamplingRate)));
}

void ShowToggle(TImage& Image, const TImageList& List, int& State, int NewState)
{
    State = NewState;
    ImageListToImage(Image, List, State);
}

} // namespace

// The largest magnitude between two frequencies, both end bins included. The range is cut to the
// array, so a high limit above half the sampling rate does no harm, and a range wholly outside
// gives 0.
long double GetSpectrumPeakInRange(const TFFTData& FFT, double LowHz, double HighHz)
{
    const int first = std::max(FFTBin(LowHz), 0);
    const int last = std::min(FFTBin(HighHz), FFTDataSize - 1);
    long double peak = 0;
    for (int bin = first; bin <= last; ++bin)
        if (FFT[std::size_t(bin)] > peak)
            peak = FFT[std::size_t(bin)];
    return peak;
}

// Refreshes FFTData as well as the band levels, which the band drawings rely on when they compare
// FFTData with the last drawing. A band reaches from 0.7 to 1.4 times its frequency, one octave:
// 1000 Hz would cover 700 to 1400 Hz, bins 16 to 33 at 44100 Hz. The last band runs on to 22050 Hz
// so the top of the spectrum is not lost.
void CalculateEQBandSpectrumLevels()
{
    AudioGetFFTData();
    for (int i = 0; i < EQBandCount; ++i) {
        const double f = EQBandFrequencies[std::size_t(i)];
        EQBandSpectrumLevels[std::size_t(i)] =
            GetSpectrumPeakInRange(FFTData, 0.7 * f, i < EQBandCount - 1 ? 1.4 * f : 22050.0);
    }
}

// The point T quarters of the way from A to B. From (0,10) to (12,18), T = 1 gives (3,12) and T =
// 2 gives (6,14). Dividing by 4.0 keeps the fraction for rounding.
TPoint InterpolateCurvePoint(TPoint A, TPoint B, int T)
{
    return {static_cast<int>(Round(A.X + T * (B.X - A.X) / 4.0)), static_cast<int>(Round(A.Y + T * (B.Y - A.Y) / 4.0))};
}

// Rechecks docking for the equalizer, playlist and visual windows together, because moving,
// showing or hiding one can change what the others touch.
void CheckIfSkinnedFormsAreSnapped()
{
    // While the windows are destroyed some are already gone.
    if (!DeckForm || !EqualizerFormSkinned || !PlayListEditorForm || !SoniqueVisPluginRenderingForm)
        return;
    EqualizerFormSkinned->CheckIfEQFormIsSnappedToOtherForm();
    PlayListEditorForm->CheckIfPLFormIsSnappedToOtherForm();
    SoniqueVisPluginRenderingForm->CheckIfVisFormIsSnappedToOtherForm();
}

TEqualizerFormSkinned::TEqualizerFormSkinned()
    : TSkinnedForm(EqualizerFormDescription())
{
}

// Connects the names of the form description to fields and handlers. The two must agree, so a
// renamed or added component has to change in both places.
void TEqualizerFormSkinned::Bind(TFormBinder& b)
{
    b.Component("EQMainImage", EQMainImage);
    b.Component("EQTitleBarImage", EQTitleBarImage);
    b.Component("EQMainMenuButton", EQMainMenuButton);
    b.Component("EQToggleWindowButton", EQToggleWindowButton);
    b.Component("EQCloseWindowButton", EQCloseWindowButton);
    b.Component("EQOnButton", EQOnButton);
    b.Component("EQAutoButton", EQAutoButton);
    b.Component("EQPresetsButton", EQPresetsButton);
    b.Component("EQPreAmpImage", EQPreAmpImage);
    b.Component("EQPreAmpButton", EQPreAmpButton);
    b.Component("EQDiagramPreAmpLine", EQDiagramPreAmpLine);
    // Names count from 1 and the arrays from 0: "EQBandButton1" goes to EQBandButtons[0].
    for (int n = 1; n <= EQBandCount; ++n) {
        b.Component("EQBandImage" + std::to_string(n), EQBandImages[std::size_t(n - 1)]);
        b.Component("EQBandButton" + std::to_string(n), EQBandButtons[std::size_t(n - 1)]);
    }
    b.Component("EQDiagramImageCanvas", EQDiagramImageCanvas);
    b.Component("EQLeftVolLevelCanvas", EQLeftVolLevelCanvas);
    b.Component("EQRightVolLevelCanvas", EQRightVolLevelCanvas);
    b.Component("EQDiagramImageList", EQDiagramImageList);
    b.Component("EQBandsImageList", EQBandsImageList);
    b.Component("EQOnButtonImageList", EQOnButtonImageList);
    b.Component("EQAutoButtonImageList", EQAutoButtonImageList);
    b.Component("EQPresetsButtonImageList", EQPresetsButtonImageList);
    b.Component("EQBandButtonImageList", EQBandButtonImageList);
    b.Component("EQTitleBarButtonsImageList", EQTitleBarButtonsImageList);
    b.Component("EQTitleBarImageList", EQTitleBarImageList);
    b.Component("EQVisualEffectsImageList", EQVisualEffectsImageList);
    b.Component("EQVisualEffectsVolLevelImageList", EQVisualEffectsVolLevelImageList);
    b.Component("Timer1", Timer1);

    // All knobs share one set of handlers, and SliderOf tells them apart by sender. The names are
    // written out here while the description counts to EQBandCount, so a change of that count
    // needs this list changed too.
    for (const std::string knob : {"EQPreAmpButton", "EQBandButton1", "EQBandButton2", "EQBandButton3", "EQBandButton4",
                                   "EQBandButton5", "EQBandButton6", "EQBandButton7", "EQBandButton8", "EQBandButton9",
                                   "EQBandButton10"}) {
        b.Handler(knob + "MouseDown", &TEqualizerFormSkinned::SliderMouseDown);
        b.Handler(knob + "MouseMove", &TEqualizerFormSkinned::SliderMouseMove);
        b.Handler(knob + "MouseUp", &TEqualizerFormSkinned::SliderMouseUp);
        b.Handler(knob + "DblClick", &TEqualizerFormSkinned::SliderDblClick);
        b.Handler(knob + "Click", &TEqualizerFormSkinned::SliderClick);
    }
    for (const std::string toggle : {"EQOnButton", "EQAutoButton"}) {
        b.Handler(toggle + "MouseDown", &TEqualizerFormSkinned::ToggleButtonMouseDown);
        b.Handler(toggle + "MouseMove", &TEqualizerFormSkinned::ToggleButtonMouseMove);
        b.Handler(toggle + "MouseUp", &TEqualizerFormSkinned::ToggleButtonMouseUp);
    }
    b.Handler("EQOnButtonClick", &TEqualizerFormSkinned::EQOnButtonClick);
    b.Handler("EQAutoButtonClick", &TEqualizerFormSkinned::EQAutoButtonClick);
    for (const std::string button : {"EQMainMenuButton", "EQCloseWindowButton", "EQPresetsButton"}) {
        b.Handler(button + "MouseDown", &TEqualizerFormSkinned::ButtonMouseDown);
        b.Handler(button + "MouseUp", &TEqualizerFormSkinned::ButtonMouseUp);
    }
    b.Handler("EQPresetsButtonClick", &TEqualizerFormSkinned::EQPresetsButtonClick);
    b.Handler("EQCloseWindowButtonClick", &TEqualizerFormSkinned::EQCloseWindowButtonClick);
    b.Handler("EQLeftVolLevelCanvasClick", &TEqualizerFormSkinned::VolLevelCanvasClick);
    b.Handler("EQRightVolLevelCanvasClick", &TEqualizerFormSkinned::VolLevelCanvasClick);
    b.Handler("EQTitleBarImageMouseDown", &TEqualizerFormSkinned::EQTitleBarImageMouseDown);
    b.Handler("EQTitleBarImageMouseMove", &TEqualizerFormSkinned::EQTitleBarImageMouseMove);
    b.Handler("EQTitleBarImageMouseUp", &TEqualizerFormSkinned::EQTitleBarImageMouseUp);
    b.Handler("EQDiagramImageCanvasPaint", &TEqualizerFormSkinned::EQDiagramImageCanvasPaint);
    b.Handler("EQDiagramImageCanvasClick", &TEqualizerFormSkinned::EQDiagramImageCanvasClick);
    b.Handler("Timer1Timer", &TEqualizerFormSkinned::Timer1Timer);
    b.Handler("FormCreate", &TEqualizerFormSkinned::FormCreate);
    b.Handler("FormDestroy", &TEqualizerFormSkinned::FormDestroy);
    b.Handler("FormShow", &TEqualizerFormSkinned::FormShow);
    b.Handler("FormHide", &TEqualizerFormSkinned::FormHide);
    b.Handler("FormActivate", &TEqualizerFormSkinned::FormActivate);
    b.Handler("FormDeactivate", &TEqualizerFormSkinned::FormDeactivate);
}

// ---- Sliders

std::array<TEqualizerFormSkinned::TSlider, EQBandCount + 1> TEqualizerFormSkinned::Sliders() const
{
    // Entry 0 is the pre-amplifier, marked by band -1; band i sits at entry i + 1. The table holds
    // pointers to the live controls and records, so it is only of use after Bind.
    std::array<TSlider, EQBandCount + 1> sliders;
    sliders[0] = {EQPreAmpButton, EQPreAmpImage, &PreAmpSliderRecord, -1};
    for (int i = 0; i < EQBandCount; ++i)
        sliders[std::size_t(i + 1)] = {EQBandButtons[std::size_t(i)], EQBandImages[std::size_t(i)],
                                       &EQBandSliderRecords[i], i};
    return sliders;
}

// Finds the slider whose knob sent the event. Any other sender throws, so the slider handlers must
// be bound to knobs alone.
TEqualizerFormSkinned::TSlider TEqualizerFormSkinned::SliderOf(QObject* Sender) const
{
    for (const TSlider& s : Sliders())
        if (s.Knob == Sender)
            return s;
    throw EFormDescriptionError("not an equalizer knob");
}

// Takes the value from the knob's hint, keeps it in the text variables and draws it in the deck's
// song window. Callers switch text scrolling off first, as the scrolling text uses that window.
void TEqualizerFormSkinned::ShowSliderText(const TSlider& Slider)
{
    std::string text;
    if (Slider.Band < 0) {
        EQPreampText = Slider.Knob->Hint();
        text = "EQ: PreAmp:" + EQPreampText;
    } else {
        const auto band = std::size_t(Slider.Band);
        EQBandTexts[band] = Slider.Knob->Hint();
        text = "EQ: " + IntToStr(EQBandFrequencies[band]) + " Hz:" + EQBandTexts[band];
    }
    DrawBitmapText(text, DeckForm->ArtistWindowChars.Chars, 0, 0, *DeckForm->FontSmallImageList,
                   *DeckForm->SongArtistWindow);
}

// Copies the slider records into the equalizer's own values. The records are what the mouse
// changes, so this has to run before AudioApplyEQSettings for a new position to count.
void TEqualizerFormSkinned::StoreEqualizerValues()
{
    EQPreampPosition = PreAmpSliderRecord.Position;
    for (int i = 0; i < EQBandCount; ++i)
        EQBandPositions[std::size_t(i)] = EQBandSliderRecords[i].Position;
}

// Ends a slider action: normal knob image, scrolling text back on, positions stored and applied.
// SliderMouseMove does not store or apply them itself.
void TEqualizerFormSkinned::UpdateEqualizerControl(TImage& Knob, const TImageList& KnobImages)
{
    ImageListToImage(Knob, KnobImages, 0);
    DeckForm->TextScrollingEnabled = true;
    StoreEqualizerValues();
    AudioApplyEQSettings();
}

void TEqualizerFormSkinned::SliderMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!LeftPressed(Button, Shift))
        return;
    const TSlider s = SliderOf(Sender);
    // The grab point inside the knob, kept in the slider's record for the moves that follow.
    s.Record->DownX = X;
    s.Record->DownY = Y;
    ImageListToImage(*s.Knob, *EQBandButtonImageList, 1);
    DeckForm->TextScrollingEnabled = false;
    ShowSliderText(s);
}

void TEqualizerFormSkinned::SliderMouseMove(QObject* Sender, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    const TSlider s = SliderOf(Sender);
    s.Record->MoveX = X;
    s.Record->MoveY = Y;
    // Comes before the text and the curve, which show the state after the move.
    VerticalSliderMouseMove(*s.Knob, *s.Track, *EQBandsImageList, *s.Record);
    DeckForm->TextScrollingEnabled = false;
    ShowSliderText(s);
    DrawEQDiagramImage();
}

void TEqualizerFormSkinned::SliderMouseUp(QObject* Sender, TMouseButton, TShiftState, int, int)
{
    // The button is not checked, so releasing any button ends the action and applies the
    // positions.
    UpdateEqualizerControl(*SliderOf(Sender).Knob, *EQBandButtonImageList);
}

void TEqualizerFormSkinned::SliderDblClick(QObject* Sender)
{
    const TSlider s = SliderOf(Sender);
    // Puts the knob in the middle by staging a drag from the top of the track. MoveY less DownY is
    // half the knob's free travel: a track of 63 and a knob of 11 give (63 - 11) / 2 = 26. The
    // knob, DownY and MoveY must all start from the track's top, or the distance would be wrong.
    s.Knob->SetTop(s.Track->Top());
    s.Record->DownY = s.Track->Top();
    s.Record->MoveX = 0;
    s.Record->MoveY = s.Track->Top() + (s.Track->Height() - s.Knob->Height()) / 2;
    VerticalSliderMouseMove(*s.Knob, *s.Track, *EQBandsImageList, *s.Record);
    DeckForm->TextScrollingEnabled = false;
    ShowSliderText(s);
    DrawEQDiagramImage();
}

void TEqualizerFormSkinned::SliderClick(QObject* Sender)
{
    const TSlider s = SliderOf(Sender);
    // Shows the track image that belongs to the slider's recorded position.
    ImageListToImage(*s.Track, *EQBandsImageList, s.Record->ImageIndex);
}

// Centres every slider by way of the double-click handler, passing each knob as the sender. That
// handler turns text scrolling off, so it is turned on again once at the end. The positions are
// neither stored nor applied here.
void TEqualizerFormSkinned::ResetEQBands()
{
    for (const TSlider& s : Sliders())
        SliderDblClick(s.Knob);
    DeckForm->TextScrollingEnabled = true;
}

// ---- Buttons

TEqualizerFormSkinned::TToggle TEqualizerFormSkinned::ToggleOf(QObject* Sender) const
{
    // Any sender but the on button counts as the auto button, so the toggle handlers may be bound
    // to these two only.
    if (Sender == EQOnButton)
        return {EQOnButton, EQOnButtonImageList, &EQOnButtonState};
    return {EQAutoButton, EQAutoButtonImageList, &EQAutoButtonState};
}

void TEqualizerFormSkinned::ToggleButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int, int)
{
    if (!LeftPressed(Button, Shift))
        return;
    const TToggle t = ToggleOf(Sender);
    ShowToggle(*t.Image, *t.List, *t.State, ToggleStateAfterMouseDown(*t.State, 0));
}

void TEqualizerFormSkinned::ToggleButtonMouseMove(QObject* Sender, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    const TToggle t = ToggleOf(Sender);
    // Tells the state rule whether the pointer is still over the button, so the image can follow
    // it in and out while the button is held.
    const bool inside = PointInsideControl(X, Y, t.Image->Width(), t.Image->Height());
    ShowToggle(*t.Image, *t.List, *t.State, ToggleStateAfterMouseMove(*t.State, 0, inside));
}

void TEqualizerFormSkinned::ToggleButtonMouseUp(QObject* Sender, TMouseButton, TShiftState, int, int)
{
    const TToggle t = ToggleOf(Sender);
    ShowToggle(*t.Image, *t.List, *t.State, ToggleStateAfterMouseUp(*t.State, 0));
}

// The flag is flipped first and decides between installing and removing. Storing and applying the
// positions follows in both cases, after the install, so that it works on the new arrangement.
void TEqualizerFormSkinned::EQOnButtonClick(QObject*)
{
    EQEnabled = !EQEnabled;
    if (EQEnabled)
        AudioInstallEQ();
    else
        AudioRemoveEQ();
    StoreEqualizerValues();
    AudioApplyEQSettings();
}

void TEqualizerFormSkinned::EQAutoButtonClick(QObject*)
{
    AutoVolumeEnabled = !AutoVolumeEnabled;
    if (AutoVolumeEnabled)
        AudioInstallAutoVolume();
    else
        AudioRemoveAutoVolume();
}

// Gives a button its image list and two frames. The menu and close buttons share one list, using
// frames 0 and 1 and frames 2 and 3. An unknown sender counts as the menu button.
TEqualizerFormSkinned::TPlainButton TEqualizerFormSkinned::PlainButtonOf(QObject* Sender) const
{
    if (Sender == EQPresetsButton)
        return {EQPresetsButton, EQPresetsButtonImageList, 0, 1};
    if (Sender == EQCloseWindowButton)
        return {EQCloseWindowButton, EQTitleBarButtonsImageList, 2, 3};
    return {EQMainMenuButton, EQTitleBarButtonsImageList, 0, 1};
}

void TEqualizerFormSkinned::ButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int, int)
{
    if (!LeftPressed(Button, Shift))
        return;
    const TPlainButton b = PlainButtonOf(Sender);
    ImageListToImage(*b.Image, *b.List, b.Pressed);
}

void TEqualizerFormSkinned::ButtonMouseUp(QObject* Sender, TMouseButton, TShiftState, int, int)
{
    const TPlainButton b = PlainButtonOf(Sender);
    ImageListToImage(*b.Image, *b.List, b.Normal);
}

void TEqualizerFormSkinned::EQPresetsButtonClick(QObject*)
{
    EqualizerPresetsForm->show();
}

void TEqualizerFormSkinned::EQCloseWindowButtonClick(QObject*)
{
    hide();
    // Read after hide(), so it records false. EQSaveControlsPositions does not store the
    // visibility, so closing by this button has to.
    DeckForm->SavedEQVisible = Visible();
}

// A click on either meter switches both. The wake is needed for switching off as well: with a
// resting timer, nothing else would draw the meters back to empty.
void TEqualizerFormSkinned::VolLevelCanvasClick(QObject*)
{
    LevelMetersEnabled = !LevelMetersEnabled;
    WakeVisualEffects();
}

// ---- Title bar and window

void TEqualizerFormSkinned::EQTitleBarImageMouseDown(QObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!LeftPressed(Button, Shift))
        return;
    EQDragRecord.DownX = X;
    EQDragRecord.DownY = Y;
}

void TEqualizerFormSkinned::EQTitleBarImageMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    // The grab point stays as set on mouse down for the whole drag. Only this window's docking is
    // checked while it moves; the others follow on release.
    MoveFormByMouse(*this, EQDragRecord.DownX, EQDragRecord.DownY, X, Y);
    CheckIfEQFormIsSnappedToOtherForm();
}

void TEqualizerFormSkinned::EQTitleBarImageMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    CheckIfSkinnedFormsAreSnapped();
}

void TEqualizerFormSkinned::CheckIfEQFormIsSnappedToOtherForm()
{
    CheckIfFormIsSnappedToOtherForm(*this, *SoniqueVisPluginRenderingForm, *PlayListEditorForm, *DeckForm);
}

void TEqualizerFormSkinned::FormActivate(QObject*)
{
    ImageListToImage(*EQTitleBarImage, *EQTitleBarImageList, 0);
}

void TEqualizerFormSkinned::FormDeactivate(QObject*)
{
    ImageListToImage(*EQTitleBarImage, *EQTitleBarImageList, 1);
}

// Keeps the deck's equalizer button in step with the window, 2 for shown and 0 for hidden in
// FormHide, however the window was opened.
void TEqualizerFormSkinned::FormShow(QObject*)
{
    EqualizerButtonState = 2;
    ImageListToImage(*DeckForm->EqualizerButton, *DeckForm->EQPLButtonImageList, EqualizerButtonState);
    CheckIfSkinnedFormsAreSnapped();
}

void TEqualizerFormSkinned::FormHide(QObject*)
{
    EqualizerButtonState = 0;
    ImageListToImage(*DeckForm->EqualizerButton, *DeckForm->EQPLButtonImageList, EqualizerButtonState);
    // Skipped while the application closes, when docking no longer matters.
    if (!ApplicationClosing)
        CheckIfSkinnedFormsAreSnapped();
}

void TEqualizerFormSkinned::FormCreate(QObject*)
{
    // Marks this window's kind for the docking code.
    SnapObjectID = soSnappedToEQ;
    for (int i = 0; i < EQBandCount; ++i)
        EQBandImages[std::size_t(i)]->SetHint(IntToStr(EQBandFrequencies[std::size_t(i)]) + " Hz Band Level");
    // The bitmaps need their size before the first drawing. They are fixed to the largest areas
    // drawn here.
    LevelBitmap.SetSize(LevelWidth, LevelHeight);
    VisualBitmap.SetSize(VisualWidth, VisualHeight);
}

void TEqualizerFormSkinned::FormDestroy(QObject*)
{
    // Writes into the deck window, which therefore must still exist when this window is destroyed.
    EQSaveControlsPositions();
}

void TEqualizerFormSkinned::HideAllEqualizerFormSkinnedDebuggingControls()
{
    EQDiagramPreAmpLine->SetVisible(false);
}

// Copies the live settings to the deck's Saved fields. Positions are narrowed to 16 bits.
// Visibility is left out, so the value already in SavedEQVisible stays.
void TEqualizerFormSkinned::EQSaveControlsPositions()
{
    TDeckForm& deck = *DeckForm;
    deck.SavedEQLeft = Left();
    deck.SavedEQTop = Top();
    deck.SavedEQEnabled = EQEnabled;
    deck.SavedAutoVolumeEnabled = AutoVolumeEnabled;
    deck.SavedEQPreampPosition = static_cast<std::int16_t>(PreAmpSliderRecord.Position);
    for (int i = 0; i < EQBandCount; ++i)
        deck.SavedEQBandPositions[std::size_t(i)] = static_cast<std::int16_t>(EQBandSliderRecords[i].Position);
    deck.SavedVisualEffectsMode = VisualEffectsMode;
    deck.SavedLevelMetersEnabled = LevelMetersEnabled;
}

// The counterpart of EQSaveControlsPositions, with visibility added. It sets flags and record
// positions only: knobs are not moved to them, and no sound effect is installed or applied here.
void TEqualizerFormSkinned::EQLoadControlsPositions()
{
    const TDeckForm& deck = *DeckForm;
    SetVisible(deck.SavedEQVisible);
    move(deck.SavedEQLeft, deck.SavedEQTop);
    EQEnabled = deck.SavedEQEnabled;
    AutoVolumeEnabled = deck.SavedAutoVolumeEnabled;
    PreAmpSliderRecord.Position = deck.SavedEQPreampPosition;
    for (int i = 0; i < EQBandCount; ++i)
        EQBandSliderRecords[i].Position = deck.SavedEQBandPositions[std::size_t(i)];
    VisualEffectsMode = deck.SavedVisualEffectsMode;
    LevelMetersEnabled = deck.SavedLevelMetersEnabled;
}

// ---- Visual area

namespace {

// PlayerState starts as playing before any song was loaded.
bool SongPlays() { return PlayerState == psPlaying && !CurrentPlaylistLine.empty(); }

// Whether a tick follows the sound: an effect of modes 0 to 2, or the own skin's level meters.
bool FollowsTheSound() { return VisualEffectsMode < 3 || (SkinKind == 0 && LevelMetersEnabled); }

} // namespace

void TEqualizerFormSkinned::Timer1Timer(QObject*)
{
    // Draws first, even while a song plays. The timer stops only when the tick changed nothing and
    // there is no playing song to follow, so after a pause the last change is still drawn before
    // it rests.
    if (!DrawVisualEffects() && !(SongPlays() && FollowsTheSound())) {
        Timer1->SetEnabled(false);
        visualsResting_ = true;
    }
}

void TEqualizerFormSkinned::WakeVisualEffects()
{
    // Does nothing unless the timer rests, so callers may call it freely. It draws once, and
    // restarts the timer if that changed something or a playing song has to be followed. The flag
    // and the timer change together here as in Timer1Timer.
    if (visualsResting_ && !ApplicationClosing && (DrawVisualEffects() || (SongPlays() && FollowsTheSound()))) {
        visualsResting_ = false;
        Timer1->SetEnabled(true);
    }
}

bool TEqualizerFormSkinned::DrawVisualEffects()
{
    // The drawing methods raise drawings_ when they really draw, so a changed count means
    // something new is on screen. Only inequality is tested, so the counter may wrap.
    const unsigned before = drawings_;
    const bool own = SkinKind == 0;
    switch (VisualEffectsMode) {
    case 0: own ? DrawOscilloscope() : DrawOscilloscopeWinAmp(); break;
    case 1: own ? DrawEQBandSpectrum() : DrawEQBandSpectrumWinAmp(*EQDiagramImageCanvas, 1); break;
    case 2: own ? DrawSpectrumAnalyzer() : DrawSpectrumAnalyzerWinAmp(*EQDiagramImageCanvas, 1); break;
    default: break;
    }
    // The level meters belong to the own skin only and are drawn in every visual mode.
    if (own)
        DrawVolumeLevelMeters();
    return drawings_ != before;
}

void TEqualizerFormSkinned::ShowVisualBitmap()
{
    const int w = EQDiagramImageCanvas->Width(), h = EQDiagramImageCanvas->Height();
    // Copies one to one from the bitmap's top left corner, only as much as the canvas holds.
    EQDiagramImageCanvas->Canvas().CopyRect(Rect(0, 0, w, h), VisualBitmap.Canvas(), Rect(0, 0, w, h));
}

namespace {

void AddFrameKeys(std::vector<qint64>& Inputs, const TImageList& List)
{
    // Stands for an image list by its count and the cache keys of its first two frames. Qt gives
    // an image a new key when its content changes, so a newly loaded skin is noticed without
    // comparing pixels. Changes to later frames alone are not seen.
    Inputs.push_back(List.Count());
    for (int i = 0; i < std::min(List.Count(), 2); ++i)
        Inputs.push_back(List.Frame(i).Image().cacheKey());
}

template <class T, std::size_t N>
void AddValues(std::vector<qint64>& Inputs, const T (&Values)[N])
{
    Inputs.insert(Inputs.end(), std::begin(Values), std::end(Values));
}

} // namespace

// Collects what a drawing depends on into one list that can be compared: mode, skin, sizes,
// colours, images and the sound data. The keys of the bitmap and of the canvas picture are
// included, so drawing over either by other code, such as the equalizer curve, forces a fresh
// drawing.
TEqualizerFormSkinned::TDrawingInputs TEqualizerFormSkinned::VisualInputs(const void* Data, std::size_t Size) const
{
    TDrawingInputs inputs{VisualEffectsMode, SkinKind, EQDiagramImageCanvas->Width(), EQDiagramImageCanvas->Height(),
                          VisualBitmap.Image().cacheKey(), EQDiagramImageCanvas->Picture().Image().cacheKey(),
                          VisBackgroundColor, VisDotsColor};
    AddFrameKeys(inputs, *EQDiagramImageList);
    AddFrameKeys(inputs, *EQVisualEffectsImageList);
    AddValues(inputs, EQSpectrumColors);
    AddValues(inputs, EQOscilloscopeColors);
    AddValues(inputs, VisAnalyzerColors);
    AddValues(inputs, VisOscilloscopeColors);
    const std::size_t at = inputs.size();
    // Rounds the size up to whole elements: 10 bytes need (10 + 7) / 8 = 2. The new elements are
    // zeroed, so unused bytes at the end compare equal.
    inputs.resize(at + (Size + sizeof(qint64) - 1) / sizeof(qint64));
    std::memcpy(inputs.data() + at, Data, Size);
    return inputs;
}

TEqualizerFormSkinned::TDrawingInputs TEqualizerFormSkinned::MeterInputs(int LeftFrame, int RightFrame) const
{
    // Uses the chosen frames, not the levels, so a level change too small to alter a frame causes
    // no drawing.
    TDrawingInputs inputs{LeftFrame, RightFrame, LevelBitmap.Image().cacheKey(),
                          EQLeftVolLevelCanvas->Picture().Image().cacheKey(),
                          EQRightVolLevelCanvas->Picture().Image().cacheKey()};
    AddFrameKeys(inputs, *EQVisualEffectsVolLevelImageList);
    return inputs;
}

template <class TData, class TDraw>
void TEqualizerFormSkinned::DrawVisualFrom(const TData& Data, TDraw Draw)
{
    // Data is taken as raw bytes with sizeof, so it must be an array that holds its values itself,
    // not a pointer or a vector.
    if (VisualInputs(&Data, sizeof Data) == visualDrawnFrom_)
        return;
    Draw(VisualBitmap.Canvas());
    ShowVisualBitmap();
    // Collected again after drawing, because drawing changes the image keys. Storing the inputs
    // from before would make every later comparison fail and the timer never rest.
    visualDrawnFrom_ = VisualInputs(&Data, sizeof Data);
    ++drawings_;
}

void TEqualizerFormSkinned::DrawEQDiagramImage()
{
    TCanvas& canvas = VisualBitmap.Canvas();
    // The lowest pixel row, so a slider height of H reaches exactly from the bottom to row 0.
    const int H = EQDiagramImageCanvas->Height() - 1;
    if (VisualEffectsMode == 4) {
        EQDiagramImageList->Draw(canvas, 0, 0, 0);
        DrawImageAt(*EQDiagramPreAmpLine, EQDiagramPreAmpLineX, SliderHeight(PreAmpSliderRecord, H), canvas);
        canvas.Pen.Color = 0x0000FF;
        canvas.Pen.Mode = pmCopy;
        // A Bezier chain has a start point and three more for each piece. Ten bands would make
        // nine pieces and 28 points, with the bands at indexes 0, 3, 6 up to 27.
        std::vector<TPoint> points(3 * (EQBandCount - 1) + 1);
        for (int i = 0; i < EQBandCount; ++i)
            points[std::size_t(3 * i)] = {EQDiagramBandStep * i, SliderHeight(EQBandSliderRecords[i], H)};
        for (int i = 0; i < EQBandCount - 1; ++i) {
            // The two control points lie a quarter and half of the way along the line between
            // neighbouring bands. Apart from rounding, each piece is therefore straight.
            const TPoint a = points[std::size_t(3 * i)], b = points[std::size_t(3 * i + 3)];
            points[std::size_t(3 * i + 1)] = InterpolateCurvePoint(a, b, 1);
            points[std::size_t(3 * i + 2)] = InterpolateCurvePoint(a, b, 2);
        }
        // Moves the points to the first band's place and turns them over, as screen rows count
        // downwards: with H = 36, height 36 lands on row 0.
        for (TPoint& p : points)
            p = {p.X + EQDiagramFirstX, H - p.Y};
        canvas.PolyBezier(points);
    } else if (VisualEffectsMode == 3) {
        EQDiagramImageList->Draw(canvas, 0, 0, 0);
        // Keeps the text from filling its background over the image. It is set back to solid
        // below, since the other drawings use the same canvas.
        canvas.Brush.Style = bsClear;
        canvas.Font.Color = 0xFF0000;
        canvas.Font.Size = SkinKind == 1 ? 10 : 12;
        if (SkinKind == 1)
            canvas.TextOut(9, 1, "External Visuals");
        else
            canvas.TextOut(21, 8, "External Visuals");
        canvas.Brush.Style = bsSolid;
    }
    // In modes 0 to 2 nothing is redrawn; the last effect is just copied again, which is what a
    // repaint needs.
    ShowVisualBitmap();
}

void TEqualizerFormSkinned::EQDiagramImageCanvasPaint(QObject*)
{
    DrawEQDiagramImage();
}

void TEqualizerFormSkinned::EQDiagramImageCanvasClick(QObject*)
{
    // Steps through 0, 1, 2, 3, 4 and back to 0.
    VisualEffectsMode = VisualEffectsMode >= 4 ? 0 : VisualEffectsMode + 1;
    // Shows modes 3 and 4 at once, as no timer tick draws them; the wake after it serves modes 0
    // to 2.
    DrawEQDiagramImage();
    WakeVisualEffects();
    // Each mode other than 3 runs the stop command, even if nothing was started, so that command
    // must allow for this.
    const TNotifyEvent& command = VisualEffectsMode == 3 ? StartVisPluginCommand : StopVisPluginCommand;
    if (command)
        command(this);
}

void TEqualizerFormSkinned::DrawOscilloscope()
{
    AudioGetWaveData();
    // Samples are interleaved, left then right, so frame k has its channels at 2k and 2k + 1.
    // Every eighth frame is taken, 64 in all up to frame 504, with the left channel at x 2 to 65
    // and the right at 90 to 153.
    DrawVisualFrom(WaveData, [this](TCanvas& canvas) {
        const int c = EQDiagramImageCanvas->Height() / 2 - 1;
        EQDiagramImageList->Draw(canvas, 0, 0, 1);
        for (int i = 0; i < 64; ++i) {
            const int k = 8 * i;
            for (int channel = 0; channel < 2; ++channel) {
                // A 16-bit sample gives -16 to 15, so d + 16 picks a colour from 0 to 31. Positive
                // samples go up: at height 37 the centre is row 17 and the rows run from 2 to 33.
                const int d = WaveData[std::size_t(2 * k + channel)] / 2048;
                const int y = c - d;
                OscilloscopePoints[std::size_t(k)][std::size_t(channel)] = static_cast<std::int16_t>(y);
                canvas.SetPixel((channel == 0 ? 2 : 90) + i, y, EQOscilloscopeColors[d + 16]);
            }
        }
    });
}

void TEqualizerFormSkinned::DrawOscilloscopeWinAmp()
{
    AudioGetWaveData();
    DrawVisualFrom(WaveData, [this](TCanvas& canvas) {
        const int c = EQDiagramImageCanvas->Height() / 2 - 1;
        EQDiagramImageList->Draw(canvas, 0, 0, 1);
        for (int i = 0; i < 50; ++i) {
            // Spreads 50 points over the same frames, the last at 501.76, rounded to 502.
            const int k = static_cast<int>(Round(10.24 * i));
            for (int channel = 0; channel < 2; ++channel) {
                // The coarser scale gives -4 to 3 for a 16-bit sample, so the colour index d + 4
                // runs from 0 to 7.
                const int d = WaveData[std::size_t(2 * k + channel)] / 8192;
                const int y = c - d;
                OscilloscopePoints[std::size_t(k)][std::size_t(channel)] = static_cast<std::int16_t>(y);
                canvas.SetPixel((channel == 0 ? 2 : 62) + i, y, VisOscilloscopeColors[d + 4]);
            }
        }
    });
}

void TEqualizerFormSkinned::DrawEQBandSpectrum()
{
    CalculateEQBandSpectrumLevels();
    DrawVisualFrom(FFTData, [this](TCanvas& canvas) {
        for (int i = 0; i < EQBandCount; ++i) {
            // The square root lifts quiet bands so they stay visible. A level of 0.25 gives 0.5 *
            // 17 = 8.5, which rounds to the even frame 8; levels of 1 and above give frame 17.
            const int frame = RoundInRange(SquareRoot(EQBandSpectrumLevels[std::size_t(i)]) * 17, 0, 17);
            EQVisualEffectsImageList->Draw(canvas, 3 + 15 * i, 2, frame);
        }
    });
}

void TEqualizerFormSkinned::DrawEQBandSpectrumWinAmp(TPaintBox& PaintBox, int Step)
{
    CalculateEQBandSpectrumLevels();
    // FFTData stands for the band levels in the comparison, since they were just computed from it.
    // The references captured here are only used during this call.
    DrawVisualFrom(FFTData, [&](TCanvas& canvas) {
        for (int i = 0; i < EQBandCount; ++i) {
            // The same scale with 16 segments: a level of 0.25 gives 8.
            const int segments = RoundInRange(SquareRoot(EQBandSpectrumLevels[std::size_t(i)]) * 16, 0, 16);
            DrawVisBar(canvas, 2 + 11 * i, PaintBox.Height() - 1, segments, 16, 10, Step, true);
        }
    });
}

void TEqualizerFormSkinned::DrawSpectrumAnalyzer()
{
    AudioGetFFTData();
    DrawVisualFrom(FFTData, [this](TCanvas& canvas) {
        EQDiagramImageList->Draw(canvas, 0, 0, 0);
        const int y = EQDiagramImageCanvas->Height() - 4;
        for (int i = 0; i < 128; ++i) {
            // Shows every fourth bin, 0 to 508, one pixel column each; the bins between are not
            // looked at. At 44100 Hz that is a step of about 172 Hz.
            const int h = RoundInRange(SquareRoot(FFTData[std::size_t(4 * i)]) * 32, 0, 32);
            DrawVisColumn(h, 14 + i, y, EQSpectrumColors, canvas);
        }
    });
}

void TEqualizerFormSkinned::DrawSpectrumAnalyzerWinAmp(TPaintBox& PaintBox, int Step)
{
    AudioGetFFTData();
    DrawVisualFrom(FFTData, [&](TCanvas& canvas) {
        EQDiagramImageList->Draw(canvas, 0, 0, 0);
        for (int i = 0; i < 128; ++i) {
            // The same bins as in DrawSpectrumAnalyzer, but in 16 steps and starting at the left
            // edge.
            const int segments = RoundInRange(SquareRoot(FFTData[std::size_t(4 * i)]) * 16, 0, 16);
            DrawVisBar(canvas, i, PaintBox.Height() - 1, segments, 16, 1, Step, false);
        }
    });
}

void TEqualizerFormSkinned::DrawVolumeLevelMeters()
{
    // Stays 0 with the meters switched off, so they are drawn empty once and then left alone.
    int left = 0, right = 0;
    if (LevelMetersEnabled) {
        AudioGetLevel();
        // One value carries both channels: left in the low 16 bits, right in the high ones.
        left = int(ChannelLevel & 0xFFFF);
        right = int(ChannelLevel >> 16);
    }
    // Maps 0 to 128 onto frames 0 to 31: 64 gives 15 and 128 gives 31. Louder levels stay at 31.
    const int leftFrame = std::min(left * 31 / 128, 31), rightFrame = std::min(right * 31 / 128, 31);
    if (MeterInputs(leftFrame, rightFrame) == metersDrawnFrom_)
        return;
    TCanvas& canvas = LevelBitmap.Canvas();
    const TRect all = Rect(0, 0, LevelWidth, LevelHeight);
    // Both meters go through the one bitmap, so the left must be copied out before the right is
    // drawn over it.
    EQVisualEffectsVolLevelImageList->Draw(canvas, 0, 0, leftFrame);
    EQLeftVolLevelCanvas->Canvas().CopyRect(all, canvas, all);
    EQVisualEffectsVolLevelImageList->Draw(canvas, 0, 0, rightFrame);
    EQRightVolLevelCanvas->Canvas().CopyRect(all, canvas, all);
    // Taken after drawing, as in DrawVisualFrom, because the image keys have changed by now.
    metersDrawnFrom_ = MeterInputs(leftFrame, rightFrame);
    ++drawings_;
}
