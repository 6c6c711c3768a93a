// The Winamp 2.x loader on the four skinned windows: test skins made here, the generated
// default skin and real third-party skins.
#include "SkinnedWindowsFixture.h"

#include "skins/WinAmpSkin.h"

#include "TempDir.h"

#include <QImage>

#include <filesystem>
#include <map>

namespace {

// Folder of the generated Winamp skin. Tests load it as the skin itself, copy files out of it, and
// SetUp makes it the folder that missing files are taken from.
std::string GeneratedWinampSkin()
{
    return std::string(QUORVEL_PROGRAM_DIR) + "/skins/WinampDefault";
}

// The main bitmap is not cut but taken whole.
QSize FullSheetExtent(const TSkinSheet& sheet)
{
    // Compares the address of the file name, not its text, so it holds whatever names the loader
    // has set. 275 by 116 puts the last pixel at (274, 115), which the first test marks.
    return sheet.FileName == &MainBitmapFile ? QSize(275, 116) : SheetExtent(sheet);
}

} // namespace

// Adds the Winamp loader to the four windows of the base fixture. Colours, slider records and
// SkinKind are globals that SetUp here does not reset, so a test that checks a kept value sets or
// saves it first.
class WinAmpSkinLoad : public SkinnedWindowsTest {
protected:
    void SetUp() override
    {
        // gtest does not call an overridden SetUp by itself; without this call the window pointers
        // stay null and every component lookup has nothing to search.
        SkinnedWindowsTest::SetUp();
        DefaultWinampSkinFolder = GeneratedWinampSkin();
        // Screen cursors outlive a test. Clearing 1 to 29 makes a later HasScreenCursor answer for
        // the load under test and not for an earlier one.
        for (int n = 1; n <= 29; ++n)
            RemoveScreenCursor(n);
    }

    TWinAmpSkinForm winamp_;
};

