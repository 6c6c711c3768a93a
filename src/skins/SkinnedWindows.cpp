/*
 * Holds the shared record of the four skinned windows and builds, as plain data, the starting
 * contents of three of them. The three component functions return flat lists in which nesting
 * exists only through parent names, and SkinnedWindowDescription puts such a list into a form
 * description. Once forms exist and their pointers are stored in SkinnedWindows, SkinComponent
 * goes through Window and finds parts by the names given here, so renaming a component here breaks
 * each lookup that still uses the old name. ApplyListBoxStyle stands apart and works directly on a
 * Qt widget.
 */
#include "skins/SkinnedWindows.h"

#include "platform/ui/PlainForm.h"

#include <QPalette>
#include <QWidget>

#include <stdexcept>

// All four form pointers start null and the painters start empty, so a component lookup before the
// program fills this in ends in the exception thrown by Window.
TSkinnedWindows SkinnedWindows;

int PLMinWidth = 0, PLMinHeight = 0, VisExMinWidth = 0, VisExMinHeight = 0;
// Starts with the struct's defaults: black text on 0xA4C2C0, which in BBGGRR order is red C0,
// green C2, blue A4.
TPlaylistListBoxStyle PlaylistListBoxStyle;

// Turns the window number into its form, and is the single place where a window that is not set
// yet is caught. The result is never a null reference, which SkinComponent relies on when it calls
// FindComponent straight away.
TForm& TSkinnedWindows::Window(TSkinWindow window) const
{
    // The order must match TSkinWindow, since the enumerator is the index: swPlaylist is 2 and
    // picks the third entry. The index is not range-checked, so a new enumerator needs an entry
    // here too.
    TForm* forms[] = {Deck, Equalizer, Playlist, VisEx};
    TForm* form = forms[window];
    if (!form)
        throw std::logic_error("the skinned windows are not set");
    return *form;
}

void ApplyListBoxStyle(QWidget& List, const TPlaylistListBoxStyle& Style)
{
    // Works on a copy of the widget's palette and sets it back, so roles other than Text and Base
    // keep their colours. Without a colour group, setColor changes the active, inactive and
    // disabled groups alike.
    QPalette palette = List.palette();
    palette.setColor(QPalette::Text, ColorToQColor(Style.FontColor));
    palette.setColor(QPalette::Base, ColorToQColor(Style.Color));
    List.setPalette(palette);
    // An empty name keeps the present font. Otherwise only the family is replaced on a copy, so
    // size and weight stay as they were.
    if (!Style.FontName.empty()) {
        QFont font = List.font();
        font.setFamily(QString::fromStdString(Style.FontName));
        List.setFont(font);
    }
}

namespace {

// Common base of the three helpers below. Fields of the description not named here keep their own
// defaults.
TComponentDescription Control(TComponentKind kind, const std::string& name, const std::string& parent, int left,
                              int top, int width, int height, const std::string& hint, bool visible)
{
    return {.Kind = kind,
            .Name = name,
            .Parent = parent,
            .Left = left,
            .Top = top,
            .Width = width,
            .Height = height,
            .Hint = hint,
            .Visible = visible};
}

TComponentDescription Image(const std::string& name, const std::string& parent, int left, int top, int width,
                            int height, const std::string& hint = {}, bool visible = true)
{
    return Control(ckImage, name, parent, left, top, width, height, hint, visible);
}

TComponentDescription PaintBox(const std::string& name, const std::string& parent, int left, int top, int width,
                               int height, const std::string& hint = {})
{
    return Control(ckPaintBox, name, parent, left, top, width, height, hint, true);
}

TComponentDescription Panel(const std::string& name, const std::string& parent, int left, int top, int width,
                            int height, bool visible = true)
{
    return Control(ckPanel, name, parent, left, top, width, height, {}, visible);
}

// An image list gets no parent, position or hint; Width and Height are the size of one picture in
// it.
TComponentDescription ImageList(const std::string& name, int width, int height)
{
    return {.Kind = ckImageList, .Name = name, .Width = width, .Height = height};
}

} // namespace

