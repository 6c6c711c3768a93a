#pragma once
// The skinned equalizer window: the pre-amplifier and ten band sliders, the On and Auto buttons,
// the title bar, the level meters and the visual area with its effects.
#include "audio/KestrovanAudioApi.h"
#include "shell/GeneralFunctions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the visual area shows: 0 oscilloscope, 1 band bars, 2 spectrum analyser, 3 the external
// visualisation window, 4 the equalizer curve. Other values show nothing until the next click.
extern std::uint8_t VisualEffectsMode;
// The oscilloscope's last y positions, left and right, of every sample pair it drew.
extern std::array<std::array<std::int16_t, 2>, WaveDataFrames> OscilloscopePoints;

// The preferences dialog's visualisation plug-in commands, run by a click on the visual area
// with the equalizer window as the sender; nothing runs while they are unset.
extern TNotifyEvent StartVisPluginCommand;
extern TNotifyEvent StopVisPluginCommand;

// The largest magnitude (at least 0) of the FFT block's bins between the two frequencies.
long double GetSpectrumPeakInRange(const TFFTData& FFT, double LowHz, double HighHz);
// Fetches the spectrum and fills EQBandSpectrumLevels from it.
void CalculateEQBandSpectrumLevels();
// The curve's control point T quarters of the way from A to B.
TPoint InterpolateCurvePoint(TPoint A, TPoint B, int T);

class TEqualizerFormSkinned : public TSkinnedForm {
public:
    TEqualizerFormSkinned();

    TImage *EQMainImage, *EQTitleBarImage, *EQMainMenuButton, *EQToggleWindowButton, *EQCloseWindowButton;
    TImage *EQOnButton, *EQAutoButton, *EQPresetsButton, *EQPreAmpImage, *EQPreAmpButton, *EQDiagramPreAmpLine;
    std::array<TImage*, EQBandCount> EQBandImages, EQBandButtons;
    TPaintBox *EQDiagramImageCanvas, *EQLeftVolLevelCanvas, *EQRightVolLevelCanvas;
    TImageList *EQDiagramImageList, *EQBandsImageList, *EQOnButtonImageList, *EQAutoButtonImageList,
        *EQPresetsButtonImageList, *EQBandButtonImageList, *EQTitleBarButtonsImageList, *EQTitleBarImageList,
        *EQVisualEffectsImageList, *EQVisualEffectsVolLevelImageList;
    TTimer* Timer1;

    // The meters' and the visual area's pictures, drawn before each copy to the window.
    TBitmap LevelBitmap, VisualBitmap;

    // The slider records' values into the front-end's equalizer inputs.
    void StoreEqualizerValues();
    // A knob let go: released frame, marquee back on, values stored and applied.
    void UpdateEqualizerControl(TImage& Knob, const TImageList& KnobImages);
    // Every slider to its middle, as a double click does; nothing stored or applied.
    void ResetEQBands();
    void EQSaveControlsPositions();
    void EQLoadControlsPositions();
    void HideAllEqualizerFormSkinnedDebuggingControls();
    void CheckIfEQFormIsSnappedToOtherForm();

    // The visual area.
    void DrawEQDiagramImage();
    void DrawOscilloscope();
    void DrawOscilloscopeWinAmp();
    void DrawEQBandSpectrum();
    void DrawEQBandSpectrumWinAmp(TPaintBox& PaintBox, int Step);
    void DrawSpectrumAnalyzer();
    void DrawSpectrumAnalyzerWinAmp(TPaintBox& PaintBox, int Step);
    void DrawVolumeLevelMeters();

    // Handlers. The eleven sliders share one set, found by the sender.
    void SliderMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SliderMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void SliderMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SliderDblClick(QObject* Sender);
    void SliderClick(QObject* Sender);
    void ToggleButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToggleButtonMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void ToggleButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EQOnButtonClick(QObject* Sender);
    void EQAutoButtonClick(QObject* Sender);
    // The plain buttons' pressed and released frames.
    void ButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EQPresetsButtonClick(QObject* Sender);
    void EQCloseWindowButtonClick(QObject* Sender);
    void VolLevelCanvasClick(QObject* Sender);
    void EQTitleBarImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EQTitleBarImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void EQTitleBarImageMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EQDiagramImageCanvasPaint(QObject* Sender);
    void EQDiagramImageCanvasClick(QObject* Sender);
    // A tick that draws nothing rests the timer while no song plays, or while its mode and
    // meters do not follow the sound; this wakes it again once there is something to draw.
    void Timer1Timer(QObject* Sender);
    void WakeVisualEffects();
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormHide(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDeactivate(QObject* Sender);

protected:
    void Bind(TFormBinder& binder) override;

private:
    struct TSlider {
        TImage* Knob;
        TImage* Track;
        SliderRecord* Record;
        int Band;  // -1 for the pre-amplifier
    };
    TSlider SliderOf(QObject* Sender) const;
    // The On or Auto button: picture, frames and the four-state value.
    struct TToggle {
        TImage* Image;
        TImageList* List;
        int* State;
    };
    TToggle ToggleOf(QObject* Sender) const;
    // The Presets, close and main-menu buttons with their frames.
    struct TPlainButton {
        TImage* Image;
        TImageList* List;
        int Normal;
        int Pressed;
    };
    TPlainButton PlainButtonOf(QObject* Sender) const;
    std::array<TSlider, EQBandCount + 1> Sliders() const;
    // The slider's value, taken from its knob's hint, in the deck's artist window.
    void ShowSliderText(const TSlider& Slider);
    // The copy of the visual bitmap into the visual area.
    void ShowVisualBitmap();

    // What a drawing was made from: the settings, the sound data and the cache keys of every
    // picture it reads or writes. A tick whose inputs equal those of the last drawing would
    // make the picture that is shown already, and draws nothing.
    using TDrawingInputs = std::vector<qint64>;
    TDrawingInputs VisualInputs(const void* Data, std::size_t Size) const;
    TDrawingInputs MeterInputs(int LeftFrame, int RightFrame) const;
    // Draws an animated effect of the sound data into the visual area, unless nothing changed.
    template <class TData, class TDraw>
    void DrawVisualFrom(const TData& Data, TDraw Draw);
    TDrawingInputs visualDrawnFrom_, metersDrawnFrom_;
    // Draws the tick's visual effect and the level meters; true when either changed.
    bool DrawVisualEffects();
    unsigned drawings_ = 0;
    bool visualsResting_ = false;
};

extern TEqualizerFormSkinned* EqualizerFormSkinned;

// The docking checks of the equalizer, the playlist editor and the visualisation window.
void CheckIfSkinnedFormsAreSnapped();
