/*
 * Keeps the shared state of the loaded skin and turns the files of a skin folder into bitmaps,
 * text colours and cursors. One of the two routines that set the file names has to run before the
 * cursor loader, which reads its names from the globals here; those strings start empty. Paths are
 * built by SkinFile, which ignores letter case. Bitmaps and text files fall back to a default
 * folder and throw when that fails as well, while a cursor that cannot be loaded merely loses its
 * number. Colours from the text file go partly into the caller's list-box style and partly into
 * globals.
 */
#include "skins/SkinUnit.h"

#include "platform/Conversions.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/ui/Controls.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <filesystem>

std::uint8_t SkinKind = 0;
std::string SkinsFolder;
std::string SkinName;
std::string SkinPath;
std::string DefaultSkinFolder;
std::string DefaultWinampSkinFolder;

std::string MainBitmapFile, ButtonsBitmapFile, ShuffleRepeatBitmapFile, TitleBarBitmapFile, VolumeBitmapFile,
    PosBarBitmapFile, MonoStereoBitmapFile, MP3MODCDBitmapFile, BalanceBitmapFile, PitchBitmapFile, TextFontBitmapFile,
    EQPLButtonsBitmapFile, NumbersBitmapFile, NumbersExBitmapFile, VisColorFile, PlayPauseBitmapFile, EQMainBitmapFile,
    VisualsBitmapFile, PlaylistBitmapFile, PlaylistTextFile, VisExBitmapFile;

std::string NormalCursorFile, MainMenuCursorFile, MinCursorFile, CloseCursorFile, WinButCursorFile, TitleBarCursorFile,
    PosBarCursorFile, VolBalCursorFile1, VolBalCursorFile2, VolBalCursorFile3, VolBalCursorFile4, SongNameCursorFile,
    EQNormalCursorFile, EQCloseCursorFile, EQTitleCursorFile, EQSlidCursorFile, PNormalCursorFile, PCloseCursorFile,
    PWinButCursorFile, PTBarCursorFile, PVScrollCursorFile, PSizeCursorFile, PWSNormCursorFile, PWSSizeCursorFile,
    WSCloseCursorFile, WSMinCursorFile, WSNormalCursorFile, WSPosBarCursorFile, WSWinButCursorFile;

TColor PlaylistCurrentColor = clBlack;
TColor PlaylistSelectedBGColor = clBlack;
// Each table has 33 entries because DrawVisColumn takes an array of exactly that size and draws
// Count + 1 pixels, with Count at most 32.
TColor EQSpectrumColors[33] = {};
TColor EQOscilloscopeColors[33] = {};
TColor EQSpareColors[33] = {};
TColor VisBackgroundColor = clBlack;
TColor VisDotsColor = clBlack;
TColor VisAnalyzerColors[16] = {};
TColor VisOscilloscopeColors[9] = {};

int EQDiagramBandStep = 0;
int EQDiagramPreAmpLineX = 0;
int EQDiagramFirstX = 0;

// Zeroed at start. A Max of 0 is a valid state for the slider routines, which then keep knob and
// frame at their start.
SliderRecord PosBarSliderRecord, BalanceSliderRecord, PitchSliderRecord, VolumeSliderRecord, PreAmpSliderRecord;
SliderRecord EQBandSliderRecords[10];
SliderRecord PLScrollSliderRecord;
SliderRecord DeckDragRecord, EQDragRecord, PLDragRecord, VisExDragRecord;

int EqualizerButtonState = 0, PlaylistButtonState = 4, RepeatButtonState = 0, ShuffleButtonState = 0;
int MP3ButtonState = 0, MODButtonState = 0, CDButtonState = 0, EQOnButtonState = 0, EQAutoButtonState = 0;
bool RepeatEnabled = false, ShuffleEnabled = false, LevelMetersEnabled = false;

