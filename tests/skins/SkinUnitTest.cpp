/*
 * Checks skin loading from the outside: the kind of skin a folder holds, the split of a path, the
 * file names in force, the fallback of bitmaps and texts to a default folder, and the parsing of
 * cursor files. Helpers build image bytes in memory, tests write them to temporary folders, call
 * the loader and read back a pixel, a colour or a hot spot. File names, playlist colours and
 * screen cursors are global state, so tests that depend on them set or load them first.
 */
#include "skins/SkinUnit.h"

#include "platform/Conversions.h"

#include "TempDir.h"

#include <QBuffer>
#include <QCursor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// ByTheDeckFile and ARealWinampSkin read this folder from the machine and have no skip, so both
// need it installed.
const std::string DebianSkin = "/usr/share/audacious/Skins/Debian";

std::string Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

std::string Bmp(int width, int height, QRgb fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return Encoded(image, "BMP");
}

// A cursor file: Qt's icon file with the type set to cursor and the hot spot filled in.
std::string Cur(int hotX, int hotY)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    std::string bytes = Encoded(image, "ICO");
    // The word at 2 is the type, 1 for an icon and 2 for a cursor. The directory entry starts at
    // 6, and its words at 10 and 12 hold the hot spot in a cursor. Only their low bytes are set
    // here, so a hot spot is limited to 0..255.
    bytes[2] = 2;
    bytes[10] = static_cast<char>(hotX);
    bytes[12] = static_cast<char>(hotY);
    return bytes;
}

void Le(std::string& s, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A classic 32 x 32 monochrome cursor, hot spot (4, 6): white above, transparent every other row.
std::string MonochromeCur()
{
    std::string b;
    Le(b, 0, 2), Le(b, 2, 2), Le(b, 1, 2);                                // directory
    Le(b, 32, 1), Le(b, 32, 1), Le(b, 2, 1), Le(b, 0, 1);                 // entry
    // The image takes 304 bytes: a 40-byte header, 8 bytes of palette and two 1-bit planes of 32
    // rows with 4 bytes each. It starts at 22, after the 6-byte directory and this 16-byte entry.
    Le(b, 4, 2), Le(b, 6, 2), Le(b, 40 + 8 + 256, 4), Le(b, 22, 4);
    // The height is 64, twice the picture's, because colour rows and mask rows are stacked in one
    // bitmap.
    Le(b, 40, 4), Le(b, 32, 4), Le(b, 64, 4), Le(b, 1, 2), Le(b, 1, 2);   // bitmap header
    for (int i = 0; i < 6; ++i)
        Le(b, i == 1 ? 256 : 0, 4);
    Le(b, 0, 4), Le(b, 0xFFFFFF, 4);                                      // palette
    for (int y = 0; y < 32; ++y)
        Le(b, y < 16 ? 0xFFFFFFFF : 0, 4);                                // colour rows, bottom up
    // A set mask bit means transparent. Stored row 0 is picture row 31 and is masked out, while
    // stored row 1 leaves picture row 30 visible in white; the loading test looks at these two
    // pixels.
    for (int y = 0; y < 32; ++y)
        Le(b, y % 2 ? 0 : 0xFFFFFFFF, 4);                                 // mask rows
    return b;
}

TColor Pixel(const TBitmap& bitmap)
{
    return bitmap.Canvas().Pixel(0, 0);
}

} // namespace

// DeckMain.bmp gives kind 0 even with Main.bmp beside it, Main.bmp alone gives 1, and neither
// gives 2. Letter case does not count, nor does the content, which is just an x.
TEST(SkinType, ByTheDeckFile)
{
    const struct {
        std::vector<std::string> files;
        int kind;
    } cases[] = {
        {{"DeckMain.bmp"}, 0}, {{"Main.bmp"}, 1},     {{"DeckMain.bmp", "Main.bmp"}, 0},
        {{}, 2},               {{"deckmain.BMP"}, 0}, {{"main.bmp", "pledit.txt"}, 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const std::string& f : c.files)
            dir.write(f, "x");
        EXPECT_EQ(GetSkinType(dir.path()), c.kind) << c.files.size();
        EXPECT_EQ(GetSkinType(dir.path() + "/"), c.kind);
    }
    EXPECT_EQ(GetSkinType(DebianSkin), 1);
    EXPECT_EQ(GetSkinType("/no/such/folder"), 2);
}

