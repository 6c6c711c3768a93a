/*
 * Dresses the four windows in a Winamp skin, driven by two tables. One gives sizes and places of
 * components; the other says, bitmap by bitmap, which rectangles are cut into which image list or
 * image and which frame a control shows first. LoadSkin sets the file names, applies sizes and
 * slider records, then places, and after that works through the sheets in order, with extra steps
 * tied to certain bitmaps. The slider records are shared state: both the places and the slider
 * sheets depend on them, so they must be set before either is used. Frame numbers follow from the
 * order in which pieces are added, so moving a piece means renumbering the frames shown.
 */
#include "skins/WinAmpSkin.h"

#include "platform/Conversions.h"
#include "platform/ui/PlainForm.h"

#include <cstdint>

TWinAmpSkinForm* WinAmpSkinForm = nullptr;

namespace {

// A row holds window, component, width, height, left and top, then optionally a component the
// place is relative to and a slider record. Rows without a place only size their component. The
// three slider knobs have NotSet as left and carry the address of their record, so the table can
// be built once while the record's values change later.
std::vector<TSkinGeometry> Rows()
{
    std::vector<TSkinGeometry> g = {
        // Deck controls.
        {swDeck, "MainImage", 275, 116, 0, 0},
        {swDeck, "TitleBarImage", 274, 14, 0, 0},
        {swDeck, "MainMenuButton", 9, 9, 6, 3},
        {swDeck, "MinimizeWindowButton", 9, 9, 244, 3},
        {swDeck, "ToggleWindowButton", 9, 9, 254, 3},
        {swDeck, "CloseWindowButton", 9, 9, 264, 3},
        {swDeck, "BackwardButton", 23, 18, 16, 88},
        {swDeck, "PlayButton", 23, 18, 39, 88},
        {swDeck, "PauseButton", 23, 18, 62, 88},
        {swDeck, "StopButton", 23, 18, 85, 88},
        {swDeck, "ForwardButton", 23, 18, 108, 88},
        {swDeck, "EjectButton", 20, 16, 137, 90},
        {swDeck, "RepeatButton", 28, 15, 210, 90},
        {swDeck, "ShuffleButton", 47, 15, 164, 90},
        {swDeck, "EqualizerButton", 23, 12, 219, 58},
        {swDeck, "PlaylistButton", 23, 12, 242, 58},
        {swDeck, "MonoButton", 27, 12, 212, 41},
        {swDeck, "StereoButton", 29, 12, 240, 41},
        {swDeck, "VisualizationDrawingCanvas", 76, 16, 24, 43},
        {swDeck, "SongCurrectPlayingTimeWindow", 75, 13, 36, 26},
        {swDeck, "TransmissionImage", 3, 9, 24, 28},
        {swDeck, "PlayPauseStateImage", 9, 9, 26, 28},
        {swDeck, "KbpsTextWindow", 15, 6, 111, 43},
        {swDeck, "KhzTextWindow", 10, 6, 156, 43},
        {swDeck, "SongArtistWindow", 155, 6, 111, 27},
        {swDeck, "PlayerStatusWindow", 76, 16, 25, 44},
        {swDeck, "PosbarImage", 248, 10, 16, 72},
        {swDeck, "PosBarButton", 29, 10, 16, 72},
        {swDeck, "BalanceImage", 38, 13, 177, 57},
        {swDeck, "BalanceButton", 14, 11, NotSet, 58, "", &BalanceSliderRecord},
        {swDeck, "VolumeImage", 68, 13, 107, 57},
        {swDeck, "VolumeButton", 14, 11, NotSet, 58, "", &VolumeSliderRecord},
        // Placed although hidden.
        {swDeck, "PitchImage", 38, 13, 1, 97},
        {swDeck, "PitchButton", 14, 11, NotSet, 97, "", &PitchSliderRecord},
        // Deck image lists, each as large as the control it feeds.
        {swDeck, "PlayerMainButtonsImageList", 23, 18},
        {swDeck, "TitleBarImageList", 274, 14},
        {swDeck, "TitleBarButtonsImageList", 9, 9},
        {swDeck, "BalanceImageList", 38, 13},
        {swDeck, "BalanceButtonImageList", 14, 11},
        {swDeck, "PitchImageList", 38, 13},
        {swDeck, "PitchButtonImageList", 14, 11},
        {swDeck, "VolumeImageList", 68, 13},
        {swDeck, "VolumeButtonImageList", 14, 11},
        {swDeck, "PosBarImageList", 248, 10},
        {swDeck, "PosBarButtonImageList", 29, 10},
        {swDeck, "EQPLButtonImageList", 23, 12},
        {swDeck, "RepeatButtonImageList", 28, 15},
        {swDeck, "ShuffleButtonImageList", 47, 15},
        {swDeck, "MonoStereoButtonImageList", 29, 12},
        {swDeck, "PlayPauseStateImageList", 9, 9},
        {swDeck, "TransmissionImageList", 3, 9},
        {swDeck, "NumbersImageList", 9, 13},
        {swDeck, "FontSmallImageList", 5, 6},
        // Equalizer; its background image keeps the size it has.
        {swEqualizer, "EQMainImage", NotSet, NotSet, 0, 0},
        {swEqualizer, "EQTitleBarImage", 275, 14, 0, 0},
        {swEqualizer, "EQCloseWindowButton", 9, 9, 264, 3},
        {swEqualizer, "EQToggleWindowButton", 9, 9, 254, 3},
        {swEqualizer, "EQDiagramImageList", 113, 19},
        {swEqualizer, "EQDiagramImageCanvas", 113, 19, 86, 17},
        {swEqualizer, "EQDiagramPreAmpLine", 113, 1},
        {swEqualizer, "EQOnButton", 25, 12, 14, 18},
        {swEqualizer, "EQAutoButton", 33, 12, 39, 18},
        {swEqualizer, "EQPresetsButton", 44, 12, 217, 18},
        {swEqualizer, "EQPreAmpImage", 14, 63, 21, 38},
        {swEqualizer, "EQPreAmpButton", 11, 11, 22, 64},
    };
    // Band and knob lefts advance by 18: band 1 stands at 78 with its knob at 79, band 10 at 240
    // with its knob at 241.
    for (int n = 1; n <= 10; ++n) {
        g.push_back({swEqualizer, Numbered("EQBandImage", n), 14, 63, 78 + 18 * (n - 1), 38});
        g.push_back({swEqualizer, Numbered("EQBandButton", n), 11, 11, 79 + 18 * (n - 1), 64});
    }
    // A row may fix one dimension only: the top and bottom panels get a height with NotSet as
    // width, the side panels a width with NotSet as height.
    const std::vector<TSkinGeometry> rest = {
        {swEqualizer, "EQBandsImageList", 14, 63},
        {swEqualizer, "EQOnButtonImageList", 25, 12},
        {swEqualizer, "EQAutoButtonImageList", 33, 12},
        {swEqualizer, "EQPresetsButtonImageList", 44, 12},
        {swEqualizer, "EQBandButtonImageList", 11, 11},
        {swEqualizer, "EQTitleBarButtonsImageList", 9, 9},
        {swEqualizer, "EQTitleBarImageList", 275, 14},
        // Playlist editor; the title buttons stand at the right title piece's current place.
        {swPlaylist, "PLMainMenuButton", 9, 9},
        {swPlaylist, "PLCloseWindowButton", 9, 9, 14, 3, "PLTitleBarRightImage"},
        {swPlaylist, "PLToggleWindowButton", 9, 9, 4, 3, "PLTitleBarRightImage"},
        {swPlaylist, "PLTopPanel", NotSet, 20},
        {swPlaylist, "PLTitleBarLeftImage", 25, 20},
        {swPlaylist, "PLTitleBarRightImage", 25, 20},
        {swPlaylist, "PLTitleBarHorizontalImage", 25, 20},
        {swPlaylist, "PLTitleBarMainImage", 100, 20},
        {swPlaylist, "PLBottomPanel", NotSet, 38},
        {swPlaylist, "PLBottomLeftImage", 125, 38},
        {swPlaylist, "PLBottomRightImage", 150, 38},
        {swPlaylist, "PLBottomExtraImage1", 25, 38},
        {swPlaylist, "PLBottomExtraImage2", 75, 38},
        {swPlaylist, "PLTextWindow", 80, 6, 158, 11},
        {swPlaylist, "PLLeftPanel", 25, NotSet},
        {swPlaylist, "PLVerticalLeftImage", 25, 29},
        {swPlaylist, "PLRightPanel", 25, NotSet},
        {swPlaylist, "PLVerticalRightImage", 25, 29},
        {swPlaylist, "PLScrollImage", 8, 167},
        {swPlaylist, "PLScrollButton", 8, 18},
    };
    g.insert(g.end(), rest.begin(), rest.end());
    // The menus, menu by menu: panels, toggle, strip, buttons.
    const int toggleLeft[] = {14, 43, 72, 101, 256};
    // These panels are not named after their menu, so the array ties menu m to its button panel;
    // the form's component list uses the same order.
    const char* buttonPanels[] = {"Panel3", "Panel4", "Panel5", "Panel6", "Panel7"};
    for (int m = 1; m <= 5; ++m) {
        // A button is 18 high here: four make 72 for menu 2, three make 54 for the others.
        const int height = m == 2 ? 72 : 54;
        // 25 is the 3 wide strip plus the 22 wide button panel. The panels are only sized here;
        // the toggle alone gets a place.
        g.push_back({swPlaylist, Numbered("PLMenu", m, "Panel"), 25, height});
        g.push_back({swPlaylist, buttonPanels[m - 1], 22, height});
        g.push_back({swPlaylist, Numbered("ToggleMenu", m, "Button"), 22, 18, toggleLeft[m - 1], 8});
        g.push_back({swPlaylist, Numbered("PLMenu", m, "Image"), 3, height});
        for (int b = 1; b <= (m == 2 ? 4 : 3); ++b)
            g.push_back({swPlaylist, Numbered("PLMenu", m, Numbered("Button", b)), 22, 18});
    }
    // The list sizes must agree with the controls they feed, such as 22 by 18 for the menu
    // buttons, because pieces cut without a size of their own rely on them.
    const std::vector<TSkinGeometry> last = {
        {swPlaylist, "PLTitleBarMainImageList", 100, 20},
        {swPlaylist, "PLTitleBarRestImageList", 25, 20},
        {swPlaylist, "PLTitleBarButtonsImageList", 9, 9},
        {swPlaylist, "PLScrollButtonImageList", 8, 18},
        {swPlaylist, "PLMenuButtonsImageList", 22, 18},
        {swPlaylist, "PLRightCanvas", NotSet, 1025},
        // Visualisation window.
        {swVisEx, "VisExMainMenuButton", 9, 9, 6, 3, "VisExTitleBarLeftImage"},
        {swVisEx, "VisExCloseWindowButton", 9, 9, 14, 3, "VisExTitleBarRightImage"},
        {swVisEx, "VisExTopPanel", NotSet, 20},
        {swVisEx, "VisExTitleBarLeftImage", 25, 20},
        {swVisEx, "VisExTitleBarRightImage", 25, 20},
        {swVisEx, "VisExTitleBarHorizontalImage", 25, 20},
        {swVisEx, "VisExTitleBarMainImage", 100, 20},
        {swVisEx, "VisExBottomPanel", NotSet, 38},
        {swVisEx, "VisExBottomLeftImage", 125, 38},
        {swVisEx, "VisExBottomRightImage", 125, 38},
        {swVisEx, "VisExBottomExtraImage1", 25, 38},
        {swVisEx, "VisExBottomExtraImage2", 75, 38},
        {swVisEx, "VisExTextWindow", 80, 6, 150, 16},
        {swVisEx, "VisExLeftPanel", 11, NotSet},
        {swVisEx, "VisExVerticalLeftImage", 11, 29},
        {swVisEx, "VisExRightPanel", 8, NotSet},
        {swVisEx, "VisExVerticalRightImage", 8, 29},
        {swVisEx, "VisExTitleBarMainImageList", 100, 20},
        {swVisEx, "VisExTitleBarRestImageList", 25, 20},
        {swVisEx, "VisExTitleBarButtonsImageList", 9, 9},
        {swVisEx, "VisExRightCanvas", NotSet, 1025},
    };
    g.insert(g.end(), last.begin(), last.end());
    return g;
}

// The row of knob pictures below a track of that many frames, 15 pixels apart.
int KnobRow(const SliderRecord& record)
{
    // LastImageIndex counts from 0, hence the + 1. With 27 the track has 28 frames and the knobs
    // start at 15 * 28 + 2 = 422.
    return 15 * (record.LastImageIndex + 1) + 2;
}

// The sheet has one column per button, with the normal picture above the pressed one, so each
// button takes two neighbouring frames of the shared list.
TSkinSheet Buttons()
{
    TSkinSheet s{swDeck, &ButtonsBitmapFile};
    // The order is that of the columns in the bitmap; the loop index gives both the column and the
    // first frame.
    const char* buttons[] = {"BackwardButton", "PlayButton", "PauseButton", "StopButton", "ForwardButton"};
    for (int c = 0; c < 5; ++c) {
        // PlayButton, with c at 1, is cut at x 23 from y 0 and y 18 and becomes frames 2 and 3.
        AddRun(s.Pieces, 23 * c, 0, 0, 18, 2, "PlayerMainButtonsImageList");
        s.Shows.push_back({buttons[c], "PlayerMainButtonsImageList", 2 * c});
    }
    // The eject picture is 20 by 16, smaller than the list's 23 by 18, so it passes its own size
    // and a step of 16. Five pairs come before it, which makes its first frame 10.
    AddRun(s.Pieces, 115, 0, 0, 16, 2, "PlayerMainButtonsImageList", 20, 16);
    s.Shows.push_back({"EjectButton", "PlayerMainButtonsImageList", 10});
    return s;
}

TSkinSheet ShuffleRepeat()
{
    TSkinSheet s{swDeck, &ShuffleRepeatBitmapFile};
    AddRun(s.Pieces, 0, 0, 0, 15, 4, "RepeatButtonImageList");
    // The shuffle column begins at 28, right after the 28 wide repeat column, and has the same
    // four rows 15 apart.
    AddRun(s.Pieces, 28, 0, 0, 15, 4, "ShuffleButtonImageList");
    // Off and on of each button side by side, their pressed pictures 46 pixels to the right.
    for (int x : {0, 23})
        for (int y : {61, 73})
            AddRun(s.Pieces, x, y, 46, 0, 2, "EQPLButtonImageList");
    // The loops above fill four frames for x 0 and then four for x 23, so the equalizer button
    // owns frames 0 to 3 and the playlist button 4 to 7.
    s.Shows = {{"RepeatButton", "RepeatButtonImageList", 0},
               {"ShuffleButton", "ShuffleButtonImageList", 0},
               {"EqualizerButton", "EQPLButtonImageList", 0},
               {"PlaylistButton", "EQPLButtonImageList", 4}};
    return s;
}

TSkinSheet TitleBar()
{
    TSkinSheet s{swDeck, &TitleBarBitmapFile};
    AddRun(s.Pieces, 27, 0, 0, 15, 2, "TitleBarImageList");
    // Adds the pairs for main menu, minimize and close, in that order, as frames 0 to 5.
    for (int x : {0, 9, 18})
        AddRun(s.Pieces, x, 0, 0, 9, 2, "TitleBarButtonsImageList");
    // The fourth pair lies side by side at y 18, not in a column, and becomes frames 6 and 7 for
    // ToggleWindowButton.
    AddRun(s.Pieces, 0, 18, 9, 0, 2, "TitleBarButtonsImageList");
    s.Shows = {{"TitleBarImage", "TitleBarImageList", 0},
               {"MainMenuButton", "TitleBarButtonsImageList", 0},
               {"MinimizeWindowButton", "TitleBarButtonsImageList", 2},
               {"CloseWindowButton", "TitleBarButtonsImageList", 4},
               {"ToggleWindowButton", "TitleBarButtonsImageList", 6}};
    return s;
}

// A deck slider sheet: the track frames in a column from (trackX, 0), then the two knob
// pictures (knobH high) side by side below them.
TSkinSheet Slider(const std::string* file, const std::string& name, const SliderRecord& record, int trackX, int knobH)
{
    // The count of frames and the knob row both come from the record as it is now, so the record
    // must be filled in before this runs.
    TSkinSheet s{swDeck, file};
    const std::string track = name + "ImageList", knob = name + "ButtonImageList";
    AddRun(s.Pieces, trackX, 0, 0, 15, record.LastImageIndex + 1, track);
    // The knobs are 14 wide and 15 apart, which leaves one pixel between them.
    AddRun(s.Pieces, 0, KnobRow(record), 15, 0, 2, knob, 14, knobH);
    // The knob starts on its second picture, frame 1, while the position bar's knob starts on
    // frame 0.
    s.Shows = {{name + "Image", track, 0}, {name + "Button", knob, 1}};
    return s;
}

TSkinSheet PosBar()
{
    TSkinSheet s{swDeck, &PosBarBitmapFile};
    // The track is a single piece that takes the size of its list, 248 by 10; the knobs begin
    // right after it at x 248 and x 278.
    s.Pieces = {{0, 0, "PosBarImageList"}};
    AddRun(s.Pieces, 248, 0, 30, 0, 2, "PosBarButtonImageList");
    s.Shows = {{"PosbarImage", "PosBarImageList", 0}, {"PosBarButton", "PosBarButtonImageList", 0}};
    return s;
}

TSkinSheet MonoStereo()
{
    TSkinSheet s{swDeck, &MonoStereoBitmapFile};
    AddRun(s.Pieces, 0, 0, 0, 12, 2, "MonoStereoButtonImageList");
    // The mono pictures are 27 wide in a list of 29, so they state their own size. They follow the
    // stereo pair as frames 2 and 3.
    AddRun(s.Pieces, 29, 0, 0, 12, 2, "MonoStereoButtonImageList", 27, 12);
    // Both buttons start on the lower picture of their column, which is the second frame of each
    // pair.
    s.Shows = {{"StereoButton", "MonoStereoButtonImageList", 1}, {"MonoButton", "MonoStereoButtonImageList", 3}};
    return s;
}

TSkinSheet Text()
{
    TSkinSheet s{swDeck, &TextFontBitmapFile};
    // Each row adds 31 cells of 5 by 6, so the cell at a row and column is frame 31 * row +
    // column, and the second row starts at frame 31. No control shows a frame at first, hence no
    // Shows.
    for (int row = 0; row < 3; ++row)
        AddRun(s.Pieces, 0, 6 * row, 5, 0, 31, "FontSmallImageList");
    return s;
}

// The digits and the cell after them; the minus sign is cut from that cell later.
TSkinSheet Numbers()
{
    TSkinSheet s{swDeck, &NumbersBitmapFile};
    // Eleven cells 9 pixels apart: frames 0 to 9 are the digits and frame 10 is the cell at x 90.
    AddRun(s.Pieces, 0, 0, 9, 0, 11, "NumbersImageList");
    return s;
}

TSkinSheet EQMain()
{
    TSkinSheet s{swEqualizer, &EQMainBitmapFile};
    // This piece goes straight into an image and not a list. It states 275 by 116 because the
    // geometry row leaves the size of EQMainImage alone.
    s.Pieces = {{0, 0, "EQMainImage", 275, 116}};
    // A step of 0, 0 adds the same picture three times, so that the one at y 125 lands on frame 3.
    AddRun(s.Pieces, 0, 116, 0, 0, 3, "EQTitleBarButtonsImageList");
    s.Pieces.push_back({0, 125, "EQTitleBarButtonsImageList"});
    // Off, off pressed, on, on pressed.
    for (int x : {10, 128, 69, 187})
        s.Pieces.push_back({x, 119, "EQOnButtonImageList"});
    // The same four states in the same order, each 25 pixels, the width of the On button, to the
    // right of its counterpart: 10 becomes 35 and 187 becomes 212.
    for (int x : {35, 153, 94, 212})
        s.Pieces.push_back({x, 119, "EQAutoButtonImageList"});
    AddRun(s.Pieces, 0, 134, 0, 15, 2, "EQTitleBarImageList");
    AddRun(s.Pieces, 0, 164, 0, 12, 2, "EQBandButtonImageList");
    // The 28 band pictures lie in two rows of 14. The first row gives frames 0 to 13 and the one
    // at y 229 frames 14 to 27, so the two runs must stay in this order.
    AddRun(s.Pieces, 13, 164, 15, 0, 14, "EQBandsImageList");
    AddRun(s.Pieces, 13, 229, 15, 0, 14, "EQBandsImageList");
    AddRun(s.Pieces, 224, 164, 0, 12, 2, "EQPresetsButtonImageList");
    // The diagram background is added twice from the same spot, giving two equal frames.
    AddRun(s.Pieces, 0, 294, 0, 0, 2, "EQDiagramImageList");
    s.Pieces.push_back({0, 314, "EQDiagramPreAmpLine"});
    s.Shows = {{"EQCloseWindowButton", "EQTitleBarButtonsImageList", 0},
               {"EQOnButton", "EQOnButtonImageList", 0},
               {"EQAutoButton", "EQAutoButtonImageList", 0},
               {"EQTitleBarImage", "EQTitleBarImageList", 0},
               {"EQPreAmpButton", "EQBandButtonImageList", 0},
               {"EQPreAmpImage", "EQBandsImageList", 0},
               {"EQPresetsButton", "EQPresetsButtonImageList", 0}};
    // Knobs all start on frame 0, but band n starts on picture n, so the bands first show frames 1
    // to 10 while the pre-amp shows frame 0.
    for (int n = 1; n <= 10; ++n) {
        s.Shows.push_back({Numbered("EQBandButton", n), "EQBandButtonImageList", 0});
        s.Shows.push_back({Numbered("EQBandImage", n), "EQBandsImageList", n});
    }
    return s;
}

TSkinSheet Playlist()
{
    TSkinSheet s{swPlaylist, &PlaylistBitmapFile};
    AddRun(s.Pieces, 26, 0, 0, 21, 2, "PLTitleBarMainImageList");
    // Left corner, filler and right corner, two pictures each, give frames 0, 2 and 4 as the first
    // of each pair. Pictures are 20 high and 21 apart.
    for (int x : {0, 127, 153})
        AddRun(s.Pieces, x, 0, 0, 21, 2, "PLTitleBarRestImageList");
    // The button list gets four frames, and the close button shows frame 2. That picture is cut
    // from the title bar itself: the right corner begins at x 153 and the button stands at 14, 3
    // in it, so 167, 3 is exactly what lies under it. The repeated pieces hold the other frame
    // numbers in place.
    s.Pieces.insert(s.Pieces.end(), {{179, 0, "PLBottomExtraImage1"},
                                     {205, 0, "PLBottomExtraImage2"},
                                     {0, 42, "PLVerticalLeftImage"},
                                     {26, 42, "PLVerticalRightImage"},
                                     {52, 42, "PLTitleBarButtonsImageList"},
                                     {52, 42, "PLTitleBarButtonsImageList"},
                                     {167, 3, "PLTitleBarButtonsImageList"},
                                     {52, 42, "PLTitleBarButtonsImageList"}});
    AddRun(s.Pieces, 52, 53, 9, 0, 2, "PLScrollButtonImageList");
    // The left piece is 125 wide, so with a one pixel gap the right one starts at 126.
    s.Pieces.insert(s.Pieces.end(), {{0, 72, "PLBottomLeftImage"}, {126, 72, "PLBottomRightImage"}});
    s.Shows = {{"PLTitleBarMainImage", "PLTitleBarMainImageList", 0},
               {"PLTitleBarLeftImage", "PLTitleBarRestImageList", 0},
               {"PLTitleBarHorizontalImage", "PLTitleBarRestImageList", 2},
               {"PLTitleBarRightImage", "PLTitleBarRestImageList", 4},
               {"PLCloseWindowButton", "PLTitleBarButtonsImageList", 2},
               {"PLScrollButton", "PLScrollButtonImageList", 0}};
    // Menu m's buttons in a column from x0, 19 pixels apart, each normal then pressed.
    const int x0[] = {0, 54, 104, 154, 204};
    // Counts through all menus, since their buttons share one list; menu 1 uses frames 0 to 5, so
    // menu 2 starts at 6.
    int frame = 0;
    for (int m = 1; m <= 5; ++m)
        for (int b = 1; b <= (m == 2 ? 4 : 3); ++b) {
            // Button 3 of menu 2 is cut at x 54, y 149 and again 23 pixels to the right, and
            // becomes frames 10 and 11.
            AddRun(s.Pieces, x0[m - 1], 111 + 19 * (b - 1), 23, 0, 2, "PLMenuButtonsImageList");
            s.Shows.push_back({Numbered("PLMenu", m, Numbered("Button", b)), "PLMenuButtonsImageList", frame});
            frame += 2;
        }
    const int stripX[] = {48, 100, 150, 200, 250};
    // Toggle pictures are cut out of the bottom pieces, which start at y 72, so y 80 matches the
    // toggles' top of 8. The first four x values equal their lefts in the geometry; the fifth lies
    // 106 into the right piece at 126.
    const int toggleX[] = {14, 43, 72, 101, 232};
    for (int m = 1; m <= 5; ++m)
        s.Pieces.push_back({stripX[m - 1], 111, Numbered("PLMenu", m, "Image")});
    for (int m = 1; m <= 5; ++m)
        s.Pieces.push_back({toggleX[m - 1], 80, Numbered("ToggleMenu", m, "Button")});
    return s;
}

TSkinSheet VisEx()
{
    TSkinSheet s{swVisEx, &VisExBitmapFile};
    AddRun(s.Pieces, 26, 0, 0, 21, 2, "VisExTitleBarMainImageList");
    for (int x : {0, 127, 153})
        AddRun(s.Pieces, x, 0, 0, 21, 2, "VisExTitleBarRestImageList");
    // VisExBottomExtraImage2 is 75 wide but starts on the same 25 pixel filler as the first image;
    // LoadSkin draws over the remaining 50 pixels. The four title button pieces give frame 0 to
    // the menu button and frame 2 to the close button, both cut from the title bar where the
    // buttons stand.
    s.Pieces.insert(s.Pieces.end(), {{127, 81, "VisExBottomExtraImage1"},
                                     {127, 81, "VisExBottomExtraImage2"},
                                     {127, 42, "VisExVerticalLeftImage"},
                                     {139, 42, "VisExVerticalRightImage"},
                                     {6, 3, "VisExTitleBarButtonsImageList"},
                                     {6, 3, "VisExTitleBarButtonsImageList"},
                                     {167, 3, "VisExTitleBarButtonsImageList"},
                                     {148, 42, "VisExTitleBarButtonsImageList"},
                                     {0, 42, "VisExBottomLeftImage"},
                                     {0, 81, "VisExBottomRightImage"}});
    s.Shows = {{"VisExTitleBarMainImage", "VisExTitleBarMainImageList", 0},
               {"VisExTitleBarLeftImage", "VisExTitleBarRestImageList", 0},
               {"VisExTitleBarHorizontalImage", "VisExTitleBarRestImageList", 2},
               {"VisExTitleBarRightImage", "VisExTitleBarRestImageList", 4},
               {"VisExMainMenuButton", "VisExTitleBarButtonsImageList", 0},
               {"VisExCloseWindowButton", "VisExTitleBarButtonsImageList", 2}};
    return s;
}

// The slider records and minimum sizes a Winamp skin sets.
void SetSliderRecordsAndStates()
{
    // Must run before the places are applied and before the sheets are built: the knob rows have
    // no left of their own, and Slider reads LastImageIndex.
    SetDeckSliderRecord(BalanceSliderRecord, 27, 0, -12, 50);
    // Centres the knob on its track: 177 + (38 - 14) / 2 = 189.
    BalanceSliderRecord.ButtonLeft = 189;
    SetDeckSliderRecord(PitchSliderRecord, 27, 0, -12, 50);
    PitchSliderRecord.ButtonLeft = 89;
    SetDeckSliderRecord(VolumeSliderRecord, 27, 21, -12, 78);
    VolumeSliderRecord.ButtonLeft = 150;
    SetDeckSliderRecord(PosBarSliderRecord, 0, 0, -10, 0);
    SetEqualizerAndPlaylistSliders();
    // The same 275 by 116 that LoadSkin finally gives the windows.
    PLMinWidth = 275;
    PLMinHeight = 116;
    VisExMinWidth = 275;
    VisExMinHeight = 116;
}

// A decimal integer, or a hexadecimal one after "$" or "0x", with an optional sign.
bool TryColorNumber(const std::string& text, int& value)
{
    // Index of the first character after an optional sign; a prefix is looked for there, so "-$10"
    // is accepted as well as "$10".
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    std::size_t digits = i;
    if (text.compare(i, 1, "$") == 0)
        digits = i + 1;
    else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)
        digits = i + 2;
    // No prefix was found, so the whole text, sign included, is read as a decimal number.
    if (digits == i)
        return TryStrToInt(text, value);
    // A prefix without digits is refused, and so are more than eight digits, which would not fit
    // 32 bits. Leading zeros count towards the eight.
    if (digits == text.size() || text.size() - digits > 8)
        return false;
    // 64 bits hold eight hexadecimal digits and their negation without overflow.
    std::int64_t v = 0;
    for (std::size_t k = digits; k < text.size(); ++k) {
        const char c = text[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        v = v * 16 + digit;
    }
    // Going through the unsigned type wraps large values: "$FFFFFFFF" gives -1 and "-$10" gives
    // -16. On failure in the hexadecimal branch value stays as it was.
    value = static_cast<int>(static_cast<std::uint32_t>(text[0] == '-' ? -v : v));
    return true;
}

} // namespace

