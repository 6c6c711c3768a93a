/*
 * Turns playback state into what the deck shows, on two timers. The free functions compute texts
 * and lights from plain values, and the deck's methods draw the results. The first timer moves the
 * marquees, redraws the time, picks up the SongLoaded and SongFailed flags, follows the position
 * and shows the CPU figure; the second watches for the end of a song and goes on to the next.
 * Flags are cleared as they are handled, so each setting of one is acted on once. SkinKind decides
 * which windows and fonts are used.
 */
#include "shell/DeckDisplays.h"

#include "audio/KestrovanAudioApi.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/Clock.h"
#include "platform/Conversions.h"
#include "preferences/PreferencesDialog.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Whole hours are dropped, which keeps the text at five characters: 3725 seconds gives "02:05".
std::string MinutesSeconds(std::int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", int(seconds % 3600 / 60), int(seconds % 60));
    return text;
}

} // namespace

// Mode 0 shows elapsed time with "+", mode 1 the time left with "-", and other modes elapsed time
// with a blank. At 75 of 200 seconds, mode 1 gives "-02:05" and a total of "+03:20".
TSongTimeTexts SongTimeTexts(int Mode, std::int64_t ElapsedSeconds, std::int64_t TotalSeconds, bool Paused,
                             int& BlinkPhase)
{
    std::int64_t shown = ElapsedSeconds;
    std::string sign = " ";
    if (Mode == 0) {
        sign = "+";
    } else if (Mode == 1) {
        // An elapsed time past the total, or a total of 0, would give a negative remainder; it is
        // held at 0.
        shown = std::max<std::int64_t>(0, TotalSeconds - ElapsedSeconds);
        sign = "-";
    }
    TSongTimeTexts t{sign + MinutesSeconds(shown), "+" + MinutesSeconds(TotalSeconds), Paused};
    if (Paused) {
        // Flips once per call, so the blink rate is the caller's drawing rate. The blanked text
        // keeps six characters, like the time it replaces.
        BlinkPhase = 1 - BlinkPhase;
        if (BlinkPhase == 1)
            t.Current = "+  :  ";
    }
    return t;
}

// The lights come on one after another, go dark, then flash together twice. A frame outside 0 to 7
// gives the default value instead of reading past the table.
TFileTypeLights FileTypeEffectLights(int Frame)
{
    static const TFileTypeLights frames[8] = {
        {false, false, false}, {true, false, false}, {true, true, false},   {true, true, true},
        {false, false, false}, {true, true, true},   {false, false, false}, {true, true, true},
    };
    return Frame >= 0 && Frame < 8 ? frames[Frame] : TFileTypeLights{};
}

std::string CPUUsageText(long double Value)
{
    if (!std::isfinite(Value))
        return "0.00000";
    // Five significant digits, shown with five decimals.
    char rounded[64];
    // Rounding goes through the exponent form: 12.34567 becomes 1.2346e+01 and is then shown as
    // "12.34600".
    std::snprintf(rounded, sizeof rounded, "%.4Le", Value);
    char text[64];
    std::snprintf(text, sizeof text, "%.5Lf", std::strtold(rounded, nullptr));
    return text;
}

// ---- The deck's timers and displays

void TDeckForm::Timer1Timer(QObject*)
{
    EqualizerFormSkinned->WakeVisualEffects();  // a resting visual effect looks for changes
    if (SongFileType == sftMusicModule && PlayerState == psPlaying) {
        // Playing time of a music module is summed tick by tick. Moving the start to now keeps the
        // same stretch from being counted twice.
        MusicElapsedMs += timeGetTime() - PlayStartTick;
        PlayStartTick = timeGetTime();
    }
    if (TextScrollingEnabled) {
        ScrollBitmapText(ArtistMarquee, 0, 0, *FontSmallImageList, *SongArtistWindow, ArtistWindowChars);
        if (SkinKind == 0)
            ScrollBitmapText(TitleMarquee, 0, 0, *FontSmallImageList, *SongTitleWindow, TitleWindowChars);
    }
    DrawSongTimeText(TimeDisplayMode);
    if (SongLoaded) {
        SongLoaded = false;
        UpdateTextWindows();
    }
    // Handled after SongLoaded, so if both are set the failed display is what remains.
    if (SongFailed) {
        SongFailed = false;
        ShowFailedSong();
    }
    // While the knob is held, the engine's position must not pull it away from the pointer.
    if (!PositionSliderDragging) {
        AudioUpdatePosition();
        SetHorizontalSlider(*PosBarButton, *PosbarImage, *PosBarImageList, PosBarSliderRecord, SongPositionPercent);
        PosBarButton->SetHint("Song Position Slider");
    }
    if (PlayerState == psStopped || PlayerState == psEnded)
        DisplayFileTypeEffect();
    AudioGetCPUUsage();
    CPUUsageDisplayText = CPUUsageText(CPUUsage);
    PreferencesDialogForm->CPUUsageLabel->SetCaption(CPUUsageDisplayText);
}

