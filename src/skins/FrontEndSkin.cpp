/*
 * Builds two constant tables, one of control sizes and places and one of bitmap sheets, and drives
 * the loading of a skin folder from them. Each sheet pairs a pointer to a file-name variable with
 * the pieces to cut from that bitmap and the frames to show in the controls afterwards. LoadSkin
 * applies the geometry rows first and then goes through the sheets in table order, doing extra
 * work around the font, equalizer and playlist sheets. Controls and image lists are tied to the
 * tables by name strings, so a name must match between the geometry rows and the sheets. The
 * tables are built once, while the file names and slider records they point to are shared state
 * that each load sets again.
 */
#include "skins/FrontEndSkin.h"

#include <utility>

// Starts null and the constructor does not set it, so whoever creates the window has to assign it
// before anyone uses it.
TFrontEndSkinForm* FrontEndSkinForm = nullptr;

namespace {

// Builds the geometry table in one fixed order. Rows with four values give only a size, which is
// how image lists and controls without a place of their own appear; NotSet stands where a row
// gives no number for a dimension. The knobs of balance, volume and pitch have NotSet as their
// left value and carry a pointer to their slider record instead. The sizes matter to the sheets as
// well, because a sheet piece names only a source corner and a target, never a width or height.
std::vector<TSkinGeometry> Rows()
{
    std::vector<TSkinGeometry> g = {
        // Deck controls.
        {swDeck, "MainImage", 300, 130, 0, 0},
        {swDeck, "BackwardButton", 30, 20, 57, 108},
        {swDeck, "PlayButton", 30, 20, 88, 108},
        {swDeck, "PauseButton", 30, 20, 119, 108},
        {swDeck, "StopButton", 30, 20, 150, 108},
        {swDeck, "ForwardButton", 30, 20, 181, 108},
        {swDeck, "EjectButton", 30, 20, 213, 108},
        {swDeck, "RepeatButton", 55, 16, 0, 15},
        {swDeck, "ShuffleButton", 55, 16, 0, 31},
        {swDeck, "EqualizerButton", 55, 16, 0, 47},
        {swDeck, "PlaylistButton", 55, 16, 0, 63},
        {swDeck, "PosbarImage", 184, 15, 58, 89},
        {swDeck, "PosBarButton", 26, 9, 58, 89},
        {swDeck, "BalanceImage", 55, 13, 244, 97},
        {swDeck, "BalanceButton", 5, 11, NotSet, 97, "", &BalanceSliderRecord},
        {swDeck, "VolumeImage", 13, 55, 265, 29},
        {swDeck, "VolumeButton", 11, 5, NotSet, 29, "", &VolumeSliderRecord},
        {swDeck, "MonoButton", 32, 13, 57, 56},
        {swDeck, "StereoButton", 32, 13, 92, 56},
        {swDeck, "TitleBarImage", 300, 15, 0, 0},
        {swDeck, "MainMenuButton", 9, 9, 3, 3},
        {swDeck, "MinimizeWindowButton", 9, 9, 276, 3},
        {swDeck, "ToggleWindowButton", 9, 9, 253, 3},
        {swDeck, "CloseWindowButton", 9, 9, 288, 3},
        {swDeck, "VisualizationDrawingCanvas", 76, 16, 24, 243},
        {swDeck, "SongCurrectPlayingTimeWindow", 48, 13, 138, 43},
        {swDeck, "SongTotalTimeWindow", 48, 13, 201, 43},
        {swDeck, "TransmissionImage", 3, 9, 63, 45},
        {swDeck, "PlayPauseStateImage", 9, 9, 65, 45},
        {swDeck, "KbpsTextWindow", 24, 13, 126, 56},
        {swDeck, "KhzTextWindow", 40, 13, 191, 56},
        {swDeck, "MP3Button", 60, 16, 58, 72},
        {swDeck, "MODButton", 60, 16, 120, 72},
        {swDeck, "CDButton", 60, 16, 182, 72},
        {swDeck, "SongArtistWindow", 192, 13, 57, 17},
        {swDeck, "SongTitleWindow", 192, 13, 57, 30},
        {swDeck, "PlayerStatusWindow", 56, 13, 81, 43},
        {swDeck, "PitchImage", 55, 13, 1, 97},
        {swDeck, "PitchButton", 5, 11, NotSet, 97, "", &PitchSliderRecord},
        // Deck image lists.
        {swDeck, "PlayerMainButtonsImageList", 30, 20},
        {swDeck, "TitleBarImageList", 300, 15},
        {swDeck, "TitleBarButtonsImageList", 9, 9},
        {swDeck, "BalanceImageList", 55, 13},
        {swDeck, "BalanceButtonImageList", 5, 11},
        {swDeck, "PitchImageList", 55, 13},
        {swDeck, "PitchButtonImageList", 5, 11},
        {swDeck, "VolumeImageList", 13, 55},
        {swDeck, "VolumeButtonImageList", 11, 5},
        {swDeck, "PosBarImageList", 184, 15},
        {swDeck, "PosBarButtonImageList", 26, 9},
        {swDeck, "EQPLButtonImageList", 55, 16},
        {swDeck, "RepeatButtonImageList", 55, 16},
        {swDeck, "ShuffleButtonImageList", 55, 16},
        {swDeck, "MonoStereoButtonImageList", 32, 13},
        {swDeck, "PlayPauseStateImageList", 9, 9},
        {swDeck, "TransmissionImageList", 3, 9},
        {swDeck, "NumbersImageList", 8, 13},
        {swDeck, "FontSmallImageList", 8, 13},
        {swDeck, "MP3MODCDImageList", 60, 16},
        // Equalizer controls.
        {swEqualizer, "EQMainImage", 300, 130, 0, 0},
        {swEqualizer, "EQTitleBarImage", 300, 15, 0, 0},
        {swEqualizer, "EQMainMenuButton", 9, 9, 3, 3},
        {swEqualizer, "EQCloseWindowButton", 9, 9, 288, 3},
        {swEqualizer, "EQToggleWindowButton", 9, 9, 254, 3},
        {swEqualizer, "EQDiagramImageCanvas", 156, 37, 75, 16},
        {swEqualizer, "EQDiagramPreAmpLine", 152, 1, 77, 40},
        {swEqualizer, "EQOnButton", 25, 12, 259, 30},
        {swEqualizer, "EQAutoButton", 33, 12, 21, 22},
        {swEqualizer, "EQPresetsButton", 44, 12, 15, 38},
        {swEqualizer, "EQPreAmpImage", 13, 65, 265, 58},
        {swEqualizer, "EQPreAmpButton", 11, 11, 266, 64},
    };
    // The ten band tracks stand 18 pixels apart: band 1 at x 66, band 2 at 84, band 10 at 66 + 18
    // * 9 = 228.
    for (int n = 1; n <= 10; ++n)
        g.push_back({swEqualizer, Numbered("EQBandImage", n), 13, 65, 66 + 18 * (n - 1), 58});
    // Each knob is 11 wide on a 13 wide track, so it starts one pixel further right than its
    // track: band 1 at 67, band 10 at 229. Changing the spacing in one loop requires the same
    // change in the other.
    for (int n = 1; n <= 10; ++n)
        g.push_back({swEqualizer, Numbered("EQBandButton", n), 11, 11, 67 + 18 * (n - 1), 64});
    const std::vector<TSkinGeometry> rest = {
        {swEqualizer, "EQLeftVolLevelCanvas", 13, 65, 21, 57},
        {swEqualizer, "EQRightVolLevelCanvas", 13, 65, 38, 57},
        {swEqualizer, "EQDiagramImageList", 156, 37},
        {swEqualizer, "EQBandsImageList", 13, 65},
        {swEqualizer, "EQOnButtonImageList", 25, 12},
        {swEqualizer, "EQAutoButtonImageList", 33, 12},
        {swEqualizer, "EQPresetsButtonImageList", 44, 12},
        {swEqualizer, "EQBandButtonImageList", 11, 11},
        {swEqualizer, "EQTitleBarButtonsImageList", 9, 9},
        {swEqualizer, "EQTitleBarImageList", 300, 15},
        {swEqualizer, "EQVisualEffectsImageList", 15, 33},
        {swEqualizer, "EQVisualEffectsVolLevelImageList", 13, 65},
        // Playlist editor.
        {swPlaylist, "PLTopPanel", NotSet, 20},
        {swPlaylist, "PLBottomPanel", NotSet, 38},
        {swPlaylist, "PLLeftPanel", 25, NotSet},
        {swPlaylist, "PLRightPanel", 25, NotSet},
        {swPlaylist, "PLMainMenuButton", 9, 9, 3, 3, "PLTitleBarLeftImage"},
        {swPlaylist, "PLCloseWindowButton", 9, 9, 13, 3, "PLTitleBarRightImage"},
        {swPlaylist, "PLToggleWindowButton", 9, 9, 4, 3, "PLTitleBarRightImage"},
        {swPlaylist, "PLTitleBarLeftImage", 25, 20},
        {swPlaylist, "PLTitleBarRightImage", 25, 20},
        {swPlaylist, "PLTitleBarHorizontalImage", 25, 20},
        {swPlaylist, "PLTitleBarMainImage", 100, 20},
        {swPlaylist, "PLBottomLeftImage", 125, 38},
        {swPlaylist, "PLBottomRightImage", 150, 38},
        {swPlaylist, "PLBottomExtraImage1", 25, 38},
        {swPlaylist, "PLBottomExtraImage2", 75, 38},
        {swPlaylist, "PLTextWindow", 120, 13, 150, 11},
        {swPlaylist, "PLVerticalLeftImage", 25, 29},
        {swPlaylist, "PLVerticalRightImage", 25, 29},
        {swPlaylist, "PLScrollImage", 8, 167},
        {swPlaylist, "PLScrollButton", 8, 18},
        {swPlaylist, "ToggleMenu1Button", 28, 20, 1, 8},
        {swPlaylist, "ToggleMenu2Button", 28, 20, 33, 8},
        {swPlaylist, "ToggleMenu3Button", 28, 20, 65, 8},
        {swPlaylist, "ToggleMenu4Button", 28, 20, 97, 8},
        {swPlaylist, "ToggleMenu5Button", 28, 20, 129, 8},
        {swPlaylist, "PLMenu1Panel", 31, 60},
        {swPlaylist, "PLMenu2Panel", 31, 80},
        {swPlaylist, "PLMenu3Panel", 31, 60},
        {swPlaylist, "PLMenu4Panel", 31, 60},
        {swPlaylist, "PLMenu5Panel", 31, 60},
        {swPlaylist, "Panel3", 28, 60},
        {swPlaylist, "Panel4", 28, 80},
        {swPlaylist, "Panel5", 28, 60},
        {swPlaylist, "Panel6", 28, 60},
        {swPlaylist, "Panel7", 28, 60},
        {swPlaylist, "PLMenu1Image", 3, 60},
        {swPlaylist, "PLMenu2Image", 3, 80},
        {swPlaylist, "PLMenu3Image", 3, 60},
        {swPlaylist, "PLMenu4Image", 3, 60},
        {swPlaylist, "PLMenu5Image", 3, 60},
    };
    // Appended after the loops so that the numbered bands keep their place between the fixed
    // equalizer rows.
    g.insert(g.end(), rest.begin(), rest.end());
    // Menu 2 has four buttons and the other four menus have three, 16 in all. The panel heights
    // above follow from this (4 * 20 = 80, 3 * 20 = 60), and Playlist() uses the same counts to
    // cut the buttons, so the three places must change together.
    for (int m = 1; m <= 5; ++m)
        for (int b = 1; b <= (m == 2 ? 4 : 3); ++b)
            g.push_back({swPlaylist, Numbered("PLMenu", m, Numbered("Button", b)), 28, 20});
    const std::vector<TSkinGeometry> last = {
        {swPlaylist, "PLTitleBarMainImageList", 100, 20},
        {swPlaylist, "PLTitleBarRestImageList", 25, 20},
        {swPlaylist, "PLTitleBarButtonsImageList", 9, 9},
        {swPlaylist, "PLScrollButtonImageList", 8, 18},
        {swPlaylist, "PLMenuButtonsImageList", 28, 20},
        {swPlaylist, "PLRightCanvas", NotSet, 1025},
        // Visualisation window.
        {swVisEx, "VisExTopPanel", NotSet, 15},
        {swVisEx, "VisExBottomPanel", NotSet, 25},
        {swVisEx, "VisExLeftPanel", 15, NotSet},
        {swVisEx, "VisExRightPanel", 15, NotSet},
        {swVisEx, "VisExMainMenuButton", 9, 9, 3, 3, "VisExTitleBarLeftImage"},
        {swVisEx, "VisExCloseWindowButton", 9, 9, 3, 3, "VisExTitleBarRightImage"},
        {swVisEx, "VisExTitleBarLeftImage", 15, 15},
        {swVisEx, "VisExTitleBarRightImage", 15, 15},
        {swVisEx, "VisExTitleBarHorizontalImage", 15, 15},
        {swVisEx, "VisExTitleBarMainImage", 100, 15},
        {swVisEx, "VisExBottomLeftImage", 30, 25},
        {swVisEx, "VisExBottomRightImage", 165, 25},
        {swVisEx, "VisExBottomExtraImage1", 15, 25},
        {swVisEx, "VisExBottomExtraImage2", 30, 25},
        {swVisEx, "VisExTextWindow", 150, 13, 150, 6},
        {swVisEx, "VisExVerticalLeftImage", 15, 15},
        {swVisEx, "VisExVerticalRightImage", 15, 15},
        {swVisEx, "VisExTitleBarMainImageList", 100, 15},
        {swVisEx, "VisExTitleBarRestImageList", 15, 15},
        {swVisEx, "VisExTitleBarButtonsImageList", 9, 9},
        {swVisEx, "VisExRightCanvas", NotSet, 1025},
    };
    g.insert(g.end(), last.begin(), last.end());
    return g;
}

// Describes the deck's background sheet. The background goes straight to its control, while the
// title bar and its buttons go to image lists because they have several states.
TSkinSheet DeckMain()
{
    TSkinSheet s{swDeck, &MainBitmapFile};
    // The background fills rows 0 to 129 and one row is left out before the title bar at 131. The
    // two title bar frames are 15 high but start 16 apart, which again leaves one row between
    // them.
    s.Pieces = {{0, 0, "MainImage"}, {0, 131, "TitleBarImageList"}, {0, 147, "TitleBarImageList"}};
    AddRun(s.Pieces, 0, 163, 9, 0, 6, "TitleBarButtonsImageList");
    s.Shows = {{"TitleBarImage", "TitleBarImageList", 0},
               {"MainMenuButton", "TitleBarButtonsImageList", 0},
               {"MinimizeWindowButton", "TitleBarButtonsImageList", 2},
               {"CloseWindowButton", "TitleBarButtonsImageList", 4},
               {"ToggleWindowButton", "TitleBarButtonsImageList", 6}};
    return s;
}

// Describes the six transport buttons, which share one image list and therefore depend on the
// order in which the columns are cut.
TSkinSheet PlayButtons()
{
    TSkinSheet s{swDeck, &ButtonsBitmapFile};
    const char* buttons[] = {"BackwardButton", "PlayButton",    "PauseButton",
                             "StopButton",     "ForwardButton", "EjectButton"};
    // Column c is appended as frames 2c and 2c + 1, so the order of the names above must be the
    // order of the columns in the bitmap. StopButton, for example, is c = 3: it is cut at x 90,
    // takes frames 6 and 7, and starts with frame 6.
    for (int c = 0; c < 6; ++c) {
        AddRun(s.Pieces, 30 * c, 0, 0, 20, 2, "PlayerMainButtonsImageList");
        s.Shows.push_back({buttons[c], "PlayerMainButtonsImageList", 2 * c});
    }
    return s;
}

// Two columns of four states 55 by 16.
TSkinSheet Toggles(const std::string* file, const std::string& leftList, const std::string& rightList,
                   std::vector<TSkinShow> shows)
{
    TSkinSheet s{swDeck, file};
    // The left column has to be cut first. When both lists are the same one, as for the equalizer
    // and playlist buttons, the left column becomes frames 0 to 3 and the right one 4 to 7, which
    // is why PlaylistButton starts at frame 4. With two separate lists both columns count from 0.
    AddRun(s.Pieces, 0, 0, 0, 16, 4, leftList);
    AddRun(s.Pieces, 55, 0, 0, 16, 4, rightList);
    s.Shows = std::move(shows);
    return s;
}

TSkinSheet MP3MODCD()
{
    TSkinSheet s{swDeck, &MP3MODCDBitmapFile};
    // The three columns go one after another into a single list, four frames each, so they begin
    // at frames 0, 4 and 8, the indexes used below.
    for (int x : {0, 60, 120})
        AddRun(s.Pieces, x, 0, 0, 16, 4, "MP3MODCDImageList");
    s.Shows = {{"MP3Button", "MP3MODCDImageList", 0},
               {"MODButton", "MP3MODCDImageList", 4},
               {"CDButton", "MP3MODCDImageList", 8}};
    return s;
}

// A deck slider sheet: 26 track frames in a row (horizontal steps) or column, then the knob's
// two frames starting at (knobX, knobY), knobStep apart.
TSkinSheet Slider(const std::string* file, const std::string& name, int dx, int dy, int knobX, int knobY, int knobDX,
                  int knobDY, int knobFrame)
{
    TSkinSheet s{swDeck, file};
    const std::string track = name + "ImageList", knob = name + "ButtonImageList";
    // One of dx and dy is 0, which decides whether the track frames lie in a row or in a column.
    // The non-zero step equals the track's size in that direction: 13 for volume, balance and
    // pitch, 15 for the position bar.
    AddRun(s.Pieces, 0, 0, dx, dy, 26, track);
    // The callers place the knob frames right behind the track frames: 26 * 13 = 338 for three of
    // the sheets and 26 * 15 = 390 for the position bar. A different frame count or step would
    // move these offsets too.
    AddRun(s.Pieces, knobX, knobY, knobDX, knobDY, 2, knob);
    // The position bar's track control is spelled "PosbarImage" in the geometry table, while its
    // lists and knob use "PosBar", so the name cannot be composed like the others.
    const std::string image = name == "PosBar" ? "PosbarImage" : name + "Image";
    s.Shows = {{image, track, 0}, {name + "Button", knob, knobFrame}};
    return s;
}

TSkinSheet MonoStereo()
{
    TSkinSheet s{swDeck, &MonoStereoBitmapFile};
    // The column at x 0 becomes frames 0 and 1, the column at x 32 frames 2 and 3. Both buttons
    // start with the second frame of their column, hence 1 for stereo and 3 for mono.
    AddRun(s.Pieces, 0, 0, 0, 13, 2, "MonoStereoButtonImageList");
    AddRun(s.Pieces, 32, 0, 0, 13, 2, "MonoStereoButtonImageList");
    s.Shows = {{"StereoButton", "MonoStereoButtonImageList", 1}, {"MonoButton", "MonoStereoButtonImageList", 3}};
    return s;
}

// Cuts the text font so that a frame's index equals the character code minus 32, the order the
// own-format glyph map expects.
TSkinSheet FontSmall()
{
    TSkinSheet s{swDeck, &TextFontBitmapFile};
    // The five rows hold 33, 26, 6, 26 and 4 glyphs, 95 in total, which covers codes 32 to 126.
    // The first row ends with code 64, so 'A' (65) is frame 33, the first glyph of the second row.
    // Adding or dropping a glyph in one row shifts every character after it.
    for (auto [y, count] : {std::pair{0, 33}, {13, 26}, {26, 6}, {39, 26}, {52, 4}})
        AddRun(s.Pieces, 0, y, 8, 0, count, "FontSmallImageList");
    return s;
}

TSkinSheet Numbers()
{
    TSkinSheet s{swDeck, &NumbersBitmapFile};
    AddRun(s.Pieces, 0, 0, 8, 0, 16, "NumbersImageList");
    return s;
}

// Describes the equalizer sheet, which packs the background, title bar, buttons, band tracks and
// diagram into one bitmap. The same bitmap also holds the colour columns that ReadColorColumns
// takes from it.
TSkinSheet EQMain()
{
    TSkinSheet s{swEqualizer, &EQMainBitmapFile};
    s.Pieces = {{0, 0, "EQMainImage"}, {0, 131, "EQTitleBarImageList"}, {0, 147, "EQTitleBarImageList"}};
    AddRun(s.Pieces, 0, 163, 9, 0, 4, "EQTitleBarButtonsImageList");
    AddRun(s.Pieces, 37, 163, 11, 0, 2, "EQBandButtonImageList");
    // The preset, on and auto buttons lie to the right of the band tracks, whose 14 columns of 14
    // pixels end at x 196. The auto column starts at 221 because the on button is 25 wide.
    AddRun(s.Pieces, 196, 175, 0, 12, 2, "EQPresetsButtonImageList");
    AddRun(s.Pieces, 196, 200, 0, 12, 4, "EQOnButtonImageList");
    AddRun(s.Pieces, 221, 200, 0, 12, 4, "EQAutoButtonImageList");
    // Two rows of 14 make 28 track frames in one list, the upper row being frames 0 to 13 and the
    // lower 14 to 27. A frame is 13 by 65, and the steps of 14 across and 66 down leave a
    // one-pixel gap.
    AddRun(s.Pieces, 0, 175, 14, 0, 14, "EQBandsImageList");
    AddRun(s.Pieces, 0, 241, 14, 0, 14, "EQBandsImageList");
    AddRun(s.Pieces, 0, 307, 157, 0, 2, "EQDiagramImageList");
    // The pre-amplifier line has a single state, so it is cut straight into its control and needs
    // no entry in Shows.
    s.Pieces.push_back({0, 345, "EQDiagramPreAmpLine"});
    s.Shows = {{"EQTitleBarImage", "EQTitleBarImageList", 0},
               {"EQMainMenuButton", "EQTitleBarButtonsImageList", 0},
               {"EQCloseWindowButton", "EQTitleBarButtonsImageList", 2},
               {"EQPreAmpButton", "EQBandButtonImageList", 0}};
    // The ten band knobs share their list with the pre-amplifier knob, and all of them start with
    // frame 0. The tracks further down are handled the same way.
    for (int n = 1; n <= 10; ++n)
        s.Shows.push_back({Numbered("EQBandButton", n), "EQBandButtonImageList", 0});
    s.Shows.push_back({"EQPresetsButton", "EQPresetsButtonImageList", 0});
    s.Shows.push_back({"EQOnButton", "EQOnButtonImageList", 0});
    s.Shows.push_back({"EQAutoButton", "EQAutoButtonImageList", 0});
    s.Shows.push_back({"EQPreAmpImage", "EQBandsImageList", 0});
    for (int n = 1; n <= 10; ++n)
        s.Shows.push_back({Numbered("EQBandImage", n), "EQBandsImageList", 0});
    return s;
}

// Fills two image lists and shows nothing, so no control changes when this sheet is loaded. The
// second run starts at y 34 because the frames of the first are 33 high and one row is left
// between them.
TSkinSheet Visuals()
{
    TSkinSheet s{swEqualizer, &VisualsBitmapFile};
    AddRun(s.Pieces, 0, 0, 15, 0, 18, "EQVisualEffectsImageList");
    AddRun(s.Pieces, 0, 34, 13, 0, 32, "EQVisualEffectsVolLevelImageList");
    return s;
}

// Describes the playlist sheet: window borders, title bar states, the scroll knob and the five
// pop-up menus. Border parts with one state go directly to their controls, the others through
// image lists.
TSkinSheet Playlist()
{
    TSkinSheet s{swPlaylist, &PlaylistBitmapFile};
    AddRun(s.Pieces, 26, 0, 0, 21, 2, "PLTitleBarMainImageList");
    // Each column adds two frames to the shared list: x 0 gives frames 0 and 1 for the left
    // corner, x 127 gives 2 and 3 for the repeated part, and x 153 gives 4 and 5 for the right
    // corner. The Shows entries 0, 2 and 4 rely on this order.
    for (int x : {0, 127, 153})
        AddRun(s.Pieces, x, 0, 0, 21, 2, "PLTitleBarRestImageList");
    s.Pieces.insert(s.Pieces.end(), {{179, 0, "PLBottomExtraImage1"},
                                     {205, 0, "PLBottomExtraImage2"},
                                     {0, 42, "PLVerticalLeftImage"},
                                     {26, 42, "PLVerticalRightImage"}});
    AddRun(s.Pieces, 52, 42, 10, 0, 4, "PLTitleBarButtonsImageList");
    AddRun(s.Pieces, 52, 53, 9, 0, 2, "PLScrollButtonImageList");
    s.Pieces.insert(s.Pieces.end(), {{0, 72, "PLBottomLeftImage"}, {126, 72, "PLBottomRightImage"}});
    s.Shows = {{"PLTitleBarMainImage", "PLTitleBarMainImageList", 0},
               {"PLTitleBarLeftImage", "PLTitleBarRestImageList", 0},
               {"PLTitleBarHorizontalImage", "PLTitleBarRestImageList", 2},
               {"PLTitleBarRightImage", "PLTitleBarRestImageList", 4},
               {"PLMainMenuButton", "PLTitleBarButtonsImageList", 0},
               {"PLCloseWindowButton", "PLTitleBarButtonsImageList", 2},
               {"PLScrollButton", "PLScrollButtonImageList", 0}};
    // Menu groups: each button normal then lit, the toggle below the last button; the strips last.
    int frame = 0;
    // The variable frame counts the pieces already sent to the button list, so it is only right
    // while each button adds exactly two pieces to that list. Groups 1 and 2 take 6 and 8 frames,
    // so group 3 starts at frame 14.
    for (int g = 1; g <= 5; ++g) {
        // A group is 62 pixels wide: a 3 pixel strip at its left edge, the normal button at offset
        // 4 and the lit one at 33, each 28 wide with a one-pixel gap. Group 2 therefore has its
        // buttons at x 66 and 95.
        const int x0 = 62 * (g - 1), buttons = g == 2 ? 4 : 3;
        for (int b = 1; b <= buttons; ++b) {
            const int y = 111 + 21 * (b - 1);
            s.Pieces.push_back({x0 + 4, y, "PLMenuButtonsImageList"});
            s.Pieces.push_back({x0 + 33, y, "PLMenuButtonsImageList"});
            s.Shows.push_back({Numbered("PLMenu", g, Numbered("Button", b)), "PLMenuButtonsImageList", frame});
            frame += 2;
        }
        // The toggle sits one 21 pixel step below the last button, at y 174 for three buttons and
        // 195 for the four of group 2. It goes to a control and not to the button list, so the
        // frame count stays unchanged.
        s.Pieces.push_back({x0 + 4, 111 + 21 * buttons, Numbered("ToggleMenu", g, "Button")});
    }
    // The strips start level with the first button. Only the corner is given here; their heights
    // of 60, or 80 for menu 2, come from the geometry rows.
    for (int g = 1; g <= 5; ++g)
        s.Pieces.push_back({62 * (g - 1), 111, Numbered("PLMenu", g, "Image")});
    return s;
}

// Describes the visualisation window's sheet, laid out like the playlist's but with 15 pixel high
// title bar frames 16 apart and without menus or a scroll knob.
TSkinSheet VisualsExternal()
{
    TSkinSheet s{swVisEx, &VisExBitmapFile};
    AddRun(s.Pieces, 16, 0, 0, 16, 2, "VisExTitleBarMainImageList");
    // As in the playlist sheet, the column order fixes the frames: left corner 0 and 1, repeated
    // part 2 and 3, right corner 4 and 5.
    for (int x : {0, 117, 133})
        AddRun(s.Pieces, x, 0, 0, 16, 2, "VisExTitleBarRestImageList");
    s.Pieces.insert(s.Pieces.end(), {{149, 0, "VisExBottomExtraImage1"},
                                     {165, 0, "VisExBottomExtraImage2"},
                                     {0, 32, "VisExVerticalLeftImage"},
                                     {16, 32, "VisExVerticalRightImage"}});
    AddRun(s.Pieces, 32, 32, 10, 0, 4, "VisExTitleBarButtonsImageList");
    s.Pieces.insert(s.Pieces.end(), {{0, 48, "VisExBottomLeftImage"}, {31, 48, "VisExBottomRightImage"}});
    s.Shows = {{"VisExTitleBarMainImage", "VisExTitleBarMainImageList", 0},
               {"VisExTitleBarLeftImage", "VisExTitleBarRestImageList", 0},
               {"VisExTitleBarHorizontalImage", "VisExTitleBarRestImageList", 2},
               {"VisExTitleBarRightImage", "VisExTitleBarRestImageList", 4},
               {"VisExMainMenuButton", "VisExTitleBarButtonsImageList", 0},
               {"VisExCloseWindowButton", "VisExTitleBarButtonsImageList", 2}};
    return s;
}

// The slider records, button states and minimum sizes the own format sets.
void SetSliderRecordsAndStates()
{
    SetDeckSliderRecord(BalanceSliderRecord, 25, 0, -12, 50);
    SetDeckSliderRecord(PitchSliderRecord, 25, 0, -12, 50);
    SetDeckSliderRecord(VolumeSliderRecord, 25, 21, 1, 78);
    SetDeckSliderRecord(PosBarSliderRecord, 25, 0, -12, 0);
    // Runs after the SetDeckSliderRecord calls so that this value is the one that stays. For the
    // volume slider, 266 centres the 11 pixel knob on the 13 pixel track at x 265.
    for (SliderRecord* r : {&BalanceSliderRecord, &PitchSliderRecord, &VolumeSliderRecord})
        r->ButtonLeft = 266;
    SetEqualizerAndPlaylistSliders();
    // The smallest sizes equal the 300 by 130 that LoadSkin gives the skinned windows at its end
    // and that the deck and equalizer backgrounds have.
    PLMinWidth = 300;
    PLMinHeight = 130;
    VisExMinWidth = 300;
    VisExMinHeight = 130;
}

// Fills the three 33-entry colour tables from single-pixel columns of the equalizer bitmap. It has
// to be given that sheet, since the coordinates mean nothing in another one.
void ReadColorColumns(const TBitmap& sheet)
{
    for (int k = 0; k <= 32; ++k) {
        // The rows run down from 271 to 303 while the index runs down from 32 to 0: k = 0 reads y
        // 271 into element 32, and k = 32 reads y 303 into element 0. Element 0 is thus the bottom
        // colour, matching DrawVisColumn, which draws upward from Colors[0].
        const int y = ColorColumnsBottom - 32 + k;
        EQSpectrumColors[32 - k] = sheet.Canvas().Pixel(SpectrumColorsX, y);
        EQOscilloscopeColors[32 - k] = sheet.Canvas().Pixel(OscilloscopeColorsX, y);
        EQSpareColors[32 - k] = sheet.Canvas().Pixel(SpareColorsX, y);
    }
}

} // namespace