const std::vector<TSkinGeometry>& WinAmpSkinGeometry()
{
    // Built on the first call and kept, so callers may hold the reference. Slider values are still
    // current, because the rows point to the records.
    static const std::vector<TSkinGeometry> rows = Rows();
    return rows;
}

// Built anew on each call, since the slider sheets copy numbers out of the records. The order of
// the list is the order of loading, and LoadSkin hangs its extra steps on it.
std::vector<TSkinSheet> WinAmpSkinSheets()
{
    return {
        TSkinSheet{swDeck, &MainBitmapFile},
        Buttons(),
        ShuffleRepeat(),
        TitleBar(),
        Slider(&VolumeBitmapFile, "Volume", VolumeSliderRecord, 0, 13),
        Slider(&BalanceBitmapFile, "Balance", BalanceSliderRecord, 9, 11),
        Slider(&PitchBitmapFile, "Pitch", PitchSliderRecord, 9, 11),
        PosBar(),
        MonoStereo(),
        PlayPauseSheet(),
        Text(),
        Numbers(),
        EQMain(),
        Playlist(),
        VisEx(),
    };
}

// ---- viscolor.txt

std::optional<int> ParseColorComponent(const std::string& Part, char Separator)
{
    // Cuts at the separator, or keeps the whole text when there is none. The next cut, at the
    // first blank, drops anything after the number, so "41 // a," gives 41.
    std::string text = Part.substr(0, Part.find(Separator));
    text = text.substr(0, text.find(' '));
    int value = 0;
    if (!TryColorNumber(text, value))
        return std::nullopt;
    // A number that is too large loses its last character and is read once more: "2555" becomes
    // 255 and "300" becomes 30. It happens only once, so "9999" comes back as 999.
    if (value > 255) {
        text.pop_back();
        if (!TryColorNumber(text, value))
            return std::nullopt;
    }
    return value;
}

