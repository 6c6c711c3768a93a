#include "shell/DeckLayout.h"

#include <string>

std::vector<TComponentDescription> DeckComponents()
{
    std::vector<TComponentDescription> c;
    auto image = [&c](const char* name, const char* hint = "") { c.push_back({.Kind = ckImage, .Name = name, .Hint = hint}); };
    auto paintBox = [&c](const char* name, const char* hint = "") {
        c.push_back({.Kind = ckPaintBox, .Name = name, .Hint = hint});
    };
    image("MainImage");
    image("TitleBarImage", "Quorvel Audio Player Title Bar");
    image("MainMenuButton", "Main Menu");
    image("MinimizeWindowButton", "Minimize");
    image("ToggleWindowButton", "Toggle Deck Window (Not Yet Supported)");
    image("CloseWindowButton", "Close");
    image("BackwardButton", "Play Previous Song");
    image("PlayButton", "Play Current Song");
    image("PauseButton", "Pause Song");
    image("StopButton", "Stop Player");
    image("ForwardButton", "Play Next Song");
    image("EjectButton", "Open New Song");
    image("RepeatButton", "Toggle Repeat Mode");
    image("ShuffleButton", "Toggle Shuffle Mode");
    image("EqualizerButton", "Toggle Equalizer");
    image("PlaylistButton", "Toggle PlayList Editor");
    image("PosbarImage", "Song Position");
    image("PosBarButton", "Song Position Slider");
    image("BalanceImage", "Balance Level");
    image("BalanceButton", "Balance Slider");
    image("PitchImage", "Pitch Level");
    image("PitchButton", "Pitch Slider");
    image("VolumeImage", "Volume Level");
    image("VolumeButton", "Volume Slider");
    image("MonoButton");
    image("StereoButton");
    image("MP3Button");
    image("MODButton");
    image("CDButton");
    image("PlayPauseStateImage");
    image("TransmissionImage");
    paintBox("SongArtistWindow", "Song Artist");
    paintBox("SongTitleWindow", "Song Title");
    paintBox("PlayerStatusWindow", "Quorvel Audio Player Status");
    paintBox("SongCurrectPlayingTimeWindow", "Playing Time");
    paintBox("SongTotalTimeWindow", "Total Time");
    paintBox("KbpsTextWindow", "Song Kbps");
    paintBox("KhzTextWindow", "Output Sampling Rate");
    c.push_back({.Kind = ckPaintBox, .Name = "SongFileNameTextWindow", .Top = 243, .Hint = "Song Filename"});
    paintBox("VisualizationDrawingCanvas");
    for (const char* list :
         {"PlayerMainButtonsImageList", "TitleBarImageList", "TitleBarButtonsImageList", "BalanceImageList",
          "BalanceButtonImageList", "PitchImageList", "PitchButtonImageList", "VolumeImageList", "VolumeButtonImageList",
          "PosBarImageList", "PosBarButtonImageList", "EQPLButtonImageList", "RepeatButtonImageList",
          "ShuffleButtonImageList", "MonoStereoButtonImageList", "PlayPauseStateImageList", "TransmissionImageList",
          "NumbersImageList", "FontSmallImageList", "MP3MODCDImageList"})
        c.push_back({.Kind = ckImageList, .Name = list, .Width = 16, .Height = 16});
    for (const char* timer : {"Timer1", "Timer2"})
        c.push_back({.Kind = ckTimer, .Name = timer, .Enabled = false, .Interval = 400});
    return c;
}
