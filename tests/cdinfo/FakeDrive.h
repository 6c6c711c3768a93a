#pragma once
// A fake CD-ROM transport: drives that answer INQUIRY and READ TOC only when the command bytes
// are exactly the ones a real drive is sent, and the table-of-contents ioctls.
#include "platform/cdrom/CdromTransport.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

struct TFakeTrack {
    std::uint8_t Control;  // low nibble of the ADR/control byte
    std::uint8_t Minute, Second, Frame;
};

struct TFakeDisc {
    std::uint8_t FirstTrack = 1;
    std::uint8_t LastTrack = 0;
    std::vector<TFakeTrack> Tracks;  // the lead-out last
};

struct TFakeDriveSetup {
    std::string Inquiry;  // the inquiry text from byte 8
    TFakeDisc Disc;
    int OpenError = 0;   // errno of opening the device
    int ScsiError = 0;   // errno of every SG_IO command
    int IoctlError = 0;  // errno of the ioctls
    std::uint8_t Host = 0, Target = 0, Lun = 0;
};

inline const std::vector<std::uint8_t> ExpectedInquiry = {0x12, 0x00, 0x00, 0x00, 0x64, 0x00};
inline const std::vector<std::uint8_t> ExpectedReadToc = {0x43, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x24, 0x00};

class TFakeDrive : public TCdromDevice {
public:
    TFakeDrive(const TFakeDriveSetup& setup, std::vector<std::vector<std::uint8_t>>& commands)
        : setup_(setup), commands_(commands)
    {
    }

    int ExecuteScsi(const TScsiCommand& command) override
    {
        const std::vector<std::uint8_t> cdb(command.Cdb.begin(), command.Cdb.end());
        commands_.push_back(cdb);
        if (setup_.ScsiError)
            return setup_.ScsiError;
        if (cdb == ExpectedInquiry && command.Data.size() == 100) {
            std::memcpy(command.Data.data() + 8, setup_.Inquiry.data(), std::min<std::size_t>(setup_.Inquiry.size(), 92));
            return 0;
        }
        if (cdb == ExpectedReadToc && command.Data.size() == 804) {
            const TFakeDisc& disc = setup_.Disc;
            command.Data[0] = static_cast<std::uint8_t>((2 + 8 * disc.Tracks.size()) >> 8);
            command.Data[1] = static_cast<std::uint8_t>(2 + 8 * disc.Tracks.size());
            command.Data[2] = disc.FirstTrack;
            command.Data[3] = disc.LastTrack;
            for (std::size_t k = 0; k < disc.Tracks.size() && 12 + 8 * k <= 804; ++k) {
                std::uint8_t* d = command.Data.data() + 4 + 8 * k;
                d[1] = static_cast<std::uint8_t>(0x10 | disc.Tracks[k].Control);
                d[2] = static_cast<std::uint8_t>(k + 1 == disc.Tracks.size() ? 0xAA : disc.FirstTrack + k);
                d[5] = disc.Tracks[k].Minute;
                d[6] = disc.Tracks[k].Second;
                d[7] = disc.Tracks[k].Frame;
            }
            return 0;
        }
        return EINVAL;  // a drive rejects what it does not know
    }

    int ReadTocHeader(std::uint8_t& first, std::uint8_t& last) override
    {
        if (setup_.IoctlError)
            return setup_.IoctlError;
        first = setup_.Disc.FirstTrack;
        last = setup_.Disc.LastTrack;
        return 0;
    }

    int ReadTocEntry(std::uint8_t track, TTocEntryAnswer& entry) override
    {
        const TFakeDisc& disc = setup_.Disc;
        const std::size_t k = track == CdromLeadOutTrack ? disc.Tracks.size() - 1 : track - disc.FirstTrack;
        if (setup_.IoctlError || disc.Tracks.empty() || k >= disc.Tracks.size())
            return EIO;
        const TFakeTrack& t = disc.Tracks[k];
        entry = {1, t.Control, t.Minute, t.Second, t.Frame};
        return 0;
    }

    int GetScsiAddress(std::uint8_t& host, std::uint8_t& target, std::uint8_t& lun) override
    {
        host = setup_.Host;
        target = setup_.Target;
        lun = setup_.Lun;
        return 0;
    }

private:
    TFakeDriveSetup setup_;
    std::vector<std::vector<std::uint8_t>>& commands_;
};

// Installed for the life of the object.
class TFakeTransport : public TCdromTransport {
public:
    TFakeTransport() { SetCdromTransport(this); }
    ~TFakeTransport() override { SetCdromTransport(nullptr); }

    std::map<std::string, TFakeDriveSetup> Drives;
    std::vector<std::vector<std::uint8_t>> Commands;  // every SCSI command sent, in order

    std::vector<std::string> CdromDevices() override
    {
        std::vector<std::string> devices;
        for (const auto& [device, setup] : Drives)
            devices.push_back(device);
        return devices;
    }

    std::unique_ptr<TCdromDevice> Open(const std::string& device, int& error) override
    {
        const auto drive = Drives.find(device);
        error = drive == Drives.end() ? ENOENT : drive->second.OpenError;
        if (error)
            return nullptr;
        return std::make_unique<TFakeDrive>(drive->second, Commands);
    }
};

// A disc of two audio tracks, identifier 0c016602.
inline TFakeDisc TwoTrackDisc()
{
    return {1, 2, {{0, 0, 2, 0}, {0, 3, 10, 30}, {0, 6, 0, 0}}};
}

// A disc of tracks 3 to 12 (ten tracks, the fourth a data track) and its lead-out.
inline TFakeDisc DiscOfTenTracks()
{
    TFakeDisc disc{3, 12, {}};
    for (std::uint8_t k = 0; k < 10; ++k)
        disc.Tracks.push_back({static_cast<std::uint8_t>(k == 3 ? 4 : 0), static_cast<std::uint8_t>(k * 4),
                               static_cast<std::uint8_t>(2 + k), static_cast<std::uint8_t>(k * 7)});
    disc.Tracks.push_back({0, 44, 10, 33});
    return disc;
}