std::optional<TColor> ParseRGBLine(const std::string& Line)
{
    // The added blank ends the last number too, so the search for a separator below finds one as
    // long as anything is left.
    std::string rest = Line + " ";
    std::int64_t color = 0;
    // The first number goes into the lowest byte: "24,33,41" gives 24 + 33 * 256 + 41 * 65536,
    // which is $292118.
    for (const std::int64_t weight : {1, 256, 65536}) {
        rest.erase(0, rest.find_first_not_of(" \t"));
        // A blank line has no colour, but a line that ends early does, with the missing components
        // as zero: "24,33" gives 24 + 33 * 256.
        if (rest.empty()) {
            if (weight == 1)
                return std::nullopt;
            break;
        }
        // Chosen afresh for each number from what remains of the line: a comma anywhere ahead wins
        // over a tab, and a tab over a blank.
        const char separator = rest.find(',') != std::string::npos    ? ','
                               : rest.find('\t') != std::string::npos ? '\t'
                                                                      : ' ';
        // One past the separator, so that erasing up to here consumes it and the next round starts
        // on the next number.
        const std::size_t end = rest.find(separator) + 1;
        const std::optional<int> component = ParseColorComponent(rest.substr(0, end), separator);
        if (!component)
            return std::nullopt;
        color += *component * weight;
        rest.erase(0, end);
    }
    // No masking: a component above 255 carries into the next byte.
    return static_cast<TColor>(static_cast<std::uint32_t>(color));
}

