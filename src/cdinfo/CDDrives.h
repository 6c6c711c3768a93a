#pragma once
// The CD-ROM drives of the machine and the table of contents of the disc in one of them.
#include "cdinfo/Cddb.h"
#include "platform/cdrom/CdromCommands.h"

// True when a CD interface is there to use; on Linux the CD-ROM devices always are.
bool CDInterfaceAvailable();
// Rebuilds the table from the transport's drives (at most 26), each identified by INQUIRY.
bool EnumerateCDDrives(TCDDrives& table);
// True when the read failed or found no disc. A drive claiming more than 99 tracks, or its
// last track before its first, is a failed read and leaves an empty table of contents.
bool ReadCDTOC(const TCDDrives& table, std::uint8_t Index, TCDTOC& TOC);
void ConvertTOC(const TRawTOC& raw, TCDTOC& TOC);

// The drive's identity from INQUIRY; a drive that cannot be opened or asked keeps its texts.
void SptiInquiry(TCDDrive& drive);
// READ TOC through SG_IO: 0, or -1 so that the read falls back to IoctlReadTOC.
int SptiReadTOC(const std::string& device, TRawTOC& raw);
int IoctlReadTOC(const std::string& device, TRawTOC& raw);