// Every rectangle the loader cuts is painted in its own colour (rectangles sharing a corner
// share one); each picture and frame must hold the colour of its rectangle, blank where the
// rectangle is smaller than the frame, and each control the frame it shows.
TEST_F(WinAmpSkinLoad, EveryPieceLandsInItsPictureOrFrame)
{
    TempDir skin;
    // Both calls come before the sheets are painted: the file names become the names on disk and
    // the keys of the colour map, and a piece without its own width or height takes its target's
    // size.
    winamp_.SetSkinFileNames();
    winamp_.SetControlsSizes();
    TPieceColors colors;
    // Greys, so they read the same in RGB and in TColor's blue-green-red order. Background marks
    // pixels outside every rectangle, stray marks pixels with a special part in a later check.
    const TColor background = 0x0B0B0B, stray = 0x0A0A0A;
    // Counts on across all sheets, so equal corners in different files still get different
    // numbers. PaintPieces adds one first: the first piece uses n = 1, which gives red 48, green
    // 96, blue 97, or 0x616030.
    int n = 0;
    for (const TSkinSheet& sheet : WinAmpSkinSheets()) {
        QImage image(FullSheetExtent(sheet), QImage::Format_RGB32);
        image.fill(ColorToQColor(background));
        PaintPieces(sheet, image, colors, n);
        // Covers x 152 to 201, directly right of the 25-pixel filler at x 127 to 151. It must be
        // painted after the pieces, or their colours would hide it.
        if (sheet.FileName == &VisExBitmapFile) // what the filler copies must replace
            FillRect(image, {152, 81, 50, 38}, stray);
        if (sheet.FileName == &MainBitmapFile)
            image.setPixel(274, 115, ColorToQColor(stray).rgb());
        // numbers.bmp under the name the loader tries first.
        SaveBitmap(image, skin.file(sheet.FileName == &NumbersBitmapFile ? NumbersExBitmapFile : *sheet.FileName));
    }
    // A single line, so that the colours after the first have nothing to read.
    skin.write("viscolor.txt", "1,2,3\r\n");
    // Three cases in one file: a key given twice in different letter case, and a colour with
    // digits that are not hexadecimal.
    skin.write("pledit.txt", "Current=#102030\r\nNormalBG=#zz0000\r\ncurrent=#405060\r\n");
    // A recognisable value set beforehand; it survives the load only if the malformed NormalBG
    // line is skipped.
    PlaylistListBoxStyle.Color = 0x777777;
    const TColor keptDots = VisDotsColor;

    winamp_.LoadSkin(skin.path());

    for (const TSkinSheet& sheet : WinAmpSkinSheets())
        ExpectPiecesLanded(sheet, colors, sheet.FileName == &NumbersBitmapFile ? 1 : 0); // and the minus sign

    // Where some of the pieces stand in their sheets, as the format fixes them.
    ExpectSpots(
        {
            {&ButtonsBitmapFile, 115, 16, swDeck, "PlayerMainButtonsImageList", 11},
            {&ShuffleRepeatBitmapFile, 46, 61, swDeck, "EQPLButtonImageList", 1},
            {&ShuffleRepeatBitmapFile, 23, 61, swDeck, "EQPLButtonImageList", 4},
            {&ShuffleRepeatBitmapFile, 28, 45, swDeck, "ShuffleButtonImageList", 3},
            {&TitleBarBitmapFile, 9, 18, swDeck, "TitleBarButtonsImageList", 7},
            {&VolumeBitmapFile, 0, 405, swDeck, "VolumeImageList", 27},
            {&VolumeBitmapFile, 15, 422, swDeck, "VolumeButtonImageList", 1},
            {&BalanceBitmapFile, 9, 405, swDeck, "PitchImageList", 27},
            {&BalanceBitmapFile, 0, 422, swDeck, "PitchButtonImageList", 0},
            {&PosBarBitmapFile, 278, 0, swDeck, "PosBarButtonImageList", 1},
            {&MonoStereoBitmapFile, 29, 12, swDeck, "MonoStereoButtonImageList", 3},
            {&TextFontBitmapFile, 150, 12, swDeck, "FontSmallImageList", 92},
            {&NumbersBitmapFile, 81, 0, swDeck, "NumbersImageList", 9},
            {&EQMainBitmapFile, 187, 119, swEqualizer, "EQOnButtonImageList", 3},
            {&EQMainBitmapFile, 0, 125, swEqualizer, "EQTitleBarButtonsImageList", 3},
            {&EQMainBitmapFile, 208, 229, swEqualizer, "EQBandsImageList", 27},
            {&PlaylistBitmapFile, 167, 3, swPlaylist, "PLTitleBarButtonsImageList", 2},
            {&PlaylistBitmapFile, 227, 149, swPlaylist, "PLMenuButtonsImageList", 31},
            {&PlaylistBitmapFile, 77, 168, swPlaylist, "PLMenuButtonsImageList", 13},
            {&VisExBitmapFile, 148, 42, swVisEx, "VisExTitleBarButtonsImageList", 3},
        },
        colors);
    // Each band shows a different frame, so a mix-up of bands is noticed. The frames stand 15
    // pixels apart: band 1 expects the corner at x 28, band 10 the one at x 163.
    for (int b = 1; b <= 10; ++b)
        EXPECT_EQ(PixelOf(Get<TImage>(swEqualizer, Numbered("EQBandImage", b)).Picture(), 0, 0),
                  (colors[EQMainBitmapFile][{13 + 15 * b, 164}]))
            << "band " << b << " shows frame " << b;

    // The background comes whole; the equalizer's keeps the image's size.
    EXPECT_EQ(PixelOf(Deck<TImage>("MainImage").Picture(), 274, 115), stray);
    // The picture is 300 by 130 but the format's background covers 275 by 116. So (274, 115) is
    // the last pixel with the background's colour, and (299, 129) lies in the blank margin.
    const TBitmap& eqMain = Get<TImage>(swEqualizer, "EQMainImage").Picture();
    EXPECT_EQ(eqMain.Width(), 300);
    EXPECT_EQ(PixelOf(eqMain, 274, 115), (colors[EQMainBitmapFile][{0, 0}]));
    EXPECT_EQ(PixelOf(eqMain, 299, 129), clBlack);
    // The minus sign: frame 11 is the cell after the nine with the middle row of the two.
    const TImageList& digits = Deck<TImageList>("NumbersImageList");
    // Cells are 9 wide and 13 high: the two starts at x 18, the cell after the nine at x 90, and
    // the middle row is 6. Row 5 must still be the empty cell's.
    EXPECT_EQ(PixelOf(digits.Frame(11), 2, 6), (colors[NumbersBitmapFile][{18, 0}]));
    EXPECT_EQ(PixelOf(digits.Frame(11), 2, 5), (colors[NumbersBitmapFile][{90, 0}]));
    // Frame 10 keeps its own colour in row 6, so drawing the minus sign has not altered the empty
    // cell it starts from.
    EXPECT_EQ(PixelOf(digits.Frame(10), 2, 6), (colors[NumbersBitmapFile][{90, 0}]));
    // The 75-pixel bottom piece shows the 25-pixel filler three times.
    const TBitmap& extra2 = Get<TImage>(swVisEx, "VisExBottomExtraImage2").Picture();
    // Column 30 lies in the second copy and 74 is the last column of the third. In the sheet they
    // fall at x 157 and 201, both painted stray, so an uncopied filler would show here.
    for (int x : {30, 74})
        EXPECT_EQ(PixelOf(extra2, x, 20), (colors[VisExBitmapFile][{127, 81}])) << x;

    EXPECT_EQ(SkinKind, 1);
    // Red 1, green 2 and blue 3 from the text file, with red in the lowest byte.
    EXPECT_EQ(VisBackgroundColor, 0x030201);
    EXPECT_EQ(VisDotsColor, keptDots) << "a file of one line leaves the other colours";
    EXPECT_EQ(PlaylistCurrentColor, 0x605040) << "the last of two lines wins";
    EXPECT_EQ(PlaylistListBoxStyle.Color, 0x777777) << "a malformed colour leaves the value";
}

