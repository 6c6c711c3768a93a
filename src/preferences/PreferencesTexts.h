#pragma once
// The preferences dialog's fixed texts and the texts it derives from the plug-in hosts, the skin
// kind and the buffer length.
#include <cstdint>
#include <string>
#include <vector>

extern const char* const ProgramVersionCaption;  // "Quorvel Audio Player v1.3"
extern const char* const MakerRightsLine;
extern const char* const HomePageAddress;        // https URL
extern const char* const CommentsMailAddress;
extern const char* const SkinsMailAddress;

std::vector<std::string> AboutText();
std::vector<std::string> HelpText();
std::vector<std::string> CreditsText();
std::vector<std::string> FrontEndDescriptionText();

// "Quorvel Audio Player Skin", "Winamp Skin" or "Unknown Skin Type" for GetSkinType's 0, 1, 2.
std::string SkinFormatText(std::uint8_t SkinType);

// A visualisation plug-in's file has the extension ".svp" (any letter case); a DSP plug-in's
// file name begins with "DSP_" (any letter case).
bool IsSoniqueVisPluginFile(const std::string& Path);
bool IsWinampDSPPluginFile(const std::string& Path);

struct TVisPluginInfoTexts {
    std::string Format, Name, Version;
    std::vector<std::string> Data;  // the kinds of data the plug-in handles
};
TVisPluginInfoTexts VisPluginInfoTexts(const std::string& Path, const std::string& Name, std::uint32_t Version,
                                       std::uint32_t Flags);
// What the information boxes show when there is no plug-in.
TVisPluginInfoTexts NoVisPluginInfoTexts();
inline constexpr const char* InfoNotAvailable = "Info not available";

std::string DSPPluginFormatText(const std::string& Path);
// The version in hexadecimal, at least two digits, with "." after the first: 0x20 is "2.0".
std::string DSPPluginVersionText(std::int32_t Version);

// The buffer length (seconds) in milliseconds, fixed without decimals; "0000" when it is not
// a finite number.
std::string BufferLengthText(long double BufferLength);
