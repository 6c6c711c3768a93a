/*
 * Runs the own-format skin loader against folders written on the spot or the generated default
 * skin, then reads the results back from the four windows the fixture builds. Images are painted
 * from the same sheet table the loader cuts by, so a colour found in a picture or frame tells
 * which rectangle it came from. The remaining tests cover the fallback to DefaultSkinFolder,
 * values that a load must overwrite, a file found in neither folder, and a bitmap too small for
 * its pieces. The loader writes to globals such as SkinKind, the slider records and
 * SkinnedWindows, so tests that check for a change first set a value the load must replace.
 */
#include "SkinnedWindowsFixture.h"

#include "TempDir.h"
#include "platform/ui/Controls.h"

#include <QImage>

#include <filesystem>
#include <map>

namespace {

// The front-end sheets hold more than their pieces: the equalizer's colour columns.
QSize FullSheetExtent(const TSkinSheet& sheet)
{
    QSize extent = SheetExtent(sheet);
    // FileName points at a global string, so the sheet is recognised by address and not by its
    // text. The + 1 turns the last column and row into a size; without it, painting the bottom row
    // of the columns would fall outside the image.
    if (sheet.FileName == &EQMainBitmapFile)
        extent = extent.expandedTo({SpareColorsX + 1, ColorColumnsBottom + 1});
    return extent;
}

} // namespace

// Only names the suite. The base fixture builds new windows and resets DefaultSkinFolder before
// each test, so a test may redirect that folder without affecting the next one.
class FrontEndSkinLoad : public SkinnedWindowsTest {};

// Every rectangle the loader cuts is painted in its own colour; each picture and frame must
// hold the colour of its rectangle, and each control the colour of the frame it shows.
TEST_F(FrontEndSkinLoad, EveryPieceLandsInItsPictureOrFrame)
{
    TempDir skin;
    // The sheet table is used here before LoadSkin runs, so both calls must come first: the images
    // are saved under the names behind sheet.FileName, and a piece whose width or height is NotSet
    // takes it from the size of its target.
    loader_.SetSkinFileNames();
    loader_.SetControlsSizes();
    TPieceColors pieceColors;
    // Runs on across the sheets, so rectangles of different files get different numbers too;
    // PaintPieces increments it first, which makes the first colour PieceColor(1).
    int n = 0;
    for (const TSkinSheet& sheet : FrontEndSkinSheets()) {
        QImage image(FullSheetExtent(sheet), QImage::Format_RGB32);
        // A new QImage is uninitialised. Black also serves as the blank that ExpectPiecesLanded
        // looks for beyond a rectangle smaller than its frame.
        image.fill(Qt::black);
        PaintPieces(sheet, image, pieceColors, n);
        // Painted after the pieces, so that no piece can cover the columns. The columns give (x -
        // 196) / 2 = 0, 1 and 2, and i counts upwards from the bottom row: for i = 2 the three
        // pixels get PieceColor(1006), PieceColor(1007) and PieceColor(1008).
        if (sheet.FileName == &EQMainBitmapFile)
            for (int i = 0; i <= 32; ++i)
                for (int x : {SpectrumColorsX, OscilloscopeColorsX, SpareColorsX})
                    image.setPixel(x, ColorColumnsBottom - i,
                                   ColorToQColor(PieceColor(1000 + 3 * i + (x - 196) / 2)).rgb());
        SaveBitmap(image, skin.file(*sheet.FileName));
    }
    skin.write("Playlist.txt", "Normal=#102030\r\n");

    loader_.LoadSkin(skin.path());

    for (const TSkinSheet& sheet : FrontEndSkinSheets())
        ExpectPiecesLanded(sheet, pieceColors);
    for (int i = 0; i <= 32; ++i) {
        // Entry 0 comes from the bottom row of the column and entry 32 from the top one.
        EXPECT_EQ(EQSpectrumColors[i], PieceColor(1000 + 3 * i));
        EXPECT_EQ(EQOscilloscopeColors[i], PieceColor(1000 + 3 * i + 1));
        EXPECT_EQ(EQSpareColors[i], PieceColor(1000 + 3 * i + 2));
    }

    // Where some of the pieces stand in their sheets, as the format fixes them.
    ExpectSpots(
        {
            {&ButtonsBitmapFile, 30, 20, swDeck, "PlayerMainButtonsImageList", 3},
            {&ButtonsBitmapFile, 150, 0, swDeck, "PlayerMainButtonsImageList", 10},
            {&EQPLButtonsBitmapFile, 55, 48, swDeck, "EQPLButtonImageList", 7},
            {&MP3MODCDBitmapFile, 120, 32, swDeck, "MP3MODCDImageList", 10},
            {&VolumeBitmapFile, 338, 5, swDeck, "VolumeButtonImageList", 1},
            {&VolumeBitmapFile, 325, 0, swDeck, "VolumeImageList", 25},
            {&PitchBitmapFile, 5, 338, swDeck, "PitchButtonImageList", 1},
            {&PosBarBitmapFile, 26, 390, swDeck, "PosBarButtonImageList", 1},
            {&MonoStereoBitmapFile, 32, 13, swDeck, "MonoStereoButtonImageList", 3},
            {&PlayPauseBitmapFile, 39, 0, swDeck, "TransmissionImageList", 1},
            {&TextFontBitmapFile, 24, 52, swDeck, "FontSmallImageList", 94},
            {&TextFontBitmapFile, 0, 39, swDeck, "FontSmallImageList", 65},
            {&NumbersBitmapFile, 104, 0, swDeck, "NumbersImageList", 13},
            {&EQMainBitmapFile, 221, 236, swEqualizer, "EQAutoButtonImageList", 3},
            {&EQMainBitmapFile, 0, 241, swEqualizer, "EQBandsImageList", 14},
            {&EQMainBitmapFile, 157, 307, swEqualizer, "EQDiagramImageList", 1},
            {&VisualsBitmapFile, 403, 34, swEqualizer, "EQVisualEffectsVolLevelImageList", 31},
            {&PlaylistBitmapFile, 153, 21, swPlaylist, "PLTitleBarRestImageList", 5},
            {&PlaylistBitmapFile, 95, 174, swPlaylist, "PLMenuButtonsImageList", 13},
            {&PlaylistBitmapFile, 281, 153, swPlaylist, "PLMenuButtonsImageList", 31},
            {&VisExBitmapFile, 62, 32, swVisEx, "VisExTitleBarButtonsImageList", 3},
        },
        pieceColors);
    // These pieces go straight to a TImage instead of an image list, so ExpectSpots cannot look
    // them up. As there, the corners are written out as numbers: the check above paints and looks
    // up by the loader's own table, and would not notice a wrong coordinate in it.
    const std::pair<const char*, std::pair<int, int>> pictures[] = {{"ToggleMenu2Button", {66, 195}},
                                                                    {"ToggleMenu5Button", {252, 174}},
                                                                    {"PLMenu5Image", {248, 111}},
                                                                    {"PLBottomRightImage", {126, 72}},
                                                                    {"PLBottomExtraImage2", {205, 0}}};
    for (const auto& [name, corner] : pictures)
        EXPECT_EQ(PixelOf(Get<TImage>(swPlaylist, name).Picture(), 0, 0), pieceColors[PlaylistBitmapFile][corner])
            << name;
}