// With an empty fallback folder, a file the generated skin lacks can be found nowhere. The bitmaps
// are also measured before loading, since a rectangle reaching past an edge need not make the load
// fail.
TEST_F(WinAmpSkinLoad, GeneratedDefaultSkinLoadsWithoutFallbackAndEveryPieceLiesInsideItsBitmap)
{
    TempDir nowhere;
    DefaultWinampSkinFolder = nowhere.path();
    winamp_.SetSkinFileNames();
    winamp_.SetControlsSizes();
    // The digits may come from either of two files, so both are measured. For the other sheets the
    // inner list names the same file twice, which merely repeats the check.
    for (const TSkinSheet& sheet : WinAmpSkinSheets())
        for (const std::string* file :
             {sheet.FileName, sheet.FileName == &NumbersBitmapFile ? &NumbersExBitmapFile : sheet.FileName}) {
            const QImage image(QString::fromStdString(GeneratedWinampSkin() + "/" + *file));
            ASSERT_FALSE(image.isNull()) << *file;
            const QSize extent = FullSheetExtent(sheet);
            EXPECT_LE(extent.width(), image.width()) << *file;
            EXPECT_LE(extent.height(), image.height()) << *file;
        }

    winamp_.LoadSkin(GeneratedWinampSkin());

    EXPECT_EQ(SkinKind, 1);
    // Counts are one above the last index: small-font frames run from 0 to 92, and the digits are
    // frames 0 to 10 plus the minus sign at 11.
    EXPECT_EQ(Deck<TImageList>("FontSmallImageList").Count(), 93);
    EXPECT_EQ(Deck<TImageList>("NumbersImageList").Count(), 12);
    EXPECT_EQ(Get<TImageList>(swPlaylist, "PLMenuButtonsImageList").Count(), 32);
    EXPECT_NE(VisAnalyzerColors[0], VisAnalyzerColors[15]);
    EXPECT_NE(PlaylistSelectedBGColor, PlaylistCurrentColor);
    for (int n = 1; n <= 29; ++n)
        EXPECT_TRUE(HasScreenCursor(n)) << "cursor " << n;
    // The list is made in code and is not in the component table, so its cursor is checked
    // separately from the controls that are.
    EXPECT_EQ(WidgetCursor(*list_), 17);
    EXPECT_EQ(list_->cursor().shape(), Qt::BitmapCursor) << "the list shows the skin's PNormal.Cur";
}