namespace {

// Position is meaning here: cursor number n is entry n - 1, and the name table in
// SetCursorFileNames follows the same order. Number 6, for example, is TitleBarCursorFile here and
// "TitleBar.Cur" there. A new cursor needs SkinCursorCount raised and an entry at the same place
// in both tables; a short table would leave null pointers that the loops dereference.
std::string* const CursorFiles[SkinCursorCount] = {
    &NormalCursorFile,   &MainMenuCursorFile, &MinCursorFile,      &CloseCursorFile,    &WinButCursorFile,
    &TitleBarCursorFile, &PosBarCursorFile,   &VolBalCursorFile1,  &VolBalCursorFile2,  &VolBalCursorFile3,
    &VolBalCursorFile4,  &SongNameCursorFile, &EQNormalCursorFile, &EQCloseCursorFile,  &EQTitleCursorFile,
    &EQSlidCursorFile,   &PNormalCursorFile,  &PCloseCursorFile,   &PWinButCursorFile,  &PTBarCursorFile,
    &PVScrollCursorFile, &PSizeCursorFile,    &PWSNormCursorFile,  &PWSSizeCursorFile,  &WSCloseCursorFile,
    &WSMinCursorFile,    &WSNormalCursorFile, &WSPosBarCursorFile, &WSWinButCursorFile};

void SetCursorFileNames()
{
    // Numbers 8 to 11 share one file, so the same picture is registered under four separate
    // numbers.
    static const char* const names[SkinCursorCount] = {
        "Normal.Cur",  "MainMenu.Cur", "Min.Cur",    "Close.Cur",   "WinBut.Cur",  "TitleBar.Cur", "PosBar.Cur",
        "VolBal.Cur",  "VolBal.Cur",   "VolBal.Cur", "VolBal.Cur",  "SongName.Cur", "EQNormal.Cur", "EQClose.Cur",
        "EQTitle.Cur", "EQSlid.Cur",   "PNormal.Cur", "PClose.Cur", "PWinBut.Cur", "PTBar.Cur",    "PVScroll.Cur",
        "PSize.Cur",   "PWSNorm.Cur",  "PWSSize.Cur", "WSClose.Cur", "WSMin.Cur",  "WSNormal.Cur", "WSPosBar.Cur",
        "WSWinBut.Cur"};
    for (int i = 0; i < SkinCursorCount; ++i)
        *CursorFiles[i] = names[i];
}

// Loads from SkinPath, else from DefaultFolder; the second failure's error goes to the caller.
template <class Load> void LoadWithFallback(const std::string& SkinPath, const std::string& FileName,
                                            const std::string& DefaultFolder, Load load)
{
    // Only these two error types lead to the default folder; anything else leaves at once. The
    // second call stands outside the try block so that its own error reaches the caller. Load may
    // therefore run twice on the same target.
    try {
        load(SkinFile(SkinPath, FileName));
        return;
    } catch (const EFOpenError&) {
    } catch (const EInvalidGraphic&) {
    }
    load(SkinFile(DefaultFolder, FileName));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads an unsigned little-endian number of up to four bytes, starting from its last, most
// significant byte: bytes 02 01 give 1 * 256 + 2 = 258. The cast keeps bytes from 0x80 up from
// being sign-extended. Nothing is range-checked here, so the caller must know that at + bytes lies
// within b.
std::uint32_t Le(std::string_view b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Cursor files are small; a larger one is not read.
constexpr std::uintmax_t MaxCursorFileSize = 1 << 20;

} // namespace

// ---- Kind and folders

std::uint8_t GetSkinType(const std::string& SkinFolder)
{
    // The order decides for a folder that holds both files: it counts as 0, the own format. The
    // result 2 means neither main bitmap was found.
    if (FileExists(SkinFile(SkinFolder, "DeckMain.bmp")))
        return 0;
    if (FileExists(SkinFile(SkinFolder, "Main.bmp")))
        return 1;
    return 2;
}

// Splits at the last slash: "/skins/Blue" gives "/skins" and "Blue", and a bare "Blue" gives an
// empty folder. With a trailing slash the name comes out empty. The parameters hide the globals of
// the same names. Both results are built in locals first, so an output may be the same string as
// the input.
void SplitSkinPath(const std::string& SkinPath, std::string& SkinsFolder, std::string& SkinName)
{
    const std::string s = SkinPath + ".skn";
    const std::size_t slash = s.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
    // Drops the closing slash, except where the folder is just "/" or ends in two slashes; "/Blue"
    // thus keeps "/" as its folder.
    if (!folder.empty() && folder.size() >= 2 && folder[folder.size() - 2] != '/')
        folder.pop_back();
    const std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
    SkinsFolder = folder;
    // The four characters cut are the ".skn" added above, so a dot in the skin's own name
    // survives: "Blue.v2" stays whole.
    SkinName = name.substr(0, name.size() - 4);
}

// ---- File names

const std::string& CursorFileName(int Number)
{
    // Static because the function returns a reference; it serves 0 and every other number outside
    // the range. For valid numbers the reference is to the live global, whose text changes when
    // the file names are set again.
    static const std::string none;
    return Number >= 1 && Number <= SkinCursorCount ? *CursorFiles[Number - 1] : none;
}

// TitleBarBitmapFile, NumbersExBitmapFile and VisColorFile are not touched, so they keep whatever
// they held before.
void SetFrontEndSkinFileNames()
{
    MainBitmapFile = "DeckMain.bmp";
    ButtonsBitmapFile = "PlayButtons.bmp";
    ShuffleRepeatBitmapFile = "ShuffleRepeat.bmp";
    VolumeBitmapFile = "VolumeBars.bmp";
    PosBarBitmapFile = "PositionBar.bmp";
    MonoStereoBitmapFile = "MonoStereo.bmp";
    MP3MODCDBitmapFile = "MP3MODCD.bmp";
    BalanceBitmapFile = "BalanceBars.bmp";
    PitchBitmapFile = "PitchBars.bmp";
    TextFontBitmapFile = "FontSmall.bmp";
    EQPLButtonsBitmapFile = "EQPLButtons.bmp";
    NumbersBitmapFile = "numbers.bmp";
    PlayPauseBitmapFile = "playpaus.bmp";
    EQMainBitmapFile = "eqmain.bmp";
    VisualsBitmapFile = "visuals.bmp";
    PlaylistBitmapFile = "Playlist.bmp";
    PlaylistTextFile = "Playlist.txt";
    VisExBitmapFile = "VisualsExternal.bmp";
    SetCursorFileNames();
}

// MP3MODCDBitmapFile, EQPLButtonsBitmapFile and VisualsBitmapFile keep their earlier values.
// Balance and pitch both name balance.bmp, so the two sliders share a sheet.
void SetWinAmpSkinFileNames()
{
    MainBitmapFile = "main.bmp";
    ButtonsBitmapFile = "cbuttons.bmp";
    ShuffleRepeatBitmapFile = "shufrep.bmp";
    TitleBarBitmapFile = "titlebar.bmp";
    VolumeBitmapFile = "volume.bmp";
    PosBarBitmapFile = "posbar.bmp";
    MonoStereoBitmapFile = "monoster.bmp";
    BalanceBitmapFile = "balance.bmp";
    PitchBitmapFile = "balance.bmp";
    TextFontBitmapFile = "text.bmp";
    NumbersBitmapFile = "numbers.bmp";
    NumbersExBitmapFile = "nums_ex.bmp";
    VisColorFile = "viscolor.txt";
    PlayPauseBitmapFile = "playpaus.bmp";
    EQMainBitmapFile = "eqmain.bmp";
    PlaylistBitmapFile = "pledit.bmp";
    PlaylistTextFile = "pledit.txt";
    VisExBitmapFile = "mb.bmp";
    SetCursorFileNames();
}

// ---- Loading skin files

std::string SkinFile(const std::string& Folder, const std::string& Name)
{
    // When no file matches, the plainly joined path is returned instead of an error. The existence
    // test or the loader that receives it then reports the missing file.
    return ResolveFileIgnoringCase(Folder, Name).value_or(JoinPath(Folder, Name));
}

void LoadSkinBitmap(TBitmap& Bitmap, const std::string& SkinPath, const std::string& FileName,
                    const std::string& DefaultFolder)
{
    LoadWithFallback(SkinPath, FileName, DefaultFolder, [&](const std::string& path) { Bitmap.LoadFromFile(path); });
}

void LoadSkinTextFile(std::vector<std::string>& Lines, const std::string& SkinPath, const std::string& FileName,
                      const std::string& DefaultFolder)
{
    LoadWithFallback(SkinPath, FileName, DefaultFolder, [&](const std::string& path) {
        // Any failure to read becomes EFOpenError, because that is a type LoadWithFallback
        // catches; otherwise the default folder would not be tried.
        if (ReadTextLines(path, Lines, MaxOutsideTextFileSize) != TextReadResult::Ok)
            throw EFOpenError("Cannot open file " + path);
    });
}

// ---- The skin text file

TColor GetSkinTextColorValue(const std::string& Line, const std::string& Key)
{
    // The line is upper-cased but Key is not, so Key must be given in capitals.
    const std::string u = UpperCase(Line);
    if (u.find(Key) == std::string::npos)
        return -1;
    const std::size_t hash = u.find('#');
    if (hash == std::string::npos || u.size() - hash - 1 < 6)
        return -1;
    const std::string h = u.substr(hash + 1, 6);
    // "#RRGGBB" is the colour $BBGGRR: red in the low byte.
    TColor color = 0;
    // Taking the digit pairs from last to first swaps red and blue: "FF8000" is read as 00, 80, FF
    // and gives 0x0080FF. Six digits never exceed 0xFFFFFF, so -1 is free to mean that there is no
    // colour.
    for (const std::size_t i : {4, 5, 2, 3, 0, 1}) {
        const int digit = HexDigit(h[i]);
        if (digit < 0)
            return -1;
        color = color << 4 | digit;
    }
    return color;
}

// Key must contain "=", which guarantees that the search for it below succeeds. "FONT=Arial" gives
// "ARIAL", since the value is taken from the upper-cased copy. An empty Value tells the caller
// that the line sets no font.
void GetSkinTextFontValue(const std::string& Line, const std::string& Key, std::string& Value)
{
    const std::string u = UpperCase(Line);
    Value.clear();
    if (u.find(Key) == std::string::npos)
        return;
    const std::size_t equals = u.find('=');
    // At most 20 characters (a character: a byte and up to three continuation bytes),
    // never cutting one apart.
    std::size_t end = equals + 1;
    for (int chars = 0; end < u.size() && chars < 20; ++chars) {
        ++end;
        for (int k = 0; k < 3 && end < u.size() && (static_cast<unsigned char>(u[end]) & 0xC0) == 0x80; ++k)
            ++end;
    }
    Value = u.substr(equals + 1, end - equals - 1);
}

void ApplySkinTextLine(const std::string& Line, TPlaylistListBoxStyle& ListBox)
{
    // A missing or malformed colour leaves the target alone, so it keeps the value from an earlier
    // line or an earlier skin.
    auto apply = [&](const char* key, TColor& target) {
        const TColor color = GetSkinTextColorValue(Line, key);
        if (color != -1)
            target = color;
    };
    // The "=" in each key matters: without it "NORMAL" would also match a "NORMALBG=" line and
    // overwrite the font colour with the background.
    apply("NORMAL=", ListBox.FontColor);
    apply("CURRENT=", PlaylistCurrentColor);
    apply("NORMALBG=", ListBox.Color);
    apply("SELECTEDBG=", PlaylistSelectedBGColor);
    std::string font;
    GetSkinTextFontValue(Line, "FONT=", font);
    if (!font.empty())
        ListBox.FontName = font;
    // "MBBG=" and "MBFG=" carry colours that nothing uses.
}

void LoadPlaylistTextFile(const std::string& SkinPath, const std::string& FileName, const std::string& DefaultFolder,
                          std::vector<std::string>& Lines, TPlaylistListBoxStyle& ListBox)
{
    // If both folders fail, the error leaves before any line is applied, so colours and font stay
    // as they were. Lines are applied in file order, so the last valid one for a key wins.
    LoadSkinTextFile(Lines, SkinPath, FileName, DefaultFolder);
    for (const std::string& line : Lines)
        ApplySkinTextLine(line, ListBox);
}

// ---- Cursors

std::optional<TCursorFileHeader> ParseCursorFileHeader(std::string_view Bytes)
{
    // The directory (reserved 0, type 2, count), then the first entry: width, height (0 is
    // 256), colour count, reserved, hot spot x and y, image size and offset.
    constexpr std::size_t DirectorySize = 6, EntrySize = 16;
    // Guarantees the 22 bytes that the fixed-position reads below rely on.
    if (Bytes.size() < DirectorySize + EntrySize)
        return std::nullopt;
    const std::uint32_t count = Le(Bytes, 4, 2);
    if (Le(Bytes, 0, 2) != 0 || Le(Bytes, 2, 2) != 2 || count == 0)
        return std::nullopt;
    // Computed in 64 bits because offset + size, two 32-bit values from the file, could wrap
    // around and pass the check. With one entry the directory ends at 22, so the image may not
    // start before byte 22.
    const std::uint64_t entriesEnd = DirectorySize + EntrySize * std::uint64_t{count};
    const std::uint64_t size = Le(Bytes, 14, 4), offset = Le(Bytes, 18, 4);
    if (entriesEnd > Bytes.size() || size == 0 || offset < entriesEnd || offset + size > Bytes.size())
        return std::nullopt;
    TCursorFileHeader header;
    header.Width = Le(Bytes, 6, 1) == 0 ? 256 : static_cast<int>(Le(Bytes, 6, 1));
    header.Height = Le(Bytes, 7, 1) == 0 ? 256 : static_cast<int>(Le(Bytes, 7, 1));
    // Keeps the hot spot inside the picture: 40 in a cursor 32 wide becomes 31.
    header.HotSpotX = std::min(static_cast<int>(Le(Bytes, 10, 2)), header.Width - 1);
    header.HotSpotY = std::min(static_cast<int>(Le(Bytes, 12, 2)), header.Height - 1);
    return header;
}

std::optional<QCursor> LoadCursorFromFile(const std::string& Path)
{
    std::error_code error;
    std::string bytes;
    // The size is tested before reading so that a huge file is never brought into memory. With an
    // error code, file_size does not throw; on failure it returns the largest possible value,
    // which is over the limit too.
    if (!FileExists(Path) || std::filesystem::file_size(Path, error) > MaxCursorFileSize || error ||
        ReadFileBytes(Path, bytes) != TextReadResult::Ok)
        return std::nullopt;
    const std::optional<TCursorFileHeader> header = ParseCursorFileHeader(bytes);
    QImage image;
    // The header is tested first, so rejected bytes never reach the image decoder.
    if (!header || !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "ICO"))
        return std::nullopt;
    // The hot spot is limited again because the decoded picture may differ in size from the
    // header's first entry. QPixmap needs a running GUI application, so cursors cannot be loaded
    // before one exists.
    return QCursor(QPixmap::fromImage(image), std::min(header->HotSpotX, image.width() - 1),
                   std::min(header->HotSpotY, image.height() - 1));
}

void LoadSkinCursors(const std::string& SkinPath)
{
    // There is no default folder here. A number whose file is missing or invalid is removed, so
    // that the previous skin's cursor does not linger under it.
    for (int n = 1; n <= SkinCursorCount; ++n) {
        const std::optional<QCursor> cursor = LoadCursorFromFile(SkinFile(SkinPath, CursorFileName(n)));
        if (cursor)
            SetScreenCursor(n, *cursor);
        else
            RemoveScreenCursor(n);
    }
}
