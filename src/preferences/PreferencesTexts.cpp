/*
 * Supplies the wording of the preferences dialog: fixed pages of text, and short captions worked
 * out from a skin type, a plug-in's path, version and flags, or a buffer length. The functions
 * take plain values, keep no state between calls and return fresh strings or lists, so they can be
 * called in any order. Two path tests choose the format line of the plug-in captions; they look at
 * the file's name, not at its contents. Values outside the known cases get a fallback text instead
 * of an error.
 */
#include "preferences/PreferencesTexts.h"

#include "platform/Conversions.h"
#include "platform/Paths.h"

#include <cmath>
#include <cstdio>

// AboutText and CreditsText repeat this caption as a literal of their own, so a new version number
// has to be entered in all three places.
const char* const ProgramVersionCaption = "Quorvel Audio Player v1.3";
const char* const MakerRightsLine = "(C) 2026 the Quorvel developers";
const char* const HomePageAddress = "https://www.quorvel.example/";
const char* const CommentsMailAddress = "comments@quorvel.example";
const char* const SkinsMailAddress = "skins@quorvel.example";

// One list entry is one paragraph, and an empty entry is a blank line. Neighbouring literals
// without a comma between them join into one entry, so a dropped comma merges two paragraphs
// without a compile error.
std::vector<std::string> AboutText()
{
    return {
        "Quorvel Audio Player v1.3",
        "",
        "A skinnable audio player for MPEG audio (MP3, MP2, MP1), Ogg Vorbis, WAV, Windows Media "
        "(WMA, WMV), tracker modules (XM, MOD, S3M, IT, MTM, UMX) and audio CDs.",
        "",
        "It has a 10-band equalizer with presets and an automatic volume, Sonique visualisation "
        "plug-ins, Winamp 2.x DSP plug-ins, skins in its own format and in the Winamp 2.x format, "
        "tag editing and CD titles from a local CD database and from freedb.",
        "",
        MakerRightsLine,
    };
}

// The file name patterns quoted here correspond to the tests in IsWinampDSPPluginFile and
// IsSoniqueVisPluginFile; change them together.
std::vector<std::string> HelpText()
{
    return {
        "THE DECK",
        "Drag the deck by its title bar; the windows docked to it move along. Click the time to switch "
        "between elapsed and remaining time. Click the song's artist or title to change how it scrolls. "
        "The menu button at the top left opens this dialog. The eject button adds files to the playlist. "
        "Files dropped onto the playlist are added to it.",
        "",
        "THE EQUALIZER",
        "Drag the pre-amplifier and the ten band sliders; the value shows on the deck while you drag. "
        "\"On\" switches the equalizer, \"Auto\" the automatic volume. Click the small visual area to "
        "step through oscilloscope, band bars, spectrum analyser, external visualisation window and "
        "equalizer curve. The presets button opens the presets dialog, where ten built-in and twenty "
        "user presets are kept.",
        "",
        "THE PLAYLIST EDITOR",
        "The buttons of the bottom bar open small menus: add files or a folder, remove or crop "
        "entries, select, sort, file information and display options, and new, load and save of "
        "playlists. Double-click an entry or press Enter to play it; Delete removes the selected "
        "entries. Drag entries with the right mouse button to move them. Drag the bottom right corner "
        "to resize the window.",
        "",
        "THE VISUALISATION WINDOW",
        "It shows the running Sonique visualisation plug-in. It docks to the other windows and can be "
        "resized by its corner. Closing it steps the equalizer's visual area to its next effect.",
        "",
        "THE PREFERENCES DIALOG",
        "Every change takes effect at once and is kept when the player closes; there is nothing to "
        "confirm. Choose skins on the Skins page and plug-ins on the plug-in pages.",
        "",
        "WINAMP SKINS",
        "Put each skin, unpacked, in a folder of its own inside the folder \"skins\" in the program's "
        "folder, next to the skins of the player's own format, and load it on the Skins page. A file "
        "a skin lacks is taken from the default skin.",
        "",
        "WINAMP DSP PLUG-INS",
        "Put the plug-ins (files named dsp_*.so) in the folder \"DSPPlugins\" in the program's folder or "
        "in a folder directly inside it. Select one, choose its module and press \"Start\"; "
        "\"Configure\" opens the module's own settings.",
        "",
        "SONIQUE VISUALISATION PLUG-INS",
        "Put the plug-ins (files named *.svp) in the folder \"VisPlugins\" in the program's folder or in "
        "a folder directly inside it. Select one and press \"Start Plugin\"; it is drawn in the "
        "visualisation window.",
        "",
        "OPTIONS",
        "\"Always on Top\" keeps the player's windows above other windows while you work in another "
        "program. \"Use freedb Support\" looks up the titles of audio CDs at freedb servers when the "
        "local CD database does not know the disc. The buffer length is the time of sound the output "
        "holds: a longer buffer plays smoothly on a busy machine, a shorter one reacts faster.",
    };
}