TEST_F(WinAmpSkinLoad, FolderWithOnlyMainBmpLoadsTheRestFromTheDefaultWinampSkin)
{
    TempDir skin, defaults;
    QImage main(275, 116, QImage::Format_RGB32);
    main.fill(QColor(200, 10, 20));
    SaveBitmap(main, skin.file("Main.bmp"));
    // Digits come from the default numbers.bmp, never from the default nums_ex.bmp.
    std::filesystem::copy(GeneratedWinampSkin(), defaults.path(), std::filesystem::copy_options::recursive);
    // Overwrites the copied nums_ex.bmp with the flat red picture; if the loader took the default
    // one, frame 3 below would be plain red. It must follow the copy, which would otherwise meet
    // an existing file.
    SaveBitmap(main, defaults.file("nums_ex.bmp"));
    DefaultWinampSkinFolder = defaults.path();
    // Must run before the spectrum colour is read, so that the value compared later is the one
    // this own-format skin left behind.
    loader_.LoadSkin(GeneratedDefaultSkin()); // an own-format skin before
    const TColor spectrum = EQSpectrumColors[5];

    winamp_.LoadSkin(skin.path());

    EXPECT_EQ(SkinKind, 1);
    // QColor(200, 10, 20) is C8, 0A, 14 in hexadecimal, and TColor stores blue first: 0x140AC8.
    EXPECT_EQ(PixelOf(Deck<TImage>("MainImage").Picture(), 5, 5), TColor(0x140AC8)) << "Main.bmp found as main.bmp";
    TBitmap buttons;
    buttons.LoadFromFile(GeneratedWinampSkin() + "/cbuttons.bmp");
    EXPECT_EQ(PixelOf(Deck<TImage>("PlayButton").Picture(), 11, 9), PixelOf(buttons, 23 + 11, 9));
    TBitmap numbers;
    numbers.LoadFromFile(GeneratedWinampSkin() + "/numbers.bmp");
    // Digit 3 begins at 3 * 9 = 27. The whole cell is compared, not one pixel, because digits
    // differ in just a few places.
    EXPECT_EQ(Deck<TImageList>("NumbersImageList").Frame(3).Image(), numbers.Image().copy(27, 0, 9, 13));
    EXPECT_EQ(VisBackgroundColor, 0) << "the default viscolor.txt";
    EXPECT_EQ(PlaylistCurrentColor, TColor(0xFFFFFF)) << "the default pledit.txt";
    EXPECT_EQ(EQSpectrumColors[5], spectrum) << "the own format's colour tables stay";
    EXPECT_EQ(MP3MODCDBitmapFile, "MP3MODCD.bmp") << "the own-only names stay";
    // The fallback folder is a full copy that includes the cursor files, yet none may be loaded
    // from it for a skin without cursors.
    for (int n = 1; n <= 29; ++n)
        EXPECT_FALSE(HasScreenCursor(n)) << "cursor " << n << " has no fallback";
    EXPECT_EQ(Deck<TControl>("PitchImage").Cursor(), 31);
}

// The digits: the skin's nums_ex.bmp, else its numbers.bmp, else the default numbers.bmp
// (never the default nums_ex.bmp).
TEST_F(WinAmpSkinLoad, TheDigitsComeFromTheFirstBitmapOfTheirChain)
{
    // Each possible source has its own red value: 10 and 20 in the skin, 30 and 40 in the
    // defaults. No case wants 40, the default nums_ex.bmp.
    const struct {
        bool NumsEx, Numbers;
        QRgb Want;
    } cases[] = {{true, true, qRgb(10, 0, 0)}, {false, true, qRgb(20, 0, 0)}, {false, false, qRgb(30, 0, 0)}};
    TempDir defaults;
    std::filesystem::copy(GeneratedWinampSkin(), defaults.path(), std::filesystem::copy_options::recursive);
    // Twelve cells of 9 by 13 in one flat colour, so any pixel of any digit tells which file was
    // read.
    QImage cell(108, 13, QImage::Format_RGB32);
    cell.fill(qRgb(30, 0, 0));
    SaveBitmap(cell, defaults.file("numbers.bmp"));
    cell.fill(qRgb(40, 0, 0));
    SaveBitmap(cell, defaults.file("nums_ex.bmp"));
    DefaultWinampSkinFolder = defaults.path();
    // LoadNumbersBitmap is called directly below, not through LoadSkin, so the names and sizes it
    // works with are set up here.
    winamp_.SetSkinFileNames();
    winamp_.SetControlsSizes();
    // Taken by its position in the table; the assertion after it stops the test if the order of
    // the sheets changes.
    const TSkinSheet sheet = WinAmpSkinSheets()[11];
    ASSERT_EQ(sheet.FileName, &NumbersBitmapFile);
    for (const auto& c : cases) {
        // A new folder for each case keeps the files of the case before from being found. The
        // image list, however, is shared, so each load must also replace the earlier frames.
        TempDir skin;
        if (c.NumsEx) {
            cell.fill(qRgb(10, 0, 0));
            SaveBitmap(cell, skin.file("NUMS_EX.BMP"));
        }
        if (c.Numbers) {
            cell.fill(qRgb(20, 0, 0));
            SaveBitmap(cell, skin.file("Numbers.bmp"));
        }
        winamp_.LoadNumbersBitmap(sheet, skin.path());
        EXPECT_EQ(PixelOf(Deck<TImageList>("NumbersImageList").Frame(4), 3, 3), QRgbToColor(c.Want))
            << c.NumsEx << c.Numbers;
    }
}

