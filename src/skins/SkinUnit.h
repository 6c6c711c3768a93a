#pragma once
// The shared skin state that the two skin loaders write and the skinned windows read, and the
// rules both loaders follow: files resolved ignoring letter case and loaded with fallback to
// the default skin of the kind, the skin text file, and the cursors.
#include "platform/ui/Graphics.h"
#include "shell/GeneralFunctions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCursor;

// ---- Kind and folders

extern std::uint8_t SkinKind;  // 0 own format, 1 Winamp 2.x
extern std::string SkinsFolder;
extern std::string SkinName;
extern std::string SkinPath;
extern std::string DefaultSkinFolder;
extern std::string DefaultWinampSkinFolder;

// 0 when the folder holds "DeckMain.bmp", else 1 when it holds "Main.bmp", else 2; names
// are matched ignoring letter case.
std::uint8_t GetSkinType(const std::string& SkinFolder);
// Splits a skin folder path at its last "/" into the folder holding it and its name; a
// root keeps its "/", a path ending in "/" gives the path without it and an empty name.
void SplitSkinPath(const std::string& SkinPath, std::string& SkinsFolder, std::string& SkinName);

// ---- File names, set at the start of every load by the kind being loaded

extern std::string MainBitmapFile, ButtonsBitmapFile, ShuffleRepeatBitmapFile, TitleBarBitmapFile, VolumeBitmapFile,
    PosBarBitmapFile, MonoStereoBitmapFile, MP3MODCDBitmapFile, BalanceBitmapFile, PitchBitmapFile, TextFontBitmapFile,
    EQPLButtonsBitmapFile, NumbersBitmapFile, NumbersExBitmapFile, VisColorFile, PlayPauseBitmapFile, EQMainBitmapFile,
    VisualsBitmapFile, PlaylistBitmapFile, PlaylistTextFile, VisExBitmapFile;

// The cursor file of each cursor number 1..29, the same for both kinds.
constexpr int SkinCursorCount = 29;
extern std::string NormalCursorFile, MainMenuCursorFile, MinCursorFile, CloseCursorFile, WinButCursorFile,
    TitleBarCursorFile, PosBarCursorFile, VolBalCursorFile1, VolBalCursorFile2, VolBalCursorFile3, VolBalCursorFile4,
    SongNameCursorFile, EQNormalCursorFile, EQCloseCursorFile, EQTitleCursorFile, EQSlidCursorFile, PNormalCursorFile,
    PCloseCursorFile, PWinButCursorFile, PTBarCursorFile, PVScrollCursorFile, PSizeCursorFile, PWSNormCursorFile,
    PWSSizeCursorFile, WSCloseCursorFile, WSMinCursorFile, WSNormalCursorFile, WSPosBarCursorFile, WSWinButCursorFile;
const std::string& CursorFileName(int Number);

// The file names of the own format and of Winamp 2.x; a name a kind does not use keeps
// the other kind's value.
void SetFrontEndSkinFileNames();
void SetWinAmpSkinFileNames();

// ---- Colours (0x00BBGGRR); a colour a skin does not write keeps the previous skin's

extern TColor PlaylistCurrentColor;
extern TColor PlaylistSelectedBGColor;
extern TColor EQSpectrumColors[33];
extern TColor EQOscilloscopeColors[33];
extern TColor EQSpareColors[33];
extern TColor VisBackgroundColor;
extern TColor VisDotsColor;
extern TColor VisAnalyzerColors[16];
extern TColor VisOscilloscopeColors[9];

// ---- Equalizer diagram geometry

extern int EQDiagramBandStep;
extern int EQDiagramPreAmpLineX;
extern int EQDiagramFirstX;

// ---- Slider records and title-bar drag records

extern SliderRecord PosBarSliderRecord, BalanceSliderRecord, PitchSliderRecord, VolumeSliderRecord, PreAmpSliderRecord;
extern SliderRecord EQBandSliderRecords[10];
extern SliderRecord PLScrollSliderRecord;
extern SliderRecord DeckDragRecord, EQDragRecord, PLDragRecord, VisExDragRecord;

// ---- Button states and flags

extern int EqualizerButtonState, PlaylistButtonState, RepeatButtonState, ShuffleButtonState;
extern int MP3ButtonState, MODButtonState, CDButtonState, EQOnButtonState, EQAutoButtonState;
extern bool RepeatEnabled, ShuffleEnabled, LevelMetersEnabled;

// ---- Loading skin files

// The folder's file of that name, ignoring letter case; the exact spelling when none matches.
std::string SkinFile(const std::string& Folder, const std::string& Name);
// Loads SkinPath's file of that name, else silently the same name in DefaultFolder; throws
// EFOpenError or EInvalidGraphic when neither loads.
void LoadSkinBitmap(TBitmap& Bitmap, const std::string& SkinPath, const std::string& FileName,
                    const std::string& DefaultFolder);
// A text file larger than 1 MiB counts as unreadable.
void LoadSkinTextFile(std::vector<std::string>& Lines, const std::string& SkinPath, const std::string& FileName,
                      const std::string& DefaultFolder);

// ---- The skin text file

// The playlist list box's look as the skin text file sets it; it starts as the list's look at
// program start, and a file changes only what it sets.
struct TPlaylistListBoxStyle {
    TColor FontColor = clBlack;
    TColor Color = 0xA4C2C0;
    std::string FontName = "MS Sans Serif";
};

// The colour after the line's first "#" ("#RRGGBB") when the key occurs in the line (any
// letter case); -1 when it does not, or when the colour is not six hexadecimal digits.
TColor GetSkinTextColorValue(const std::string& Line, const std::string& Key);
// The upper-cased text after the line's first "=", at most 20 characters, when the key occurs.
void GetSkinTextFontValue(const std::string& Line, const std::string& Key, std::string& Value);
void ApplySkinTextLine(const std::string& Line, TPlaylistListBoxStyle& ListBox);
// Reads the skin text file with fallback into Lines and applies every line.
void LoadPlaylistTextFile(const std::string& SkinPath, const std::string& FileName, const std::string& DefaultFolder,
                          std::vector<std::string>& Lines, TPlaylistListBoxStyle& ListBox);

// ---- Cursors

struct TCursorFileHeader {
    int Width = 0;
    int Height = 0;
    int HotSpotX = 0;
    int HotSpotY = 0;
};

// The first image's size and hot spot of a Windows cursor file, when its header is sound.
std::optional<TCursorFileHeader> ParseCursorFileHeader(std::string_view Bytes);
// A cursor from a .cur file; none when the file is missing or not a cursor.
std::optional<QCursor> LoadCursorFromFile(const std::string& Path);
// Registers cursor numbers 1..29 from SkinPath's cursor files (no fallback); a number whose
// file does not load shows the default cursor.
void LoadSkinCursors(const std::string& SkinPath);