TEST(SkinPath, SplitsAtTheLastSlash)
{
    const struct {
        std::string path, folder, name;
    } cases[] = {
        {"/opt/quorvel/skins/Default", "/opt/quorvel/skins", "Default"},
        {"/Default", "/", "Default"},
        {"/opt/quorvel/skins/Default/", "/opt/quorvel/skins/Default", ""},
        {"Default", "", "Default"},
        {"/skins/C:\\Old\\Skin", "/skins", "C:\\Old\\Skin"},  // "\" and ":" belong to the name
        {"/", "/", ""},
    };
    for (const auto& c : cases) {
        std::string folder = "?", name = "?";
        SplitSkinPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(SkinFileNames, ANameTheKindDoesNotSetKeepsTheOtherKindsValue)
{
    // The order matters: the front-end call replaces the names it has and leaves titlebar.bmp and
    // viscolor.txt from the Winamp call standing.
    SetWinAmpSkinFileNames();
    EXPECT_EQ(MainBitmapFile, "main.bmp");
    EXPECT_EQ(PitchBitmapFile, "balance.bmp");
    SetFrontEndSkinFileNames();
    EXPECT_EQ(MainBitmapFile, "DeckMain.bmp");
    EXPECT_EQ(PitchBitmapFile, "PitchBars.bmp");
    EXPECT_EQ(TitleBarBitmapFile, "titlebar.bmp");
    EXPECT_EQ(VisColorFile, "viscolor.txt");
    EXPECT_EQ(CursorFileName(1), "Normal.Cur");
    EXPECT_EQ(CursorFileName(11), "VolBal.Cur");
    EXPECT_EQ(CursorFileName(29), "WSWinBut.Cur");
    EXPECT_EQ(CursorFileName(30), "");
}

TEST(SkinFiles, EachFileFallsBackToTheDefaultSkin)
{
    TempDir skin, fallback;
    const std::string good = Bmp(4, 4, qRgb(0, 0, 255));
    std::string wide = Bmp(4, 1, qRgb(0, 0, 255));
    // Bytes 18 and 19 are the low half of the little-endian width in the BMP header: 0x01 + 0x10 *
    // 256 = 4097.
    wide[18] = 0x01, wide[19] = 0x10;  // 4097 pixels wide
    fallback.write("f.bmp", Bmp(2, 2, qRgb(255, 0, 0)));
    const struct {
        const char* what;
        const char* name;  // "" for no file in the skin
        std::string bytes;
        // TColor keeps red in the lowest byte, so 0xFF0000 is the blue of the skin's own file and
        // 0x0000FF the red of the fallback.
        TColor pixel;
    } cases[] = {
        {"own file", "f.bmp", good, 0xFF0000},
        {"other letter case", "F.BMP", good, 0xFF0000},
        {"missing", "", "", 0x0000FF},
        {"truncated", "f.bmp", good.substr(0, good.size() - 3), 0x0000FF},
        {"wider than 4096", "f.bmp", wide, 0x0000FF},
        {"not a bitmap", "f.bmp", "not a bitmap", 0x0000FF},
    };
    for (const auto& c : cases) {
        // The folder is emptied for each case, because a file left from the one before, such as
        // F.BMP, could be found in place of the fallback.
        std::filesystem::remove_all(skin.path());
        std::filesystem::create_directory(skin.path());
        if (*c.name)
            skin.write(c.name, c.bytes);
        TBitmap bitmap;
        LoadSkinBitmap(bitmap, skin.path(), "f.bmp", fallback.path());
        EXPECT_EQ(Pixel(bitmap), c.pixel) << c.what;
    }
}

TEST(SkinFiles, TheExactNameComesFirst)
{
    TempDir skin, fallback;
    // Both files match when letter case is ignored, but only the second has the exact name, so
    // blue must win over green. This needs a file system that tells the two names apart.
    skin.write("Main.bmp", Bmp(1, 1, qRgb(0, 255, 0)));
    skin.write("main.bmp", Bmp(1, 1, qRgb(0, 0, 255)));
    TBitmap bitmap;
    LoadSkinBitmap(bitmap, skin.path(), "main.bmp", fallback.path());
    EXPECT_EQ(Pixel(bitmap), 0xFF0000);
}

TEST(SkinFiles, WhenTheDefaultFailsTooTheErrorReachesTheCaller)
{
    TempDir skin, fallback;
    TBitmap bitmap;
    try {
        LoadSkinBitmap(bitmap, skin.path(), "eqmain.bmp", fallback.path());
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + fallback.file("eqmain.bmp"));
    }
    fallback.write("eqmain.bmp", "junk");
    EXPECT_THROW(LoadSkinBitmap(bitmap, skin.path(), "eqmain.bmp", fallback.path()), EInvalidGraphic);
    std::vector<std::string> lines;
    EXPECT_THROW(LoadSkinTextFile(lines, skin.path(), "pledit.txt", fallback.path()), EFOpenError);
}

TEST(SkinText, Lines)
{
    // Colours turn from #RRGGBB to 0xBBGGRR: #102030 becomes 0x302010. A key may stand anywhere in
    // the line but = must follow it directly, and a line with both NORMAL and CURRENT gives both
    // the first colour. Font names are upper-cased and cut to 20 characters; an empty one changes
    // nothing.
    const TPlaylistListBoxStyle start{0x111111, 0x222222, "OLD"};
    const struct {
        std::string line;
        TPlaylistListBoxStyle list;
        TColor current, selected;
    } cases[] = {
        {"selectedbg=#0000ff", start, 0x333333, 0xFF0000},
        {"CURRENT=#FFFFFF", start, 0xFFFFFF, 0x444444},
        {"NORMAL = #00FF00", start, 0x333333, 0x444444},
        {"NormalBG=#102030", {0x111111, 0x302010, "OLD"}, 0x333333, 0x444444},
        {"NORMAL=#00FF00 CURRENT=#FF0000", {0x00FF00, 0x222222, "OLD"}, 0x00FF00, 0x444444},
        {"  x normal=#123456ff", {0x563412, 0x222222, "OLD"}, 0x333333, 0x444444},
        {"FONT=Arial Narrow Bold Italic", {0x111111, 0x222222, "ARIAL NARROW BOLD IT"}, 0x333333, 0x444444},
        {"Font=", start, 0x333333, 0x444444},
        {"MBBG=#000000", start, 0x333333, 0x444444},
        // malformed colours leave their value
        {"NORMAL=#12345", start, 0x333333, 0x444444},
        {"CURRENT=#GG0000", start, 0x333333, 0x444444},
        {"CURRENT=00FF00", start, 0x333333, 0x444444},
        {"", start, 0x333333, 0x444444},
    };
    for (const auto& c : cases) {
        TPlaylistListBoxStyle list = start;
        // These two colours are globals and a line writes only what it sets, so without the reset
        // an earlier case would show through.
        PlaylistCurrentColor = 0x333333;
        PlaylistSelectedBGColor = 0x444444;
        ApplySkinTextLine(c.line, list);
        EXPECT_EQ(list.FontColor, c.list.FontColor) << c.line;
        EXPECT_EQ(list.Color, c.list.Color) << c.line;
        EXPECT_EQ(list.FontName, c.list.FontName) << c.line;
        EXPECT_EQ(PlaylistCurrentColor, c.current) << c.line;
        EXPECT_EQ(PlaylistSelectedBGColor, c.selected) << c.line;
    }
}

TEST(SkinText, FontNamesAreCutByCharacters)
{
    std::string value;
    // Ten two-byte letters and twelve ASCII ones make 22 characters; the cut at 20 keeps 30 bytes
    // and drops k and l. Only the ASCII letters are upper-cased. The literal is split because the
    // a after \xA9 would otherwise be read as another hex digit.
    GetSkinTextFontValue("FONT=\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                         "abcdefghijkl",
                         "FONT=", value);
    EXPECT_EQ(value, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" "ABCDEFGHIJ");
    GetSkinTextFontValue("NORMAL=#000000", "FONT=", value);
    EXPECT_EQ(value, "");
}

TEST(SkinText, AFileWithABadValueIsAppliedToTheEnd)
{
    TempDir skin, fallback;
    // zz is not hexadecimal, so Normal keeps its old colour while the lines after it still apply.
    skin.write("Playlist.txt", "[Text]\r\nNormal=#zz0000\r\nCurrent=#00FF00\r\nFont=Tahoma\r\n");
    fallback.write("Playlist.txt", "Current=#0000FF\r\n");
    std::vector<std::string> lines{"old"};
    TPlaylistListBoxStyle list{0x111111, 0x222222, "OLD"};
    LoadPlaylistTextFile(skin.path(), "Playlist.txt", fallback.path(), lines, list);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(list.FontColor, 0x111111);
    EXPECT_EQ(PlaylistCurrentColor, 0x00FF00);
    EXPECT_EQ(list.FontName, "TAHOMA");

    std::filesystem::remove(skin.file("Playlist.txt"));
    LoadPlaylistTextFile(skin.path(), "Playlist.txt", fallback.path(), lines, list);
    EXPECT_EQ(PlaylistCurrentColor, 0xFF0000);
}

TEST(SkinText, ARealWinampSkin)
{
    TempDir none;
    std::vector<std::string> lines;
    TPlaylistListBoxStyle list;
    LoadPlaylistTextFile(DebianSkin, "pledit.txt", none.path(), lines, list);
    EXPECT_EQ(list.FontColor, 0xCDA77B);  // Normal=#7ba7cd
    EXPECT_EQ(list.Color, 0xECDDCC);
    EXPECT_EQ(PlaylistCurrentColor, 0x999999);
    EXPECT_EQ(PlaylistSelectedBGColor, 0xEEEEEE);
    EXPECT_EQ(list.FontName, "HELVETICA");
}

TEST(Cursors, HeaderOfACursorFile)
{
    const std::string good = Cur(5, 7);
    const auto header = ParseCursorFileHeader(good);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, 32);
    EXPECT_EQ(header->HotSpotX, 5);
    EXPECT_EQ(header->HotSpotY, 7);

    std::string icon = good, noImages = good, pastTheEnd = good, clamp = Cur(200, 40);
    // Each copy has one field spoilt: the type, the image count, and the image offset, whose low
    // byte goes from 22 to 240 so that offset plus size runs past the end. The short case has 21
    // bytes, one fewer than directory and entry need.
    icon[2] = 1;
    noImages[4] = 0;
    pastTheEnd[18] = static_cast<char>(0xF0);
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {{"icon", icon}, {"no images", noImages}, {"image past the end", pastTheEnd},
               {"short", good.substr(0, 21)}, {"truncated image", good.substr(0, good.size() - 1)}};
    for (const auto& c : bad)
        EXPECT_FALSE(ParseCursorFileHeader(c.bytes)) << c.what;
    const auto clamped = ParseCursorFileHeader(clamp);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->HotSpotX, 31);
    EXPECT_EQ(clamped->HotSpotY, 31);
}