TEST_F(WinAmpSkinLoad, AnOversizedTextFileCountsAsUnreadable)
{
    TempDir skin;
    std::filesystem::copy(GeneratedWinampSkin() + "/main.bmp", skin.path());
    // The line at the front is valid, so a reader that merely cut the file short would give
    // 0x302010. The padding brings the file to just over two mebibytes, and the default file's
    // white must win.
    skin.write("pledit.txt", "Current=#102030\r\n" + std::string(std::size_t(2) << 20, ' '));

    winamp_.LoadSkin(skin.path());

    EXPECT_EQ(PlaylistCurrentColor, TColor(0xFFFFFF)) << "the default pledit.txt";
}

TEST_F(WinAmpSkinLoad, SetsTheFormatsSizesPlacesSliderValuesAndHidesTheOwnFormatControls)
{
    // Starts from the own format and then disturbs a few values, so the checks below see what the
    // Winamp load changes and not what was already there.
    loader_.LoadSkin(GeneratedDefaultSkin());
    // The load must change the size to 275 by 116 but keep the position (10, 20).
    deck_->SetBounds(10, 20, 300, 130);
    Get<TControl>(swEqualizer, "EQMainImage").SetLeft(7);
    VolumeSliderRecord.Position = 3;

    winamp_.LoadSkin(GeneratedWinampSkin());

    for (const char* name :
         {"MP3Button", "MODButton", "CDButton", "SongTitleWindow", "SongTotalTimeWindow", "PitchImage", "PitchButton"})
        EXPECT_TRUE(Deck<TControl>(name).isHidden()) << name;
    EXPECT_FALSE(Deck<TControl>("PlayerStatusWindow").isHidden());
    for (const char* name : {"EQMainMenuButton", "EQLeftVolLevelCanvas", "EQRightVolLevelCanvas"})
        EXPECT_TRUE(Get<TControl>(swEqualizer, name).isHidden()) << name;
    EXPECT_TRUE(Get<TControl>(swPlaylist, "PLMainMenuButton").isHidden());
    struct Place {
        TSkinWindow Window;
        const char* Name;
        QRect Bounds;
    };
    const Place places[] = {
        {swDeck, "PlayButton", {39, 88, 23, 18}},
        {swDeck, "EjectButton", {137, 90, 20, 16}},
        {swDeck, "RepeatButton", {210, 90, 28, 15}},
        {swDeck, "VolumeButton", {150, 58, 14, 11}},
        {swDeck, "BalanceButton", {189, 58, 14, 11}},
        {swDeck, "PitchButton", {89, 97, 14, 11}},
        {swDeck, "SongArtistWindow", {111, 27, 155, 6}},
        {swDeck, "PlayerStatusWindow", {25, 44, 76, 16}},
        {swDeck, "CloseWindowButton", {264, 3, 9, 9}},
        {swEqualizer, "EQBandImage10", {240, 38, 14, 63}},
        {swEqualizer, "EQBandButton4", {133, 64, 11, 11}},
        {swEqualizer, "EQPreAmpButton", {22, 64, 11, 11}},
        {swEqualizer, "EQDiagramImageCanvas", {86, 17, 113, 19}},
        {swPlaylist, "PLTextWindow", {158, 11, 80, 6}},
        {swPlaylist, "ToggleMenu5Button", {256, 8, 22, 18}},
        {swVisEx, "VisExTextWindow", {150, 16, 80, 6}},
    };
    for (const Place& p : places)
        EXPECT_EQ(Get<TControl>(p.Window, p.Name).geometry(), p.Bounds) << p.Name;
    const TControl& right = Get<TControl>(swPlaylist, "PLTitleBarRightImage");
    // Measured from the title bar's right piece and not from the window, so the check holds
    // wherever that piece stands.
    EXPECT_EQ(Get<TControl>(swPlaylist, "PLCloseWindowButton").Left(), right.Left() + 14);
    EXPECT_EQ(Get<TControl>(swVisEx, "VisExCloseWindowButton").Left(),
              Get<TControl>(swVisEx, "VisExTitleBarRightImage").Left() + 14);
    EXPECT_EQ(Get<TControl>(swPlaylist, "PLRightCanvas").Height(), 1025);
    EXPECT_EQ(Get<TControl>(swEqualizer, "EQMainImage").geometry(), QRect(0, 0, 300, 130)) << "placed, not sized";
    EXPECT_EQ(deck_->geometry(), QRect(10, 20, 275, 116));
    EXPECT_EQ(eq_->Width(), 275);
    EXPECT_EQ(eq_->Height(), 116);

    EXPECT_EQ(BalanceSliderRecord.Position, 50);
    EXPECT_EQ(VolumeSliderRecord.Position, 78);
    EXPECT_EQ(VolumeSliderRecord.LastImageIndex, 27);
    EXPECT_EQ(VolumeSliderRecord.ButtonOffset, -12);
    EXPECT_EQ(PosBarSliderRecord.ButtonOffset, -10);
    EXPECT_EQ(PosBarSliderRecord.LastImageIndex, 0);
    // The frame count must agree with the slider record: last index 27 means 28 frames, and last
    // index 0 for the position bar means one.
    EXPECT_EQ(Deck<TImageList>("VolumeImageList").Count(), 28);
    EXPECT_EQ(Deck<TImageList>("PosBarImageList").Count(), 1);
    // The array counts from 0, so entry 9 belongs to band 10. Its top matches the 64 expected for
    // the band buttons above.
    EXPECT_EQ(EQBandSliderRecords[9].ButtonTop, 64);
    EXPECT_EQ(EqualizerButtonState, 0);
    EXPECT_EQ(PlaylistButtonState, 4);
    EXPECT_EQ(PLMinWidth, 275);
    EXPECT_EQ(VisExMinHeight, 116);
    EXPECT_EQ(EQDiagramBandStep, 12);
    EXPECT_EQ(EQDiagramPreAmpLineX, 0);
    EXPECT_EQ(EQDiagramFirstX, 2);
}