std::optional<TColor> VisColorFromLine(const std::string& Line)
{
    return ParseRGBLine(Line);
}

void ApplyVisColorLines(const std::vector<std::string>& Lines)
{
    // A line past the end counts like an unreadable one: no colour comes back and the targets keep
    // their present values. A short file therefore changes just the colours it has.
    auto color = [&Lines](std::size_t line) {
        return line < Lines.size() ? VisColorFromLine(Lines[line]) : std::nullopt;
    };
    auto apply = [](const std::optional<TColor>& c, std::initializer_list<TColor*> targets) {
        if (c)
            for (TColor* target : targets)
                *target = *c;
    };
    apply(color(0), {&VisBackgroundColor});
    apply(color(1), {&VisDotsColor});
    for (int k = 0; k < 16; ++k)
        apply(color(std::size_t(2 + k)), {&VisAnalyzerColors[15 - k]});
    for (int k = 0; k < 5; ++k)
        apply(color(std::size_t(18 + k)), {&VisOscilloscopeColors[4 - k], &VisOscilloscopeColors[4 + k]});
}

// ---- The loader

TWinAmpSkinForm::TWinAmpSkinForm() : TForm(PlainFormDescription("WinAmpSkinForm", "WinAmpSkinForm", 0, 0, false))
{
}