const std::vector<TSkinGeometry>& FrontEndSkinGeometry()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The rows store addresses of the slider records, so later changes to the records
    // are visible through them.
    static const std::vector<TSkinGeometry> rows = Rows();
    return rows;
}

const std::vector<TSkinSheet>& FrontEndSkinSheets()
{
    // The sheets keep the addresses of the file-name variables and not their text. The table can
    // therefore be built once and still follow names set later, and LoadSkin can recognise a sheet
    // by its address.
    static const std::vector<TSkinSheet> sheets = {
        DeckMain(),
        PlayButtons(),
        Toggles(&ShuffleRepeatBitmapFile, "RepeatButtonImageList", "ShuffleButtonImageList",
                {{"RepeatButton", "RepeatButtonImageList", 0}, {"ShuffleButton", "ShuffleButtonImageList", 0}}),
        Toggles(&EQPLButtonsBitmapFile, "EQPLButtonImageList", "EQPLButtonImageList",
                {{"EqualizerButton", "EQPLButtonImageList", 0}, {"PlaylistButton", "EQPLButtonImageList", 4}}),
        MP3MODCD(),
        Slider(&VolumeBitmapFile, "Volume", 13, 0, 338, 0, 0, 5, 1),
        Slider(&BalanceBitmapFile, "Balance", 0, 13, 0, 338, 5, 0, 1),
        Slider(&PitchBitmapFile, "Pitch", 0, 13, 0, 338, 5, 0, 1),
        Slider(&PosBarBitmapFile, "PosBar", 0, 15, 0, 390, 26, 0, 0),
        MonoStereo(),
        PlayPauseSheet(),
        FontSmall(),
        Numbers(),
        EQMain(),
        Visuals(),
        Playlist(),
        VisualsExternal(),
    };
    return sheets;
}