// Every control here has an empty parent name, so all positions are relative to the window itself.
std::vector<TComponentDescription> EqualizerSkinComponents()
{
    std::vector<TComponentDescription> c = {
        Image("EQMainImage", "", 0, 0, 300, 130),
        Image("EQTitleBarImage", "", 0, 0, 300, 15, "Quorvel Audio Player Equalizer Title Bar"),
        Image("EQMainMenuButton", "", 3, 3, 9, 9),
        Image("EQToggleWindowButton", "", 254, 3, 9, 9, "Toggle Equalizer Window (Not Yet Supported)"),
        Image("EQCloseWindowButton", "", 288, 3, 9, 9, "Close Equalizer"),
        PaintBox("EQDiagramImageCanvas", "", 75, 16, 156, 37, "Visual Effects"),
        Image("EQDiagramPreAmpLine", "", 77, 40, 152, 1, "", false),
        Image("EQOnButton", "", 259, 30, 25, 12, "On/Off Equalizer"),
        Image("EQAutoButton", "", 21, 22, 33, 12, "Auto Equalizer Settings"),
        Image("EQPresetsButton", "", 15, 38, 44, 12, "Presets"),
        Image("EQPreAmpImage", "", 265, 58, 13, 65, "PreAmp Level"),
        Image("EQPreAmpButton", "", 266, 64, 11, 11),
    };
    // The ten bands are 18 pixels apart: band 1 starts at x 66, band 10 at 66 + 18 * 9 = 228. Each
    // 11-wide knob starts one pixel further right and so sits centred on its 13-wide track.
    for (int n = 1; n <= 10; ++n)
        c.push_back(Image("EQBandImage" + std::to_string(n), "", 66 + 18 * (n - 1), 58, 13, 65));
    for (int n = 1; n <= 10; ++n)
        c.push_back(Image("EQBandButton" + std::to_string(n), "", 67 + 18 * (n - 1), 64, 11, 11));
    // The third letter of the name tells the channels apart: "EQLeft..." has L at index 2 and goes
    // to x 21, "EQRight..." has R and goes to x 38.
    for (const char* name : {"EQLeftVolLevelCanvas", "EQRightVolLevelCanvas"})
        c.push_back(PaintBox(name, "", name[2] == 'L' ? 21 : 38, 57, 13, 65, "Output Volume Level"));
    // Only the first row spells out std::tuple; it fixes the element type of the list, and the
    // bare braces after it convert to that type. Keep it on whichever row comes first.
    for (auto [name, w, h] : {std::tuple{"EQDiagramImageList", 156, 37},
                              {"EQBandsImageList", 13, 65},
                              {"EQOnButtonImageList", 25, 12},
                              {"EQAutoButtonImageList", 33, 12},
                              {"EQPresetsButtonImageList", 44, 12},
                              {"EQBandButtonImageList", 11, 11},
                              {"EQTitleBarButtonsImageList", 9, 9},
                              {"EQTitleBarImageList", 300, 15},
                              {"EQVisualEffectsImageList", 15, 33},
                              {"EQVisualEffectsVolLevelImageList", 13, 65}})
        c.push_back(ImageList(name, w, h));
    return c;
}

