/*
 * Finds the CD-ROM drives, asks each for its identity and turns a disc's raw table of contents
 * into track start times. EnumerateCDDrives fills the table whose device names ReadCDTOC opens, so
 * it has to run first. A read goes through SG_IO and falls back to the ioctl path; both fill the
 * same raw buffer, which ConvertTOC decodes. Zeros for both the first and the last track in that
 * buffer count as a failed read.
 */
#include "cdinfo/CDDrives.h"

#include "platform/MessageService.h"

#include <algorithm>
#include <cerrno>

namespace {

std::string ShortString(const std::string& text)
{
    return text.substr(0, 255);
}

// The device-level answer of a failed READ TOC, as the user is told about it.
void ReportReadTocError(int error)
{
    if (error == EACCES || error == EPERM)
        ShowMessage("You must have Administor privileges to use SPTI under Win2000/XP; falling back to IOCTL. "
                    "This may cause erroneous results if a Mixed-Mode CD is in the drive.");
    else if (error != EIO)
        MessageDlg("Error", "Error: " + std::to_string(error) + "\n\r", TMessageKind::mkError);
}

// One table-of-contents read on the opened drive: 0, an errno value, or -1 when the drive
// cannot be opened.
int ReadTocFromDrive(const std::string& device, TRawTOC& raw, int (*read)(TCdromDevice&, TRawTOC&))
{
    raw.fill(0);
    int error = 0;
    const auto drive = CdromTransport().Open(device, error);
    return drive ? read(*drive, raw) : -1;
}

}  // namespace

bool CDInterfaceAvailable()
{
    return true;
}

bool EnumerateCDDrives(TCDDrives& table)
{
    table.Drives.fill(TCDDrive{});
    table.DriveCount = 0;
    for (const std::string& device : CdromTransport().CdromDevices()) {
        if (table.DriveCount == MaxCDDrives)
            break;
        table.Drives[table.DriveCount++].Device = device;
    }
    for (int i = 0; i < table.DriveCount; ++i)
        SptiInquiry(table.Drives[i]);
    return true;
}

void SptiInquiry(TCDDrive& drive)
{
    int error = 0;
    const auto device = CdromTransport().Open(drive.Device, error);
    if (!device)
        return;
    TInquiryData data;
    if (ScsiInquiry(*device, data) != 0)
        return;
    // The text from byte 8 up to the first NUL, cut into the standard fields.
    const auto begin = data.begin() + 8;
    const std::string text(begin, std::find(begin, data.end(), 0));
    // The bounds test is needed because substr throws when its start lies past the end. With 20
    // characters of text the vendor takes 0 to 7, the product gets 8 to 19, and the later fields
    // come out empty.
    const auto field = [&](std::size_t from, std::size_t length) {
        return from < text.size() ? ShortString(text.substr(from, length)) : std::string();
    };
    drive.Vendor = field(0, 8);
    drive.Product = field(8, 16);
    drive.ProductRevision = field(24, 4);
    drive.VendorSpecific = field(28, 20);
    drive.DriveDescription = ShortString(drive.Vendor + drive.Product + drive.ProductRevision);
    device->GetScsiAddress(drive.HaId, drive.Target, drive.Lun);
}

int SptiReadTOC(const std::string& device, TRawTOC& raw)
{
    const int error = ReadTocFromDrive(device, raw, ScsiReadToc);
    if (error == 0)
        return 0;
    // Clears whatever the failed read left, since ReadCDTOC judges by the buffer and ignores the
    // result of the fallback.
    raw.fill(0);
    if (error > 0)
        ReportReadTocError(error);
    return -1;
}

int IoctlReadTOC(const std::string& device, TRawTOC& raw)
{
    return ReadTocFromDrive(device, raw, IoctlReadToc) == 0 ? 0 : -1;
}

bool ReadCDTOC(const TCDDrives& table, std::uint8_t Index, TCDTOC& TOC)
{
    TRawTOC raw{};
    if (Index < table.DriveCount) {
        const std::string& device = table.Drives[Index].Device;
        if (SptiReadTOC(device, raw) == -1)
            IoctlReadTOC(device, raw);
    }
    const int first = raw[2];
    const int last = raw[3];
    const int count = last - first + 1;
    // Two zeros go on to the last line, which reports the failure. First 5 and last 3 give a count
    // of -1 and end here.
    if ((first != 0 || last != 0) && (count < 1 || count > MaxTocTracks)) {
        TOC = TCDTOC{};
        return true;
    }
    ConvertTOC(raw, TOC);
    return first == 0 && last == 0;
}

void ConvertTOC(const TRawTOC& raw, TCDTOC& TOC)
{
    TOC = TCDTOC{};
    const int count = std::clamp(raw[3] - raw[2] + 1, 0, MaxTocTracks);
    const auto entry = [&](int k) {
        // Descriptors of 8 bytes follow a 4-byte header. Byte 1 holds the control bits, bytes 5 to
        // 7 the minute, second and frame. The mask drops bit 0x02, so 0x12 becomes 0 and counts as
        // audio, while 0x14 becomes 4 and counts as data.
        const std::uint8_t* descriptor = &raw[4 + 8 * k];
        const int control = descriptor[1] & 0x0D;
        const bool audio = control == 0 || control == 1 || control == 8 || control == 9;
        return TCDTOCEntry{descriptor[5], descriptor[6], descriptor[7], audio ? -1 : 0};
    };
    TOC.NumTracks = static_cast<std::uint8_t>(count);
    for (int k = 0; k < count; ++k)
        TOC.Tracks[k] = entry(k);
    // The lead-out's descriptor comes right after the last track's, hence index count. It is not a
    // track, so its audio flag is cleared whatever its control bits say.
    TOC.LeadOut = entry(count);
    TOC.LeadOut.IsAudio = 0;
}
