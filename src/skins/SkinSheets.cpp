/*
 * Applies a skin's tables to the windows held by SkinnedWindows: control sizes and places, pieces
 * cut from bitmaps, cursor numbers and slider ranges. Targets are found by window and component
 * name, and a piece goes either to an image list, which collects frames, or to an image, which
 * holds one picture. Sizes have to be applied before sheets are cut, because a piece without its
 * own size takes the current size of its target. LoadSkinSheet loads a bitmap and passes it to
 * CutSkinSheet, while RunSheetPainter serves the redraw afterwards.
 */
#include "skins/SkinSheets.h"

#include <set>

std::string Numbered(const std::string& prefix, int n, const std::string& suffix)
{
    return prefix + std::to_string(n) + suffix;
}

void AddRun(std::vector<TSkinPiece>& pieces, int x, int y, int dx, int dy, int count, const std::string& target, int w,
            int h)
{
    // Piece k starts at (x + dx * k, y + dy * k), so x 36, dx 3 and count 2 give X 36 and 39. A
    // count of zero or less adds nothing. For an image list, the order of the pieces becomes the
    // order of the frames.
    for (int k = 0; k < count; ++k)
        pieces.push_back({x + dx * k, y + dy * k, target, w, h});
}

const std::vector<TSkinCursor>& SkinCursorAssignments()
{
    // Built once, on the first call; later calls return the same table, so the reference stays
    // valid until the program ends.
    static const std::vector<TSkinCursor> cursors = [] {
        std::vector<TSkinCursor> c;
        for (const char* name :
             {"MainImage", "BackwardButton", "PlayButton", "PauseButton", "StopButton", "ForwardButton", "EjectButton",
              "RepeatButton", "ShuffleButton", "EqualizerButton", "PlaylistButton", "MonoButton", "StereoButton"})
            c.push_back({swDeck, name, 1});
        c.insert(c.end(), {{swDeck, "MainMenuButton", 2},
                           {swDeck, "MinimizeWindowButton", 3},
                           {swDeck, "CloseWindowButton", 4},
                           {swDeck, "ToggleWindowButton", 5},
                           {swDeck, "TitleBarImage", 6},
                           {swDeck, "PosbarImage", 7},
                           {swDeck, "PosBarButton", 7},
                           {swDeck, "VolumeButton", 8},
                           {swDeck, "VolumeImage", 9},
                           {swDeck, "BalanceButton", 10},
                           {swDeck, "BalanceImage", 11},
                           {swDeck, "SongArtistWindow", 12}});
        for (const char* name :
             {"EQMainImage", "EQOnButton", "EQAutoButton", "EQPresetsButton", "EQDiagramImageCanvas"})
            c.push_back({swEqualizer, name, 13});
        c.insert(c.end(), {{swEqualizer, "EQCloseWindowButton", 14},
                           {swEqualizer, "EQTitleBarImage", 15},
                           {swEqualizer, "EQToggleWindowButton", 15},
                           {swEqualizer, "EQPreAmpButton", 16}});
        for (int n = 1; n <= 10; ++n)
            c.push_back({swEqualizer, Numbered("EQBandButton", n), 16});
        c.push_back({swEqualizer, "EQPreAmpImage", 16});
        for (int n = 1; n <= 10; ++n)
            c.push_back({swEqualizer, Numbered("EQBandImage", n), 16});
        for (const char* name : {"VisualPlayListListBox", "PLLeftCanvas", "PLVerticalLeftImage", "PLRightCanvas",
                                 "PLVerticalRightImage", "PLBottomCanvas", "PLBottomLeftImage"})
            c.push_back({swPlaylist, name, 17});
        // PLBottomRightImage has two rows, so it is given 17 first and 22 afterwards; keep them in
        // this order. Numbers 30 and 31 lie above SkinCursorCount, so LoadSkinCursors neither
        // registers nor removes them.
        c.insert(c.end(), {{swPlaylist, "PLCloseWindowButton", 18},
                           {swPlaylist, "PLToggleWindowButton", 19},
                           {swPlaylist, "PLTopCanvas", 20},
                           {swPlaylist, "PLTitleBarLeftImage", 20},
                           {swPlaylist, "PLTitleBarRightImage", 20},
                           {swPlaylist, "PLScrollButton", 21},
                           {swPlaylist, "PLScrollImage", 21},
                           {swPlaylist, "PLBottomRightImage", 17},
                           {swPlaylist, "PLBottomRightImage", 22},
                           {swDeck, "PitchButton", 30},
                           {swDeck, "PitchImage", 31}});
        return c;
    }();
    return cursors;
}