// The knob stands 2 pixels below the track frames, which are 15 pixels apart. The usual 28 frames
// put it at y 422; the 30 frames here put it at 30 * 15 + 2 = 452, where one pixel is marked.
TEST_F(WinAmpSkinLoad, TheKnobRowFollowsTheTrackFrameCount)
{
    TempDir skin;
    QImage volume(68, 500, QImage::Format_RGB32);
    volume.fill(Qt::black);
    volume.setPixel(0, 15 * 30 + 2, qRgb(1, 2, 3));
    SaveBitmap(volume, skin.file("volume.bmp"));
    winamp_.SetSkinFileNames();
    winamp_.SetControlsSizes();
    // Set after the two calls above so that they cannot put the format's own count back; index 29
    // means 30 frames.
    VolumeSliderRecord.LastImageIndex = 29;

    const TSkinSheet sheet = WinAmpSkinSheets()[4];
    ASSERT_EQ(sheet.FileName, &VolumeBitmapFile);
    winamp_.LoadSheet(sheet, skin.path());

    EXPECT_EQ(Deck<TImageList>("VolumeImageList").Count(), 30);
    EXPECT_EQ(PixelOf(Deck<TImageList>("VolumeButtonImageList").Frame(0), 0, 0), TColor(0x030201));
}

TEST_F(WinAmpSkinLoad, AFileMissingFromBothFoldersStopsTheLoadAtItsStep)
{
    TempDir defaults, skin;
    // Copies everything but mb.bmp, so the fallback cannot supply that one file.
    for (const auto& entry : std::filesystem::directory_iterator(GeneratedWinampSkin()))
        if (entry.path().filename() != "mb.bmp")
            std::filesystem::copy(entry.path(), defaults.path());
    DefaultWinampSkinFolder = defaults.path();
    std::filesystem::copy(GeneratedWinampSkin() + "/main.bmp", skin.path());
    // The file exists in the skin but cannot be read as a bitmap, which must count the same as a
    // missing one.
    skin.write("mb.bmp", "BM not a bitmap");
    // A size the format never uses: if the width is still 10 after the exception, the step that
    // sizes the window was not reached.
    deck_->SetBounds(0, 0, 10, 10);

    EXPECT_THROW(winamp_.LoadSkin(skin.path()), EFOpenError);
    EXPECT_FALSE(Get<TImage>(swPlaylist, "PLBottomLeftImage").Picture().Empty()) << "the steps before took effect";
    EXPECT_EQ(deck_->Width(), 10) << "the later steps did not run";
}