// The steps depend on each other: the sheets are cut by the sizes and slider records set before
// them, and the window sizes come last, when all pictures are in place.
void TWinAmpSkinForm::LoadSkin(const std::string& SkinPath)
{
    HideSkinSpecificControls();
    SetSkinFileNames();
    SetControlsSizes();
    SetControlsPositions();
    // The list is built here, after SetControlsSizes, so the slider sheets see this skin's frame
    // counts.
    for (const TSkinSheet& sheet : WinAmpSkinSheets()) {
        // Sheets are recognised by the address of their file name variable, so the text in it may
        // differ without affecting these tests.
        if (sheet.FileName == &TextFontBitmapFile)
            SkinKind = 1;
        // Colours and diagram geometry are set before this sheet is cut, so they are ready when
        // its painter runs below.
        if (sheet.FileName == &EQMainBitmapFile) {
            LoadVisColorFile(SkinPath);
            SetEQDiagramGeometry(12, 0, 2);
        }
        // The digits have their own loading and cutting, and the rest of the loop body is skipped
        // for them, the painter included.
        if (sheet.FileName == &NumbersBitmapFile) {
            LoadNumbersBitmap(sheet, SkinPath);
            continue;
        }
        const TBitmap bitmap = LoadSheet(sheet, SkinPath);
        // The main sheet has no pieces; its whole bitmap becomes the picture.
        if (sheet.FileName == &MainBitmapFile)
            SkinComponent<TImage>(swDeck, "MainImage").SetPicture(bitmap);
        if (sheet.FileName == &VisExBitmapFile) {
            // The 75-pixel bottom piece shows the 25-pixel filler three times.
            const TImage& filler = SkinComponent<TImage>(swVisEx, "VisExBottomExtraImage1");
            TCanvas& canvas = SkinComponent<TImage>(swVisEx, "VisExBottomExtraImage2").Canvas();
            // The cut has already filled the first third, so two more copies follow, at x 25 and x
            // 50.
            DrawImageAt(filler, filler.Width(), 0, canvas);
            DrawImageAt(filler, 2 * filler.Width(), 0, canvas);
        }
        // Comes after the filler is completed, so that a painter using the 75 pixel piece finds
        // all of it.
        RunSheetPainter(sheet);
        if (sheet.FileName == &PlaylistBitmapFile)
            LoadPlaylistTextFile(SkinPath);
    }
    LoadCursors(SkinPath);
    SetSkinnedWindowSizes(275, 116);
}

