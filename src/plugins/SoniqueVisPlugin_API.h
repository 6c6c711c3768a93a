#pragma once
// The visualisation plug-in host: the records of the plug-in interface (a library "*.svp"
// exporting "QueryModule", C calling convention), one plug-in loaded at a time with its
// settings in "vis.ini", and the render thread that lets it draw frame after frame.
#include <cstdint>
#include <string>

class QImage;
class TCanvas;

extern "C" {

struct VisDataBlock {
    std::uint32_t FrameCounter;
    std::uint8_t Waveform[2][512];  // left, right
    std::uint8_t Spectrum[2][256];
};
static_assert(sizeof(VisDataBlock) == 1540);

// RequiredData bits.
enum : std::uint32_t { vdWaveform = 1, vdSpectrum = 2, vdClearPicture = 4 };

struct VisPluginInfo {
    std::uint32_t Version;  // clicks are passed on only above 0
    const char* PluginName;
    std::uint32_t RequiredData;
    void (*Initialize)();
    // 1 in the low byte: a new picture was drawn.
    std::int32_t (*Render)(std::uint32_t* Video, std::int32_t Width, std::int32_t Height, std::int32_t Pitch,
                           VisDataBlock* Data);
    void (*SaveSettings)(const char* IniFile);
    void (*OpenSettings)(const char* IniFile);
    void (*Deinit)();  // never called
    void (*Clicked)(std::int32_t X, std::int32_t Y, std::int32_t Buttons);
};

typedef VisPluginInfo* (*TQueryModule)();
}

// The pixel buffer the plug-in draws in: the render area never holds more.
inline constexpr int VisPixelBufferPixels = 1310720;

// The loaded plug-in's record, checked and copied when it was loaded; null when none is loaded.
extern const VisPluginInfo* CurrentVisPluginInfo;
// The plug-in's name read from its record (empty when none is loaded).
extern std::string CurrentVisPluginName;
extern std::string CurrentVisPluginPath;
extern std::string QueryVisPluginPath;
extern std::string QueriedVisPluginName;
extern std::uint32_t QueriedVisPluginVersion;
extern std::uint32_t QueriedVisPluginFlags;

// The wanted picture size (the window's paint box) and a resize waiting for the next picture.
extern int VisBitmapWidth, VisBitmapHeight;
extern bool VisResizePending;
// The render area handed to the plug-in; the pitch is the row length in pixels.
extern int VisRenderWidth, VisRenderHeight, VisRenderPitch;
// Where the pictures go: the window's paint box canvas (GUI thread).
extern TCanvas* VisTargetCanvas;
// The frame bitmap the pictures are copied into while a plug-in runs.
extern QImage VisFrameBitmap;
// The frames the running thread has counted since it started.
std::uint32_t VisFrameCount();

// Whether the last host operation did its work.
extern bool VisPluginResult;

// The path of "vis.ini" in the program folder.
std::string VisIniFile();

bool LoadVisPlugin();
void QueryVisPlugin();
bool InitVisPlugin();
void UnloadVisPlugin();
void StartVisPlugin();
void StopVisPlugin();
bool VisPluginRunning();
void VisPluginClicked(int X, int Y, int Buttons);
void SetVisRenderSize(int Width, int Height, int Pitch);
// Copies the waiting picture into the frame bitmap and draws it on the target canvas; runs on
// the GUI thread, queued by the render thread.
void DrawVisFrame();
// Program initialisation: nothing running, the wanted size 256 by 256.
void InitializeVisPluginHost();