// Real third-party skins; those shipped as PNG are converted to the BMP files of the format.
class ThirdPartySkin : public WinAmpSkinLoad, public ::testing::WithParamInterface<const char*> {};

// Needs the skins installed on the machine; a missing folder fails the test instead of skipping
// it.
TEST_P(ThirdPartySkin, Loads)
{
    const std::filesystem::path source = std::filesystem::path("/usr/share/audacious/Skins") / GetParam();
    ASSERT_TRUE(std::filesystem::is_directory(source)) << source << " (package audacious-plugins-data)";
    TempDir skin;
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        const std::filesystem::path name = entry.path().filename();
        // Only the extension changes, so main.png becomes main.bmp. Text files, cursors and
        // ready-made bitmaps are copied as they are.
        if (name.extension() == ".png")
            SaveBitmap(QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB32),
                       skin.file(name.stem().string() + ".bmp"));
        else
            std::filesystem::copy(entry.path(), skin.file(name.string()));
    }
    // The converted folder must first be recognised as the Winamp kind, the same value SkinKind
    // holds after a load.
    ASSERT_EQ(GetSkinType(skin.path()), 1);

    winamp_.LoadSkin(skin.path());

    EXPECT_EQ(SkinKind, 1);
    TBitmap main, buttons;
    main.LoadFromFile(SkinFile(skin.path(), "main.bmp"));
    buttons.LoadFromFile(SkinFile(skin.path(), "cbuttons.bmp"));
    EXPECT_EQ(Deck<TImage>("MainImage").Picture().Image(), main.Image());
    // Stop is the fourth button in a row of 23-pixel buttons, so its picture begins at 3 * 23 =
    // 69.
    EXPECT_EQ(Deck<TImage>("StopButton").Picture().Image(), buttons.Image().copy(69, 0, 23, 18));
    EXPECT_EQ(Deck<TImageList>("NumbersImageList").Count(), 12);
    EXPECT_EQ(Get<TImageList>(swEqualizer, "EQBandsImageList").Count(), 28);
}

INSTANTIATE_TEST_SUITE_P(AudaciousSkins, ThirdPartySkin,
                         ::testing::Values("Classic", "Classic1.3", "Debian", "Default", "Ivory", "Osmosis", "Refugee",
                                           "TinyPlayer"),
                         [](const auto& info) {
                             // gtest does not accept a dot in a parameter's test name, so
                             // "Classic1.3" becomes "Classic13", which still differs from
                             // "Classic".
                             std::string name = info.param;
                             std::erase(name, '.');
                             return name;
                         });

TEST_F(WinAmpSkinLoad, TheDebianSkinsTextFilesAreRead)
{
    // Loaded straight from the installed folder without converting pictures, since the checks
    // concern text files alone; a sheet not found there as a bitmap comes from the default folder.
    winamp_.LoadSkin("/usr/share/audacious/Skins/Debian");

    // Written as red + green * 256 + blue * 65536 so the decimal numbers stay readable: 204, 221,
    // 236 make 0xECDDCC.
    EXPECT_EQ(VisBackgroundColor, 204 + 221 * 256 + 236 * 65536);
    EXPECT_EQ(VisAnalyzerColors[15], 128 + 170 * 256 + 206 * 65536);
    EXPECT_EQ(VisOscilloscopeColors[0], 126 + 126 * 256 + 126 * 65536);
    EXPECT_EQ(PlaylistCurrentColor, 0x999999);
    EXPECT_EQ(PlaylistSelectedBGColor, 0xEEEEEE);
    // Blue comes first in TColor, so this is the web colour #7BA7CD.
    EXPECT_EQ(PlaylistListBoxStyle.FontColor, 0xCDA77B);
    EXPECT_EQ(PlaylistListBoxStyle.FontName, "HELVETICA");
}