void TWinAmpSkinForm::HideSkinSpecificControls()
{
    SetSkinSpecificControlsVisible(false);
}

void TWinAmpSkinForm::SetSkinFileNames()
{
    SetWinAmpSkinFileNames();
}

void TWinAmpSkinForm::SetControlsSizes()
{
    ApplySkinSizes(WinAmpSkinGeometry());
    // Belongs to the sizing step so that SetControlsPositions, which runs next, finds the new
    // ButtonLeft values.
    SetSliderRecordsAndStates();
}

void TWinAmpSkinForm::SetControlsPositions()
{
    ApplySkinPositions(WinAmpSkinGeometry());
}

TBitmap TWinAmpSkinForm::LoadSheet(const TSkinSheet& Sheet, const std::string& SkinPath)
{
    return LoadSkinSheet(Sheet, SkinPath, DefaultWinampSkinFolder);
}

void TWinAmpSkinForm::LoadNumbersBitmap(const TSkinSheet& Sheet, const std::string& SkinPath)
{
    TBitmap bitmap;
    try {
        // The extended digits file is preferred. When it can't be opened or isn't a valid picture,
        // the plain digits file is loaded instead; other exceptions go on to the caller.
        bitmap.LoadFromFile(SkinFile(SkinPath, NumbersExBitmapFile));
    } catch (const EFOpenError&) {
        LoadSkinBitmap(bitmap, SkinPath, NumbersBitmapFile, DefaultWinampSkinFolder);
    } catch (const EInvalidGraphic&) {
        LoadSkinBitmap(bitmap, SkinPath, NumbersBitmapFile, DefaultWinampSkinFolder);
    }
    // The eleven cells are cut before the strip is copied, so they show the bitmap as it was
    // loaded.
    CutSkinSheet(Sheet, bitmap);
    TCanvas& canvas = bitmap.Canvas();
    // Copies a strip one pixel high within the bitmap to form the minus sign; right and bottom
    // edges are exclusive, hence the + 1. Only this local copy is altered, not the skin's file.
    canvas.CopyRect(Rect(MinusStripToX, MinusStripY, MinusStripToX + MinusStripWidth, MinusStripY + 1), canvas,
                    Rect(MinusStripX, MinusStripY, MinusStripX + MinusStripWidth, MinusStripY + 1));
    TImageList& digits = SkinComponent<TImageList>(swDeck, "NumbersImageList");
    // Must follow the copy, since it cuts the cell that now holds the minus sign, in the size of
    // the list's other pictures.
    CutToImageList(bitmap, MinusCellX, 0, digits.Width(), digits.Height(), digits);
}

void TWinAmpSkinForm::LoadVisColorFile(const std::string& SkinPath)
{
    std::vector<std::string> lines;
    // The lines are needed only until ApplyVisColorLines has read them, so they live in a local
    // list.
    LoadSkinTextFile(lines, SkinPath, VisColorFile, DefaultWinampSkinFolder);
    ApplyVisColorLines(lines);
}

void TWinAmpSkinForm::LoadPlaylistTextFile(const std::string& SkinPath)
{
    LoadSkinPlaylistText(SkinPath, DefaultWinampSkinFolder);
}

void TWinAmpSkinForm::LoadCursors(const std::string& SkinPath)
{
    // Only the skin's own folder is handed over here, without the default folder the other loading
    // steps pass along.
    LoadAndAssignSkinCursors(SkinPath);
}