void SetDeckSliderRecord(SliderRecord& Record, int LastImageIndex, int ImageIndex, int ButtonOffset, int Position)
{
    // Only the frames, the offset and the value range are written; the record's ButtonLeft and
    // ButtonTop keep what they held.
    Record.LastImageIndex = LastImageIndex;
    Record.ImageIndex = ImageIndex;
    Record.ButtonOffset = ButtonOffset;
    Record.Min = 0;
    Record.Max = 100;
    Record.Position = Position;
}

void SetEqualizerAndPlaylistSliders()
{
    EqualizerButtonState = 0;
    PlaylistButtonState = 4;
    // The pre-amp and the ten bands share one setup: frames 0 to 27, starting at frame 0 and value
    // 0.
    auto setEQ = [](SliderRecord& r) {
        r.ButtonTop = 64;
        r.ImageIndex = 0;
        r.LastImageIndex = 27;
        r.ButtonOffset = 1;
        r.Min = 0;
        r.Max = 100;
        r.Position = 0;
    };
    setEQ(PreAmpSliderRecord);
    for (SliderRecord& band : EQBandSliderRecords)
        setEQ(band);
    PLScrollSliderRecord.ButtonOffset = 0;
    PLScrollSliderRecord.Min = 0;
    PLScrollSliderRecord.Max = 100;
    PLScrollSliderRecord.Position = 0;
}

void ApplySkinSizes(const std::vector<TSkinGeometry>& Rows)
{
    for (const TSkinGeometry& row : Rows) {
        QObject* component = SkinnedWindows.Window(row.Window).FindComponent(row.Name);
        // Image lists are handled first because they are resized through SetSize and have no place
        // to keep. Width and Height go to the list unchecked, so a list's row must give both.
        if (auto* list = dynamic_cast<TImageList*>(component)) {
            list->SetSize(row.Width, row.Height);
            continue;
        }
        TControl& control = SkinComponent<TControl>(row.Window, row.Name);
        // A dimension left at NotSet keeps the control's current value, as do Left and Top, which
        // ApplySkinPositions deals with.
        control.SetBounds(control.Left(), control.Top(), row.Width == NotSet ? control.Width() : row.Width,
                          row.Height == NotSet ? control.Height() : row.Height);
    }
}

void ApplySkinPositions(const std::vector<TSkinGeometry>& Rows)
{
    for (const TSkinGeometry& row : Rows) {
        // Top alone decides whether a row has a place; a row that sets only Left is skipped.
        if (row.Top == NotSet)
            continue;
        TControl& control = SkinComponent<TControl>(row.Window, row.Name);
        int left = row.Left;
        // ButtonLeftOf wins over both Left and LeftOf, and the slider record is read now, so it
        // must be filled in before this call. With LeftOf, a Left of 5 beside a control at 100
        // gives 105; that control's own row must come earlier if it moves too.
        if (row.ButtonLeftOf)
            left = row.ButtonLeftOf->ButtonLeft;
        else if (!row.LeftOf.empty())
            left += SkinComponent<TControl>(row.Window, row.LeftOf).Left();
        control.SetLeft(left);
        control.SetTop(row.Top);
    }
}

QSize SkinTargetSize(TSkinWindow Window, const std::string& Target)
{
    QObject* target = SkinnedWindows.Window(Window).FindComponent(Target);
    if (auto* list = dynamic_cast<TImageList*>(target))
        return {list->Width(), list->Height()};
    const TControl& control = SkinComponent<TControl>(Window, Target);
    return {control.Width(), control.Height()};
}

void CutSkinSheet(const TSkinSheet& Sheet, const TBitmap& Bitmap)
{
    // Remembers which lists were already cleared, so a list is emptied only before its first
    // piece, even when pieces for several lists are mixed. Without it, each new piece would wipe
    // out the frames cut before it.
    std::set<std::string> emptied;
    for (const TSkinPiece& piece : Sheet.Pieces) {
        QObject* target = SkinnedWindows.Window(Sheet.Window).FindComponent(piece.Target);
        const QSize size = SkinTargetSize(Sheet.Window, piece.Target);
        const int w = piece.W == NotSet ? size.width() : piece.W, h = piece.H == NotSet ? size.height() : piece.H;
        if (auto* list = dynamic_cast<TImageList*>(target)) {
            if (emptied.insert(piece.Target).second)
                list->Clear();
            CutToImageList(Bitmap, piece.X, piece.Y, w, h, *list);
        } else {
            CutToImage(Bitmap, piece.X, piece.Y, w, h, SkinComponent<TImage>(Sheet.Window, piece.Target));
        }
    }
    // This has to follow the cutting, since the frames shown are the ones just added to the lists.
    for (const TSkinShow& show : Sheet.Shows)
        ImageListToImage(SkinComponent<TImage>(Sheet.Window, show.Image),
                         SkinComponent<TImageList>(Sheet.Window, show.List), show.Frame);
}