TEST_F(FrontEndSkinLoad, GeneratedDefaultSkinLoadsWithoutFallbackAndEveryPieceLiesInsideItsBitmap)
{
    TempDir nowhere;
    // An empty folder as the fallback means that whatever the load finds must come from the
    // generated skin itself.
    DefaultSkinFolder = nowhere.path();
    loader_.SetSkinFileNames();
    loader_.SetControlsSizes();
    for (const TSkinSheet& sheet : FrontEndSkinSheets()) {
        const QImage image(QString::fromStdString(GeneratedDefaultSkin() + "/" + *sheet.FileName));
        ASSERT_FALSE(image.isNull()) << *sheet.FileName;
        // The load alone would not show a bitmap that is too small, because the loader accepts one
        // and leaves out what it lacks; hence the sizes are compared here.
        const QSize extent = FullSheetExtent(sheet);
        EXPECT_LE(extent.width(), image.width()) << *sheet.FileName;
        EXPECT_LE(extent.height(), image.height()) << *sheet.FileName;
    }

    loader_.LoadSkin(GeneratedDefaultSkin());

    EXPECT_EQ(SkinKind, 0);
    // Frames count from 0, so 95 frames end at index 94, and the 32 menu button frames below end
    // at 31.
    EXPECT_EQ(Deck<TImageList>("FontSmallImageList").Count(), 95);
    EXPECT_EQ(Get<TImageList>(swPlaylist, "PLMenuButtonsImageList").Count(), 32);
    EXPECT_NE(PlaylistSelectedBGColor, PlaylistCurrentColor);
    for (int n = 1; n <= 29; ++n)
        EXPECT_TRUE(HasScreenCursor(n)) << "cursor " << n;
    EXPECT_EQ(WidgetCursor(*list_), 17);
    EXPECT_EQ(list_->cursor().shape(), Qt::BitmapCursor) << "the list shows the skin's PNormal.Cur";
}

