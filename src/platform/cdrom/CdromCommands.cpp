/*
 * Each function zeroes the caller's buffer and then fills it with a drive's answer, two by passing
 * a fixed SCSI command to the device and one by assembling the same bytes from table-of-contents
 * ioctls.
 */
#include "platform/cdrom/CdromCommands.h"

#include <cerrno>

int ScsiInquiry(TCdromDevice& device, TInquiryData& data)
{
    data.fill(0);
    return device.ExecuteScsi({InquiryCdb, data, InquiryTimeoutMs});
}

int ScsiReadToc(TCdromDevice& device, TRawTOC& toc)
{
    toc.fill(0);
    return device.ExecuteScsi({ReadTocCdb, toc, ReadTocTimeoutMs});
}

int IoctlReadToc(TCdromDevice& device, TRawTOC& toc)
{
    toc.fill(0);
    std::uint8_t first = 0;
    std::uint8_t last = 0;
    if (const int error = device.ReadTocHeader(first, last))
        return error;
    const int count = last - first + 1;
    if (first == 0 || count < 1 || count > MaxTocTracks)
        return EIO;
    TRawTOC answer{};
    // The length leaves out its own two bytes: 12 tracks and the lead-out give 2 + 8 * 13 = 106.
    const int dataLength = 2 + 8 * (count + 1);
    answer[0] = static_cast<std::uint8_t>(dataLength >> 8);
    answer[1] = static_cast<std::uint8_t>(dataLength);
    answer[2] = first;
    answer[3] = last;
    // The extra pass at k == count asks for the lead-out; with 99 tracks its descriptor ends
    // exactly at byte 804.
    for (int k = 0; k <= count; ++k) {
        const std::uint8_t track = k < count ? static_cast<std::uint8_t>(first + k) : CdromLeadOutTrack;
        TTocEntryAnswer entry;
        if (const int error = device.ReadTocEntry(track, entry))
            return error;
        std::uint8_t* descriptor = &answer[4 + 8 * k];
        descriptor[1] = static_cast<std::uint8_t>((entry.Adr << 4) | (entry.Control & 0x0F));
        descriptor[2] = track;
        descriptor[5] = entry.Minute;
        descriptor[6] = entry.Second;
        descriptor[7] = entry.Frame;
    }
    // Copied only once every entry was read, so a failure midway leaves the caller's buffer
    // zeroed.
    toc = answer;
    return 0;
}
