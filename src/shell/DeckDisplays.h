#pragma once
// The rules of the deck's displays that need no window: the time texts, the idle animation of
// the file-type indicators and the CPU figure.
#include <cstdint>
#include <string>

struct TSongTimeTexts {
    std::string Current; // sign and minutes:seconds, or the blanked form while paused
    std::string Total;
    bool DrawBlanks = false;
};

// Mode 0 elapsed ("+"), 1 remaining ("-", never below zero), else a blank sign. While paused
// BlinkPhase flips and every second call blanks the digits.
TSongTimeTexts SongTimeTexts(int Mode, std::int64_t ElapsedSeconds, std::int64_t TotalSeconds, bool Paused,
                             int& BlinkPhase);

// Which indicators (MP3, MOD, CD) are lit in frame 0..7 of the idle animation.
struct TFileTypeLights {
    bool MP3 = false;
    bool MOD = false;
    bool CD = false;
};
TFileTypeLights FileTypeEffectLights(int Frame);

// The engine's CPU figure with five decimals; "0.00000" for a value that is not a number or
// not finite.
std::string CPUUsageText(long double Value);