void TDeckForm::Timer2Timer(QObject*)
{
    AudioCheckSongEnded();
    if (SongFinished) {
        // Cleared before the next song is started, so a flag set during that call is kept for the
        // next tick. A song stopped in the meantime is no longer psEnded and does not advance the
        // playlist.
        SongFinished = false;
        if (PlayerState == psEnded)
            ForwardButtonClick(this);
    }
}

// Also stores the total split into parts: 3725 seconds becomes 1 hour, 2 minutes and 5 seconds.
// Skins of kind 1 get only the current time; the others also get the total and the status.
void TDeckForm::DrawSongTimeText(std::uint8_t Mode)
{
    const std::int64_t elapsed = std::int64_t(CurrentHours) * 3600 + CurrentMinutes * 60 + CurrentSeconds;
    TotalHours = int(SongTotalSeconds / 3600);
    TotalMinutes = int(SongTotalSeconds % 3600 / 60);
    TotalSeconds = int(SongTotalSeconds % 60);
    const TSongTimeTexts texts = SongTimeTexts(Mode, elapsed, SongTotalSeconds, DeckPaused, TimeBlinkPhase);
    CurrentTimeText = texts.Current;
    TotalTimeText = texts.Total;
    if (SkinKind == 1) {
        DrawWinampTimeText(CurrentTimeText, 6, 3, 0, 0, *NumbersImageList, *SongCurrectPlayingTimeWindow,
                           texts.DrawBlanks);
        return;
    }
    DrawTimeText(CurrentTimeText, 6, 0, 0, 0, *NumbersImageList, *SongCurrectPlayingTimeWindow, true);
    DrawTimeText(TotalTimeText, 6, 0, 0, 0, *NumbersImageList, *SongTotalTimeWindow, true);
    DrawPlayerStatus();
}

// Mono uses picture 2 lit and 3 dark, stereo 0 lit and 1 dark. For 0 channels the pictures are 3
// and 1, both dark.
void TDeckForm::ShowChannelLights(int Channels)
{
    ImageListToImage(*MonoButton, *MonoStereoButtonImageList, Channels == 1 ? 2 : 3);
    ImageListToImage(*StereoButton, *MonoStereoButtonImageList, Channels == 2 ? 0 : 1);
}

void TDeckForm::UpdateTextWindows()
{
    // Any other channel count leaves the lights as they were.
    if (ChannelCount == 1 || ChannelCount == 2)
        ShowChannelLights(ChannelCount);
    KhzText = IntToStr(OutputSamplingRate);
    KbpsText = IntToStr(SongBitrateKbps);
    DrawRateTexts();
}

void TDeckForm::DrawRateTexts()
{
    if (SkinKind == 1) {
        DrawBitmapText(KbpsText, 3, 0, 0, *FontSmallImageList, *KbpsTextWindow);
        DrawBitmapText(KhzText, 3, 0, 0, *FontSmallImageList, *KhzTextWindow);
        return;
    }
    DrawTimeText(KbpsText, 3, 0, 0, 0, *NumbersImageList, *KbpsTextWindow, true);
    DrawTimeText(KhzText, 5, 0, 0, 0, *NumbersImageList, *KhzTextWindow, true);
    DrawPlayerStatus();
}

// Uses the same states and pictures as DisplayFileType, so it runs only while stopped or ended and
// would otherwise overwrite the song's own light. Frame 7 is followed by 0.
void TDeckForm::DisplayFileTypeEffect()
{
    const TFileTypeLights lights = FileTypeEffectLights(FileTypeEffectFrame);
    MP3ButtonState = lights.MP3 ? 2 : 0;
    MODButtonState = lights.MOD ? 6 : 4;
    CDButtonState = lights.CD ? 10 : 8;
    ImageListToImage(*MP3Button, *MP3MODCDImageList, MP3ButtonState);
    ImageListToImage(*MODButton, *MP3MODCDImageList, MODButtonState);
    ImageListToImage(*CDButton, *MP3MODCDImageList, CDButtonState);
    FileTypeEffectFrame = FileTypeEffectFrame + 1 > 7 ? 0 : FileTypeEffectFrame + 1;
}
