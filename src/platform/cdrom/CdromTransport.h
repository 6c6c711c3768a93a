#pragma once
// The seam between the CD drive code and the operating system: a list of CD-ROM devices and,
// per device, SCSI commands through SG_IO and the CD-ROM table-of-contents ioctls. The
// program uses the Linux transport; tests install a fake drive.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A data-in SCSI command. Result codes of the device calls are 0 or an errno value; a command
// that reached the drive but did not complete with good status gives EIO.
struct TScsiCommand {
    std::span<const std::uint8_t> Cdb;
    std::span<std::uint8_t> Data;
    unsigned TimeoutMs = 0;
};

// One entry of CDROMREADTOCENTRY in MSF form.
struct TTocEntryAnswer {
    std::uint8_t Adr = 0;
    std::uint8_t Control = 0;
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    std::uint8_t Frame = 0;
};

// Lead-out pseudo track number of CDROMREADTOCENTRY.
inline constexpr std::uint8_t CdromLeadOutTrack = 0xAA;

class TCdromDevice {
public:
    virtual ~TCdromDevice() = default;
    virtual int ExecuteScsi(const TScsiCommand& command) = 0;
    virtual int ReadTocHeader(std::uint8_t& firstTrack, std::uint8_t& lastTrack) = 0;
    virtual int ReadTocEntry(std::uint8_t track, TTocEntryAnswer& entry) = 0;
    // Host, target and logical unit of the drive.
    virtual int GetScsiAddress(std::uint8_t& host, std::uint8_t& target, std::uint8_t& lun) = 0;
};

class TCdromTransport {
public:
    virtual ~TCdromTransport() = default;
    // Device paths of the CD-ROM drives, in the order they are to be numbered.
    virtual std::vector<std::string> CdromDevices() = 0;
    // Opens a drive read-only and non-blocking; on failure returns null and sets error (errno).
    virtual std::unique_ptr<TCdromDevice> Open(const std::string& device, int& error) = 0;
};

// The transport in use: the one installed, else the Linux transport.
TCdromTransport& CdromTransport();
// Installs a transport (tests); nullptr restores the Linux transport.
void SetCdromTransport(TCdromTransport* transport);
