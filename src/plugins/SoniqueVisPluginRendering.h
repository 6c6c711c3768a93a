#pragma once
// The skinned window the visualisation plug-in draws in. The plug-in runs exactly while the
// window is shown; the window docks to the other skinned windows and is resized by its grip in
// whole frame tiles.
#include "shell/GeneralFunctions.h"

#include <string>

struct TDeckSettingsBlock;

class TSoniqueVisPluginRenderingForm : public TSkinnedForm {
public:
    TSoniqueVisPluginRenderingForm();

    TPanel *Panel1, *VisExTopPanel, *VisExLeftPanel, *VisExRightPanel, *VisExBottomPanel;
    TImage *VisExTitleBarLeftImage, *VisExTitleBarRightImage, *VisExMainMenuButton, *VisExCloseWindowButton;
    TImage *VisExVerticalLeftImage, *VisExVerticalRightImage, *VisExBottomLeftImage, *VisExBottomRightImage;
    TImage *VisExTitleBarMainImage, *VisExTitleBarHorizontalImage, *VisExBottomExtraImage1, *VisExBottomExtraImage2;
    TPaintBox *VisExTopCanvas, *VisExLeftCanvas, *VisExRightCanvas, *VisExBottomCanvas, *VisExTextWindow, *PaintBox1;
    TImageList *VisExTitleBarMainImageList, *VisExTitleBarRestImageList, *VisExTitleBarButtonsImageList;

    std::string VisPluginName;

    void VisExSaveControlsPositions(TDeckSettingsBlock& Settings);
    void VisExLoadControlsPositions(const TDeckSettingsBlock& Settings);
    void CalculateVisExMultipliers();
    void ConstructVisExView();
    void CheckIfVisFormIsSnappedToOtherForm();
    void HideAllVisExDebuggingControls();

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormHide(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDeactivate(QObject* Sender);
    void FormResize(QObject* Sender);
    void VisExFramePaint(QObject* Sender);
    void VisExTextWindowPaint(QObject* Sender);
    void VisExTopCanvasMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExTopCanvasMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void VisExTopCanvasMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExMainMenuButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExMainMenuButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExCloseWindowButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExCloseWindowButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExMainMenuButtonClick(QObject* Sender);
    void VisExCloseWindowButtonClick(QObject* Sender);
    void PaintBox1MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExBottomRightImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisExBottomRightImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void VisExBottomRightImageMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // The title bar's active or inactive frames.
    void ShowTitleFrames(bool Active);

protected:
    void Bind(TFormBinder& binder) override;
    // Every resize, the first one on showing included, runs FormResize.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The parts of ConstructVisExView.
    void DrawVisExTitleBar();
    void DrawVisExBorder(const TImage& Tile, TPaintBox& Canvas);
    void DrawVisExBottomBar();
    void PlaceVisExControls();
    void PlaceResizeGrip();
};

extern TSoniqueVisPluginRenderingForm* SoniqueVisPluginRenderingForm;
// Frame tile counts of the visualisation window.
extern int VisExHorizontalTiles, VisExVerticalTiles;

// Masks every floating-point exception on the calling thread (control word $133F on x87).
void MaskFloatingPointExceptions();