TBitmap LoadSkinSheet(const TSkinSheet& Sheet, const std::string& SkinPath, const std::string& DefaultFolder)
{
    TBitmap bitmap;
    // FileName points at the shared name variable and is read only now, so the names of the skin
    // kind must be set before loading. If neither folder yields the bitmap, the error leaves here
    // before any target is changed.
    LoadSkinBitmap(bitmap, SkinPath, *Sheet.FileName, DefaultFolder);
    CutSkinSheet(Sheet, bitmap);
    return bitmap;
}

void SetSkinSpecificControlsVisible(bool Visible)
{
    for (const char* name :
         {"MP3Button", "MODButton", "CDButton", "SongTitleWindow", "SongTotalTimeWindow", "PitchImage", "PitchButton"})
        SkinComponent<TControl>(swDeck, name).SetVisible(Visible);
    for (const char* name : {"EQMainMenuButton", "EQLeftVolLevelCanvas", "EQRightVolLevelCanvas"})
        SkinComponent<TControl>(swEqualizer, name).SetVisible(Visible);
    SkinComponent<TControl>(swPlaylist, "PLMainMenuButton").SetVisible(Visible);
}

void LoadAndAssignSkinCursors(const std::string& SkinPath)
{
    // The cursors are registered before the widgets are given their numbers.
    LoadSkinCursors(SkinPath);
    for (const TSkinCursor& c : SkinCursorAssignments()) {
        // The playlist's list is the playlist window's own widget, found by its name.
        const TForm& window = SkinnedWindows.Window(c.Window);
        // Components of the form are tried first, then child widgets by object name. A name found
        // in neither way throws, and the rows before it have already been applied.
        auto* widget = dynamic_cast<QWidget*>(window.FindComponent(c.Name));
        if (!widget)
            widget = window.findChild<QWidget*>(QString::fromStdString(c.Name));
        if (!widget)
            throw EFormDescriptionError("no component " + c.Name + " of that kind");
        SetWidgetCursor(*widget, c.Number);
    }
}

void LoadSkinPlaylistText(const std::string& SkinPath, const std::string& DefaultFolder)
{
    // Without a list to fill, the lines go to a temporary one, so the colours and font in the file
    // still take effect.
    std::vector<std::string> scratch;
    std::vector<std::string>& lines = SkinnedWindows.PlaylistTextList ? *SkinnedWindows.PlaylistTextList : scratch;
    LoadPlaylistTextFile(SkinPath, PlaylistTextFile, DefaultFolder, lines, PlaylistListBoxStyle);
    if (SkinnedWindows.ApplyPlaylistListBoxStyle)
        SkinnedWindows.ApplyPlaylistListBoxStyle(PlaylistListBoxStyle);
}

void RunSkinPainter(const std::function<void()>& Painter)
{
    if (Painter)
        Painter();
}

void RunSheetPainter(const TSkinSheet& Sheet)
{
    // The addresses of the name variables are compared, not their text, because the text changes
    // with the skin kind and two variables can hold the same file name. Other sheets run no
    // painter.
    if (Sheet.FileName == &EQMainBitmapFile)
        RunSkinPainter(SkinnedWindows.DrawEQDiagramImage);
    else if (Sheet.FileName == &PlaylistBitmapFile)
        RunSkinPainter(SkinnedWindows.ConstructPlayListView);
    else if (Sheet.FileName == &VisExBitmapFile)
        RunSkinPainter(SkinnedWindows.ConstructVisExView);
}

void SetEQDiagramGeometry(int BandStep, int PreAmpLineX, int FirstX)
{
    EQDiagramBandStep = BandStep;
    EQDiagramPreAmpLineX = PreAmpLineX;
    EQDiagramFirstX = FirstX;
}

void SetSkinnedWindowSizes(int Width, int Height)
{
    // Both window pointers are used without a check, so the deck and the equalizer must exist by
    // now. Their positions are kept.
    for (TForm* window : {SkinnedWindows.Deck, SkinnedWindows.Equalizer})
        window->SetBounds(window->Left(), window->Top(), Width, Height);
    RunSkinPainter(SkinnedWindows.PlaylistPanel1Resize);
}

TSkinSheet PlayPauseSheet()
{
    TSkinSheet s{swDeck, &PlayPauseBitmapFile};
    // Four frames start at X 0, 9, 18 and 27, and two more at 36 and 39. No piece gives a size, so
    // both image lists must already have their frame size when the sheet is cut.
    AddRun(s.Pieces, 0, 0, 9, 0, 4, "PlayPauseStateImageList");
    AddRun(s.Pieces, 36, 0, 3, 0, 2, "TransmissionImageList");
    s.Shows = {{"PlayPauseStateImage", "PlayPauseStateImageList", 0},
               {"TransmissionImage", "TransmissionImageList", 0}};
    return s;
}