TEST_F(FrontEndSkinLoad, FolderWithOnlyTheDeckBackgroundLoadsTheRestFromTheDefaultSkin)
{
    TempDir skin;
    QImage own(300, 172, QImage::Format_RGB32);
    own.fill(QColor(200, 10, 20));
    SaveBitmap(own, skin.file("DeckMain.bmp"));
    // Both globals start with values the load must replace; otherwise the checks below could pass
    // on leftovers.
    SkinKind = 1;
    PlaylistCurrentColor = 0x123456;

    loader_.LoadSkin(skin.path());

    EXPECT_EQ(SkinKind, 0);
    // TColor keeps red in the lowest byte: 200, 10, 20 becomes 0xC8, 0x0A, 0x14 and reads
    // 0x140AC8.
    EXPECT_EQ(PixelOf(Deck<TImage>("MainImage").Picture(), 5, 5), TColor(0x140AC8));
    TBitmap defaultButtons;
    defaultButtons.LoadFromFile(GeneratedDefaultSkin() + "/PlayButtons.bmp");
    // The button's picture is cut from x = 30 of the sheet, so its pixel (15, 10) is the sheet's
    // (45, 10).
    EXPECT_EQ(PixelOf(Deck<TImage>("PlayButton").Picture(), 15, 10), PixelOf(defaultButtons, 30 + 15, 10));
    EXPECT_EQ(PlaylistCurrentColor, TColor(0xFFFFFF)) << "the default Playlist.txt replaces the colour";
    for (int n = 1; n <= 29; ++n)
        EXPECT_FALSE(HasScreenCursor(n)) << "cursor " << n << " has no fallback";
    // Controls get their cursor numbers even when the skin supplied no cursor picture for them.
    EXPECT_EQ(Deck<TControl>("PlayButton").Cursor(), 1);
    EXPECT_EQ(Get<TControl>(swPlaylist, "PLBottomRightImage").Cursor(), 22);
    EXPECT_EQ(Deck<TControl>("PitchImage").Cursor(), 31);
}

TEST_F(FrontEndSkinLoad, SetsTheFormatsSizesPlacesSliderValuesAndShowsItsOwnControls)
{
    // Hidden controls, odd slider positions and a deck of another size are set up first, so each
    // matching check below proves that the load itself restored the value.
    for (const char* name : {"MP3Button", "SongTitleWindow", "PitchButton"})
        Deck<TControl>(name).SetVisible(false);
    Get<TControl>(swEqualizer, "EQLeftVolLevelCanvas").SetVisible(false);
    Get<TControl>(swPlaylist, "PLMainMenuButton").SetVisible(false);
    VolumeSliderRecord.Position = 3;
    EQBandSliderRecords[9].Position = 99;
    deck_->SetBounds(10, 20, 275, 116);

    loader_.LoadSkin(GeneratedDefaultSkin());

    for (const char* name : {"MP3Button", "SongTitleWindow", "PitchButton"})
        EXPECT_FALSE(Deck<TControl>(name).isHidden()) << name;
    EXPECT_FALSE(Get<TControl>(swEqualizer, "EQLeftVolLevelCanvas").isHidden());
    EXPECT_FALSE(Get<TControl>(swPlaylist, "PLMainMenuButton").isHidden());
    struct Place {
        TSkinWindow Window;
        const char* Name;
        QRect Bounds;
    };
    const Place places[] = {
        {swDeck, "PlayButton", {88, 108, 30, 20}},         {swDeck, "EjectButton", {213, 108, 30, 20}},
        {swDeck, "VolumeButton", {266, 29, 11, 5}},        {swDeck, "PitchButton", {266, 97, 5, 11}},
        {swDeck, "SongArtistWindow", {57, 17, 192, 13}},   {swDeck, "KhzTextWindow", {191, 56, 40, 13}},
        {swEqualizer, "EQBandImage10", {228, 58, 13, 65}}, {swEqualizer, "EQBandButton4", {121, 64, 11, 11}},
        {swPlaylist, "PLTextWindow", {150, 11, 120, 13}},  {swPlaylist, "ToggleMenu5Button", {129, 8, 28, 20}},
        {swVisEx, "VisExTextWindow", {150, 6, 150, 13}},
    };
    for (const Place& p : places)
        EXPECT_EQ(Get<TControl>(p.Window, p.Name).geometry(), p.Bounds) << p.Name;
    const TControl& right = Get<TControl>(swPlaylist, "PLTitleBarRightImage");
    // Checked relative to the right end piece of the title bar, not as a fixed place.
    EXPECT_EQ(Get<TControl>(swPlaylist, "PLCloseWindowButton").Left(), right.Left() + 13);
    EXPECT_EQ(Get<TControl>(swPlaylist, "PLRightCanvas").Height(), 1025);
    EXPECT_EQ(Deck<TImageList>("PosBarImageList").Width(), 184);
    // The load changes the deck's size from 275 x 116 to 300 x 130 but leaves its position at (10,
    // 20).
    EXPECT_EQ(deck_->geometry(), QRect(10, 20, 300, 130));
    EXPECT_EQ(eq_->Width(), 300);

    EXPECT_EQ(BalanceSliderRecord.Position, 50);
    EXPECT_EQ(PitchSliderRecord.Position, 50);
    EXPECT_EQ(VolumeSliderRecord.Position, 78);
    EXPECT_EQ(VolumeSliderRecord.ImageIndex, 21);
    EXPECT_EQ(PosBarSliderRecord.Position, 0);
    EXPECT_EQ(PreAmpSliderRecord.LastImageIndex, 27);
    EXPECT_EQ(EQBandSliderRecords[9].Position, 0);
    EXPECT_EQ(PLScrollSliderRecord.Max, 100);
    EXPECT_EQ(EqualizerButtonState, 0);
    EXPECT_EQ(PlaylistButtonState, 4);
    EXPECT_EQ(PLMinWidth, 300);
    EXPECT_EQ(VisExMinHeight, 130);
    EXPECT_EQ(EQDiagramBandStep, 16);
}

