#pragma once
// INQUIRY and READ TOC as the drive code sends them, and the same READ TOC answer rebuilt
// from the CD-ROM ioctls.
#include "platform/cdrom/CdromTransport.h"

#include <array>
#include <cstdint>

inline constexpr std::array<std::uint8_t, 6> InquiryCdb = {0x12, 0x00, 0x00, 0x00, 0x64, 0x00};
// READ TOC, MSF addresses, format 0, from track 0, 804 bytes.
inline constexpr std::array<std::uint8_t, 10> ReadTocCdb = {0x43, 0x02, 0x00, 0x00, 0x00,
                                                            0x00, 0x00, 0x03, 0x24, 0x00};
inline constexpr unsigned InquiryTimeoutMs = 2000;
inline constexpr unsigned ReadTocTimeoutMs = 5000;

using TInquiryData = std::array<std::uint8_t, 100>;
// The READ TOC answer: data length, first and last track, then 8-byte descriptors from byte 4
// (byte 1 ADR and control, bytes 5..7 minute, second, frame), the lead-out after the last.
using TRawTOC = std::array<std::uint8_t, 804>;
inline constexpr int MaxTocTracks = 99;

// Each clears the buffer first and returns 0 or an errno value.
int ScsiInquiry(TCdromDevice& device, TInquiryData& data);
int ScsiReadToc(TCdromDevice& device, TRawTOC& toc);
// CDROMREADTOCHDR and CDROMREADTOCENTRY rebuilt into the READ TOC answer; a header that
// claims no track or more than 99 tracks is an I/O error.
int IoctlReadToc(TCdromDevice& device, TRawTOC& toc);