TFrontEndSkinForm::TFrontEndSkinForm() : TForm(TFormDescription{.Name = "FrontEndSkinForm"})
{
}

// Runs the steps in a fixed order with nothing rolled back: if a sheet throws, the sheets after
// it, the cursors and the final window sizes are skipped, and what was already applied remains.
void TFrontEndSkinForm::LoadSkin(const std::string& SkinPath)
{
    ShowSkinSpecificControls();
    SetSkinFileNames();
    // Sizes have to be in place before the sheets are cut, because the pieces carry no width or
    // height. This step also resets the slider records, ahead of the positions whose rows point to
    // them.
    SetControlsSizes();
    SetControlsPositions();
    for (const TSkinSheet& sheet : FrontEndSkinSheets()) {
        // These tests compare addresses, so they pick out the intended sheet even if two variables
        // hold the same file name. SkinKind changes just before the font is loaded, because text
        // drawing chooses its glyph map by it; a failure in one of the eleven earlier sheets
        // leaves the previous value.
        if (sheet.FileName == &TextFontBitmapFile)
            SkinKind = 0;
        if (sheet.FileName == &EQMainBitmapFile)
            SetEQDiagramGeometry(16, 2, 6);
        const TBitmap bitmap = LoadSheet(sheet, SkinPath);
        // Needs the bitmap that LoadSheet has just returned, which lives only until the end of
        // this pass through the loop. It runs before the painter, so the painter already finds the
        // new colours.
        if (sheet.FileName == &EQMainBitmapFile)
            ReadColorColumns(bitmap);
        RunSheetPainter(sheet);
        // The playlist's text settings are read only once its bitmap has been cut and painted.
        if (sheet.FileName == &PlaylistBitmapFile)
            LoadPlaylistTextFile(SkinPath);
    }
    LoadCursors(SkinPath);
    SetSkinnedWindowSizes(300, 130);
}