TEST_F(FrontEndSkinLoad, AFileMissingFromBothFoldersStopsTheLoadAtItsStep)
{
    TempDir defaults, skin;
    // Copies the default skin except one bitmap. As the skin folder gets only DeckMain.bmp,
    // VisualsExternal.bmp is then in neither place, while the other files are still found through
    // the fallback.
    for (const auto& entry : std::filesystem::directory_iterator(GeneratedDefaultSkin()))
        if (entry.path().filename() != "VisualsExternal.bmp")
            std::filesystem::copy(entry.path(), defaults.path());
    DefaultSkinFolder = defaults.path();
    std::filesystem::copy(GeneratedDefaultSkin() + "/DeckMain.bmp", skin.path());
    // A width the load would replace; finding it unchanged afterwards shows that sizing the deck
    // comes after the failing step.
    deck_->SetBounds(0, 0, 10, 10);
    bool ran = false;
    SkinnedWindows.ConstructPlayListView = [&ran] { ran = true; };

    // A try block instead of EXPECT_THROW, so that the message can be checked as well.
    try {
        loader_.LoadSkin(skin.path());
        FAIL() << "the load went through";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot open file"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(ran) << "the steps before the failing one took effect";
    // A failed load is not rolled back: the playlist pictures, cut before the failing sheet, stay
    // in place, while the VisEx ones were never filled.
    EXPECT_FALSE(Get<TImage>(swPlaylist, "PLBottomLeftImage").Picture().Empty());
    EXPECT_TRUE(Get<TImage>(swVisEx, "VisExBottomLeftImage").Picture().Empty());
    EXPECT_EQ(deck_->Width(), 10) << "the later steps did not run";
}

TEST_F(FrontEndSkinLoad, ABitmapSmallerThanItsPiecesStillLoads)
{
    TempDir skin;
    QImage tiny(10, 10, QImage::Format_RGB32);
    tiny.fill(QColor(0, 200, 0));
    SaveBitmap(tiny, skin.file("DeckMain.bmp"));

    loader_.LoadSkin(skin.path());

    const TBitmap& background = Deck<TImage>("MainImage").Picture();
    // A picture shrinks to the part the bitmap has, here 10 x 10, and is not padded to the size of
    // its piece.
    EXPECT_EQ(background.Width(), 10) << "the part the bitmap does not hold is left out";
    EXPECT_EQ(background.Height(), 10);
    EXPECT_EQ(PixelOf(background, 5, 5), TColor(0x00C800));
    EXPECT_EQ(Deck<TImageList>("TitleBarButtonsImageList").Count(), 6);
}