// Positions are relative to the named parent: PLScrollImage at x 8 in PLRightPanel is at x 283 of
// the window. Top, middle and bottom heights add up to 20 + 72 + 38 = 130, and each parent is
// listed before its children.
std::vector<TComponentDescription> PlaylistSkinComponents()
{
    const std::string title = "Quorvel Audio Player Playlist Editor Title Bar";
    std::vector<TComponentDescription> c = {
        Panel("Panel1", "", 0, 0, 300, 130),
        Panel("PLTopPanel", "Panel1", 0, 0, 300, 20),
        Image("PLTitleBarLeftImage", "PLTopPanel", 0, 0, 25, 20, title),
        Image("PLTitleBarRightImage", "PLTopPanel", 275, 0, 25, 20, title),
        PaintBox("PLTopCanvas", "PLTopPanel", 25, 0, 250, 20, title),
        Image("PLMainMenuButton", "PLTopPanel", 3, 3, 9, 9),
        Image("PLToggleWindowButton", "PLTopPanel", 279, 3, 9, 9, "Toggle Playlist Window (Not Yet Supported)"),
        Image("PLCloseWindowButton", "PLTopPanel", 288, 3, 9, 9, "Close PlayList Editor"),
        Panel("PLLeftPanel", "Panel1", 0, 20, 25, 72),
        Image("PLVerticalLeftImage", "PLLeftPanel", 0, 0, 25, 29),
        PaintBox("PLLeftCanvas", "PLLeftPanel", 0, 29, 25, 43),
        Panel("PLRightPanel", "Panel1", 275, 20, 25, 72),
        Image("PLVerticalRightImage", "PLRightPanel", 0, 0, 25, 29),
        Image("PLRightCanvas", "PLRightPanel", 0, 29, 25, 43),
        Image("PLScrollImage", "PLRightPanel", 8, 0, 8, 72),
        Image("PLScrollButton", "PLRightPanel", 8, 0, 8, 18),
        Panel("PLBottomPanel", "Panel1", 0, 92, 300, 38),
        Image("PLBottomLeftImage", "PLBottomPanel", 0, 0, 125, 38),
        PaintBox("PLBottomCanvas", "PLBottomPanel", 125, 0, 25, 38),
        Image("PLBottomRightImage", "PLBottomPanel", 150, 0, 150, 38),
        PaintBox("PLTextWindow", "PLBottomPanel", 150, 11, 120, 13, "Playlist Info"),
        Panel("Panel2", "Panel1", 12, 20, 268, 72),
        Image("PLTitleBarMainImage", "Panel1", 0, 0, 100, 20, title, false),
        Image("PLTitleBarHorizontalImage", "Panel1", 0, 0, 25, 20, title, false),
        Image("PLBottomExtraImage1", "Panel1", 0, 0, 25, 38, "", false),
        Image("PLBottomExtraImage2", "Panel1", 0, 0, 75, 38, "", false),
    };
    // Left edges inside PLBottomPanel, which starts at x 0 of Panel1, so the same numbers also
    // serve for the menu panels that are children of Panel1.
    const int toggleLeft[] = {1, 33, 65, 97, 271};
    for (int m = 1; m <= 5; ++m) {
        const std::string n = std::to_string(m);
        c.push_back(Image("ToggleMenu" + n + "Button", "PLBottomPanel", toggleLeft[m - 1], 8, 28, 20));
    }
    // The menus: a panel beside each toggle holding the strip picture and the button panel,
    // whose buttons are listed top to bottom.
    const char* buttonPanels[] = {"Panel3", "Panel4", "Panel5", "Panel6", "Panel7"};
    // The numbers are the suffixes of the button names, not rows: in the second menu button 4 is
    // on top, followed by 1, 2 and 3.
    const std::vector<int> buttonOrders[] = {{1, 2, 3}, {4, 1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    for (int m = 1; m <= 5; ++m) {
        const std::string n = std::to_string(m);
        const std::vector<int>& order = buttonOrders[m - 1];
        const int height = 20 * static_cast<int>(order.size());
        // Menus start hidden and grow upwards from y 120, the lower edge of the toggles (92 + 8 +
        // 20). The second menu has four buttons, so its height is 80 and its top 40. Starting 3
        // pixels left of the toggle leaves room for the strip, and the buttons then line up with
        // the toggle at x 33.
        c.push_back(Panel("PLMenu" + n + "Panel", "Panel1", toggleLeft[m - 1] - 3, 120 - height, 31, height, false));
        c.push_back(Image("PLMenu" + n + "Image", "PLMenu" + n + "Panel", 0, 0, 3, height));
        c.push_back(Panel(buttonPanels[m - 1], "PLMenu" + n + "Panel", 3, 0, 28, height));
        for (std::size_t row = 0; row < order.size(); ++row)
            c.push_back(Image("PLMenu" + n + "Button" + std::to_string(order[row]), buttonPanels[m - 1], 0,
                              20 * static_cast<int>(row), 28, 20));
    }
    // Each size equals that of the controls of the same purpose above, such as 8 by 18 for
    // PLScrollButton and 28 by 20 for the menu buttons.
    for (auto [name, w, h] : {std::tuple{"PLTitleBarMainImageList", 100, 20},
                              {"PLTitleBarRestImageList", 25, 20},
                              {"PLTitleBarButtonsImageList", 9, 9},
                              {"PLScrollButtonImageList", 8, 18},
                              {"PLMenuButtonsImageList", 28, 20}})
        c.push_back(ImageList(name, w, h));
    return c;
}

// Three bands of 15, 90 and 25 pixels fill the height of 130, and PaintBox1 takes the 270 by 90
// area between the side panels. Panel1 is also a name in the playlist; the two do not clash
// because a lookup first chooses the window.
std::vector<TComponentDescription> VisExSkinComponents()
{
    const std::string title = "Quorvel Audio Player Visual Effects Title Bar";
    return {
        Panel("Panel1", "", 0, 0, 300, 130),
        Panel("VisExTopPanel", "Panel1", 0, 0, 300, 15),
        Image("VisExTitleBarLeftImage", "VisExTopPanel", 0, 0, 15, 15, title),
        Image("VisExTitleBarRightImage", "VisExTopPanel", 285, 0, 15, 15, title),
        PaintBox("VisExTopCanvas", "VisExTopPanel", 15, 0, 270, 15, title),
        Image("VisExMainMenuButton", "VisExTopPanel", 3, 3, 9, 9, "Select New Plugin"),
        Image("VisExCloseWindowButton", "VisExTopPanel", 288, 3, 9, 9, "Close Visual Effects"),
        Panel("VisExLeftPanel", "Panel1", 0, 15, 15, 90),
        Image("VisExVerticalLeftImage", "VisExLeftPanel", 0, 0, 15, 15),
        PaintBox("VisExLeftCanvas", "VisExLeftPanel", 0, 15, 15, 75),
        Panel("VisExRightPanel", "Panel1", 285, 15, 15, 90),
        Image("VisExVerticalRightImage", "VisExRightPanel", 0, 0, 15, 15),
        PaintBox("VisExRightCanvas", "VisExRightPanel", 0, 15, 15, 75),
        Panel("VisExBottomPanel", "Panel1", 0, 105, 300, 25),
        Image("VisExBottomLeftImage", "VisExBottomPanel", 0, 0, 30, 25),
        PaintBox("VisExBottomCanvas", "VisExBottomPanel", 30, 0, 105, 25),
        Image("VisExBottomRightImage", "VisExBottomPanel", 135, 0, 165, 25),
        PaintBox("VisExTextWindow", "VisExBottomPanel", 135, 6, 150, 13),
        PaintBox("PaintBox1", "Panel1", 15, 15, 270, 90),
        Image("VisExTitleBarMainImage", "Panel1", 0, 0, 100, 15, title, false),
        Image("VisExTitleBarHorizontalImage", "Panel1", 0, 0, 15, 15, title, false),
        Image("VisExBottomExtraImage1", "Panel1", 0, 0, 15, 25, "", false),
        Image("VisExBottomExtraImage2", "Panel1", 0, 0, 30, 25, "", false),
        ImageList("VisExTitleBarMainImageList", 100, 15),
        ImageList("VisExTitleBarRestImageList", 15, 15),
        ImageList("VisExTitleBarButtonsImageList", 9, 9),
    };
}

// Components is taken by value and moved in, so a temporary list from one of the functions above
// is not copied. The assignment replaces the description's whole component list rather than adding
// to it.
TFormDescription SkinnedWindowDescription(const char* Name, const char* Caption, int Width, int Height,
                                          std::vector<TComponentDescription> Components)
{
    TFormDescription d = PlainFormDescription(Name, Caption, Width, Height, true);
    d.Components = std::move(Components);
    return d;
}