TEST(Cursors, AClassicMonochromeCursorLoads)
{
    TempDir dir;
    const auto cursor = LoadCursorFromFile(dir.write("Normal.Cur", MonochromeCur()));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot(), QPoint(4, 6));
    const QImage image = cursor->pixmap().toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(0, 31)), 0);
    EXPECT_EQ(image.pixel(0, 30), qRgb(255, 255, 255));
    EXPECT_FALSE(LoadCursorFromFile(dir.file("missing.Cur")));
}

TEST(Cursors, AMissingCursorFileGivesTheDefaultCursor)
{
    SetFrontEndSkinFileNames();
    TempDir skin;
    // The files get lower-case names, so finding them takes a search that ignores case. The hot
    // spot's x carries the cursor number, which identifies the cursor of normal as number 1 below.
    for (int n = 1; n <= SkinCursorCount; ++n)
        if (CursorFileName(n) != "VolBal.Cur")
            skin.write(LowerCase(CursorFileName(n)), Cur(n % 32, 3));
    // This broken file has the exact name and is picked over its lower-case copy, so number 22
    // gets no cursor.
    skin.write("PSize.Cur", "not a cursor");
    QWidget parent;
    TImage volume(&parent), normal(&parent);
    // The widgets have their numbers before LoadSkinCursors runs, so the load itself must update
    // existing widgets.
    volume.SetCursor(8);
    normal.SetCursor(1);
    LoadSkinCursors(skin.path());
    for (int n = 1; n <= SkinCursorCount; ++n)
        EXPECT_EQ(HasScreenCursor(n), (n < 8 || n > 11) && n != 22) << n;
    EXPECT_FALSE(volume.testAttribute(Qt::WA_SetCursor));
    ASSERT_TRUE(normal.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(normal.cursor().hotSpot(), QPoint(1, 3));
    EXPECT_EQ(normal.cursor().pixmap().width(), 32);

    TempDir empty;
    // Loading an empty folder discards the earlier cursors and takes them off the widgets too.
    LoadSkinCursors(empty.path());
    EXPECT_FALSE(HasScreenCursor(1));
    EXPECT_FALSE(normal.testAttribute(Qt::WA_SetCursor));
}