std::vector<std::string> CreditsText()
{
    return {
        "Quorvel Audio Player v1.3",
        "",
        "Written by the Quorvel developers.",
        "",
        "Sound is decoded with libmpg123, libvorbisfile, libsndfile, FFmpeg and libopenmpt, resampled "
        "with libsamplerate, analysed with KissFFT and played through SDL. Audio CDs are read with "
        "libcdio, freedb is reached with libcurl, and the windows are drawn with Qt.",
        "",
        "Thanks to everyone who made skins and plug-ins, and to the freedb project.",
    };
}

std::vector<std::string> FrontEndDescriptionText()
{
    return {
        "The player reaches its sound library only through this front-end, so the library can be "
        "exchanged without touching the rest of the program.",
    };
}

std::string SkinFormatText(std::uint8_t SkinType)
{
    switch (SkinType) {
    case 0: return "Quorvel Audio Player Skin";
    case 1: return "Winamp Skin";
    default: return "Unknown Skin Type";
    }
}

// Upper-casing makes the test ignore letter case, so "a.svp" and "A.Svp" both match. The dot is
// part of the compared extension.
bool IsSoniqueVisPluginFile(const std::string& Path) { return UpperCase(ExtractFileExt(Path)) == ".SVP"; }

// Tests the start of the bare file name, so a folder named "dsp_x" does not make its files match.
// The extension plays no part here.
bool IsWinampDSPPluginFile(const std::string& Path) { return UpperCase(ExtractFileName(Path)).starts_with("DSP_"); }

// Name is passed through unchanged, while the format line depends on Path alone.
TVisPluginInfoTexts VisPluginInfoTexts(const std::string& Path, const std::string& Name, std::uint32_t Version,
                                       std::uint32_t Flags)
{
    TVisPluginInfoTexts t;
    t.Format = IsSoniqueVisPluginFile(Path) ? "Sonique Visual Plugin" : "Unknown Visual Plugin Type";
    t.Name = Name;
    t.Version = IntToStr(Version);
    // The flag bits are independent and add their lines in this fixed order: Flags 5 (1 + 4) gives
    // the waveform and the Vis Proc line. Higher bits are ignored.
    if (Flags & 1)
        t.Data.push_back("- WaveForm Data");
    if (Flags & 2)
        t.Data.push_back("- Spectrum Data");
    if (Flags & 4)
        t.Data.push_back("- Player Vis Proc Data");
    // Added whatever the flags are, so Data has at least one line even when Flags is 0.
    t.Data.push_back(Version != 0 ? "- Button Clicks Supported" : "- Button Clicks NOT Supported");
    return t;
}

// The texts are matched to the fields by position, so reordering the fields of TVisPluginInfoTexts
// means reordering them here.
TVisPluginInfoTexts NoVisPluginInfoTexts() { return {InfoNotAvailable, InfoNotAvailable, "0", {InfoNotAvailable}}; }

std::string DSPPluginFormatText(const std::string& Path)
{
    return IsWinampDSPPluginFile(Path) ? "WinAmp DSP Plugin" : "Unknown DSP Plugin Type";
}

// Reads the version as hexadecimal digits with the point after the first: 0x20 gives "2.0" and
// 0x101 gives "1.01".
std::string DSPPluginVersionText(std::int32_t Version)
{
    char hex[16];
    // Padding to two digits keeps a digit on both sides of the point, so 5 becomes "05" and then
    // "0.5". A negative version prints as eight digits, which still fit the buffer.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(Version));
    std::string text = hex;
    return text.insert(1, ".");
}

// Turns seconds into whole milliseconds without a unit or padding: 0.5 gives "500".
std::string BufferLengthText(long double BufferLength)
{
    const long double ms = BufferLength * 1000;
    // Checked after the multiplication, so an overflow there is caught along with infinite and NaN
    // input, which would otherwise print as words.
    if (!std::isfinite(ms))
        return "0000";
    char text[64];
    // roundl takes halves away from zero before printing: 0.0625 is 62.5 ms and shows as "63",
    // where the format alone could round to the even 62.
    std::snprintf(text, sizeof text, "%.0Lf", std::roundl(ms));
    return text;
}
