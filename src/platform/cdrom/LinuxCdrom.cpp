/*
 * Finds CD-ROM drives under /dev and talks to an opened one through ioctls on its file descriptor.
 * The transport lists the paths and opens one of them, and the device object it hands out turns
 * each call into a single ioctl. System failures come back as errno values, which are read
 * straight after the failing call before anything else can change them.
 */
#include "platform/cdrom/LinuxCdrom.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <linux/cdrom.h>
#include <scsi/scsi.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Owns the descriptor passed to it and closes it on destruction, so the caller must not close it
// as well.
class TLinuxCdromDevice : public TCdromDevice {
public:
    explicit TLinuxCdromDevice(int fd) : fd_(fd) {}
    ~TLinuxCdromDevice() override { ::close(fd_); }

    int ExecuteScsi(const TScsiCommand& command) override
    {
        std::uint8_t sense[32] = {};
        sg_io_hdr_t io{};
        io.interface_id = 'S';
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        io.cmd_len = static_cast<unsigned char>(command.Cdb.size());
        io.cmdp = const_cast<unsigned char*>(command.Cdb.data());
        io.dxfer_len = static_cast<unsigned>(command.Data.size());
        io.dxferp = command.Data.data();
        io.mx_sb_len = sizeof sense;
        io.sbp = sense;
        io.timeout = command.TimeoutMs;
        if (::ioctl(fd_, SG_IO, &io) < 0)
            return errno;
        // SG_IO itself succeeds even when the drive rejected the command, so the outcome of the
        // command has to be taken from the info bits.
        return (io.info & SG_INFO_OK_MASK) == SG_INFO_OK ? 0 : EIO;
    }

    int ReadTocHeader(std::uint8_t& firstTrack, std::uint8_t& lastTrack) override
    {
        cdrom_tochdr header{};
        if (::ioctl(fd_, CDROMREADTOCHDR, &header) < 0)
            return errno;
        firstTrack = header.cdth_trk0;
        lastTrack = header.cdth_trk1;
        return 0;
    }

    int ReadTocEntry(std::uint8_t track, TTocEntryAnswer& entry) override
    {
        cdrom_tocentry answer{};
        answer.cdte_track = track;
        answer.cdte_format = CDROM_MSF;
        if (::ioctl(fd_, CDROMREADTOCENTRY, &answer) < 0)
            return errno;
        entry.Adr = answer.cdte_adr;
        entry.Control = answer.cdte_ctrl;
        entry.Minute = answer.cdte_addr.msf.minute;
        entry.Second = answer.cdte_addr.msf.second;
        entry.Frame = answer.cdte_addr.msf.frame;
        return 0;
    }

    int GetScsiAddress(std::uint8_t& host, std::uint8_t& target, std::uint8_t& lun) override
    {
        struct {
            int fourInOne;
            int hostUniqueId;
        } idlun{};
        if (::ioctl(fd_, SCSI_IOCTL_GET_IDLUN, &idlun) < 0)
            return errno;
        // The target is in the lowest byte, the unit in the next and the host in the highest;
        // 0x02000105 gives target 5, unit 1, host 2. Bits 16 to 23, the channel, are dropped.
        const auto packed = static_cast<std::uint32_t>(idlun.fourInOne);
        target = packed & 0xFF;
        lun = (packed >> 8) & 0xFF;
        host = (packed >> 24) & 0xFF;
        return 0;
    }

private:
    int fd_;
};

// The number after "sr", or -1 when the name is not an sr device.
int SrNumber(const std::string& name)
{
    if (name.size() < 3 || name.compare(0, 2, "sr") != 0)
        return -1;
    int number = 0;
    for (std::size_t i = 2; i < name.size(); ++i) {
        // The limit is tested before the next digit is added, so the number stays at or below
        // 99999 and cannot overflow; "sr100000" gives -1.
        if (name[i] < '0' || name[i] > '9' || number > 9999)
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

}  // namespace

std::vector<std::string> TLinuxCdromTransport::CdromDevices()
{
    std::vector<std::pair<int, std::string>> found;
    std::error_code error;
    // With the error code argument, a /dev that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        const int number = SrNumber(name);
        if (number < 0)
            continue;
        // O_NONBLOCK lets the open succeed on a drive without a disc, which must still be listed.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::ioctl(fd, CDROM_GET_CAPABILITY, 0) >= 0)
            found.emplace_back(number, entry.path().string());
        ::close(fd);
    }
    // Directory order is unspecified, and sorting by the number rather than the path puts sr2
    // before sr10.
    std::sort(found.begin(), found.end());
    std::vector<std::string> devices;
    for (auto& [number, path] : found)
        devices.push_back(std::move(path));
    return devices;
}

std::unique_ptr<TCdromDevice> TLinuxCdromTransport::Open(const std::string& device, int& error)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    error = 0;
    return std::make_unique<TLinuxCdromDevice>(fd);
}