void TFrontEndSkinForm::ShowSkinSpecificControls()
{
    SetSkinSpecificControlsVisible(true);
    SkinComponent<TControl>(swDeck, "PlayerStatusWindow").SetVisible(true);
}

void TFrontEndSkinForm::SetSkinFileNames()
{
    SetFrontEndSkinFileNames();
}

void TFrontEndSkinForm::SetControlsSizes()
{
    ApplySkinSizes(FrontEndSkinGeometry());
    // Calling SetControlsSizes on its own therefore also writes the slider records and the minimum
    // window sizes again, not just the control sizes.
    SetSliderRecordsAndStates();
}

void TFrontEndSkinForm::SetControlsPositions()
{
    ApplySkinPositions(FrontEndSkinGeometry());
}

TBitmap TFrontEndSkinForm::LoadSheet(const TSkinSheet& Sheet, const std::string& SkinPath)
{
    return LoadSkinSheet(Sheet, SkinPath, DefaultSkinFolder);
}

void TFrontEndSkinForm::LoadPlaylistTextFile(const std::string& SkinPath)
{
    LoadSkinPlaylistText(SkinPath, DefaultSkinFolder);
}

void TFrontEndSkinForm::LoadCursors(const std::string& SkinPath)
{
    // Unlike the bitmaps and the playlist text, the cursors are requested with the skin folder
    // alone; no default folder is passed along.
    LoadAndAssignSkinCursors(SkinPath);
}
