/*
 * Checks how CD drives are listed, how a disc's table of contents is read and converted, and how
 * TCddb selects a drive, without real hardware. A test puts drives into a TFakeTransport under
 * their device paths, and the code under test finds them without being handed the transport.
 * Reading tries a SCSI command first and turns to ioctls when that fails, so the drive setups
 * choose which of the two routes breaks. Messages shown on the way are expected in advance.
 */
#include "cdinfo/CDDrives.h"

#include "FakeDrive.h"
#include "MessageRecorder.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

namespace {

// Fixed-width fields with no separators: 8 characters of vendor, 16 of product, 4 of revision,
// then 20 vendor-specific ones.
const std::string Inquiry = "PIONEER DVD-RW  DVR-112D1.21" "firmware-2008-11-20!";

// Enumerates afresh on each call and reads the table of the drive whose path matches. FAILED is
// written only when the device is found, so a caller that presets it to the opposite of what it
// expects also notices an untouched value.
TCDTOC ReadOnly(const std::string& device, bool& failed)
{
    TCDDrives table;
    EnumerateCDDrives(table);
    for (std::uint8_t i = 0; i < table.DriveCount; ++i)
        if (table.Drives[i].Device == device) {
            TCDTOC toc;
            failed = ReadCDTOC(table, i, toc);
            return toc;
        }
    ADD_FAILURE() << device;
    return {};
}

}  // namespace

TEST(CDDrives, EnumerationIdentifiesEachDriveWithTheExactInquiry)
{
    TFakeTransport transport;
    transport.Drives["/dev/sr0"] = {Inquiry, {}, 0, 0, 0, 1, 2, 3};
    transport.Drives["/dev/sr1"] = {"", {}, EACCES};
    TCDDrives table;
    EnumerateCDDrives(table);
    ASSERT_EQ(table.DriveCount, 2);
    const TCDDrive& drive = table.Drives[0];
    EXPECT_EQ(drive.Device, "/dev/sr0");
    EXPECT_EQ(drive.Vendor, "PIONEER ");
    EXPECT_EQ(drive.Product, "DVD-RW  DVR-112D");
    EXPECT_EQ(drive.ProductRevision, "1.21");
    EXPECT_EQ(drive.VendorSpecific, "firmware-2008-11-20!");
    EXPECT_EQ(drive.DriveDescription, "PIONEER DVD-RW  DVR-112D1.21");
    EXPECT_EQ(std::vector<int>({drive.HaId, drive.Target, drive.Lun}), std::vector<int>({1, 2, 3}));
    // The drive that cannot be opened is listed without texts.
    EXPECT_EQ(table.Drives[1].Device, "/dev/sr1");
    EXPECT_EQ(table.Drives[1].DriveDescription, "");
    // One inquiry in all: the drive that failed to open was sent none.
    EXPECT_EQ(transport.Commands, std::vector<std::vector<std::uint8_t>>{ExpectedInquiry});
}

TEST(CDDrives, TheFakeDriveAnswersOnlyTheExactCommandBytes)
{
    TFakeTransport transport;
    transport.Drives["/dev/sr0"] = {Inquiry, DiscOfTenTracks()};
    int error = 0;
    auto drive = transport.Open("/dev/sr0", error);
    // Flips the lowest bit of one command byte at a time. Since the fake refuses each variant, the
    // successful read below shows that the real code sends exactly these bytes.
    for (std::size_t i = 0; i < ExpectedReadToc.size(); ++i) {
        std::vector<std::uint8_t> cdb = ExpectedReadToc;
        cdb[i] ^= 0x01;
        // 804 = 4 header bytes + 100 descriptors of 8 bytes: room for 99 tracks and the lead-out.
        std::array<std::uint8_t, 804> data{};
        EXPECT_EQ(drive->ExecuteScsi({cdb, data}), EINVAL) << "byte " << i;
    }
    bool failed = true;
    const TCDTOC toc = ReadOnly("/dev/sr0", failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(toc.NumTracks, 10);
    EXPECT_EQ(transport.Commands.back(), ExpectedReadToc);
}

TEST(CDDrives, ATableOfContentsFromTrackThreeToTwelve)
{
    TFakeTransport transport;
    transport.Drives["/dev/sr0"] = {Inquiry, DiscOfTenTracks()};
    bool failed = true;
    const TCDTOC toc = ReadOnly("/dev/sr0", failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(toc.NumTracks, 10);
    // Entries hold minute, second, frame and the audio flag, -1 for audio and 0 for data. The
    // index counts from the first track on the disc: track 3 is at 0, track 12 at 12 - 3 = 9.
    EXPECT_EQ(toc.Tracks[0], (TCDTOCEntry{0, 2, 0, -1}));
    EXPECT_EQ(toc.Tracks[3], (TCDTOCEntry{12, 5, 21, 0}));  // the data track
    EXPECT_EQ(toc.Tracks[9], (TCDTOCEntry{36, 11, 63, -1}));
    EXPECT_EQ(toc.LeadOut, (TCDTOCEntry{44, 10, 33, 0}));
}

TEST(CDDrives, TheAudioFlagComesFromTheControlNibbleAlone)
{
    // The bit of value 4 marks data: 9 (1001) lacks it and gives -1, 12 (1100) has it and gives 0.
    const struct {
        std::uint8_t control;
        std::int32_t audio;
    } cases[] = {{0, -1}, {1, -1}, {8, -1}, {9, -1}, {2, -1}, {4, 0}, {6, 0}, {5, 0}, {12, 0}};
    for (const auto& c : cases) {
        TRawTOC raw{};
        // Bytes 2 and 3 hold the first and last track number. The first descriptor starts at byte
        // 4, and its second byte carries ADR and control.
        raw[2] = 1;
        raw[3] = 1;
        raw[5] = static_cast<std::uint8_t>(0xF0 | c.control);  // any ADR nibble
        TCDTOC toc;
        ConvertTOC(raw, toc);
        EXPECT_EQ(toc.Tracks[0].IsAudio, c.audio) << int(c.control);
    }
}

TEST(CDDrives, FallbackThroughTheIoctlsGivesTheSameTable)
{
    TFakeTransport transport;
    transport.Drives["/dev/sr0"] = {Inquiry, DiscOfTenTracks()};
    // The fourth value makes the SCSI read fail with that error while the ioctls still work; the
    // error decides which message appears, if any.
    transport.Drives["/dev/sr1"] = {Inquiry, DiscOfTenTracks(), 0, EIO};     // no message
    transport.Drives["/dev/sr2"] = {Inquiry, DiscOfTenTracks(), 0, EACCES};  // the privileges message
    transport.Drives["/dev/sr3"] = {Inquiry, DiscOfTenTracks(), 0, ENOTTY};  // "Error: 25"
    bool failed = true;
    const TCDTOC direct = ReadOnly("/dev/sr0", failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(ReadOnly("/dev/sr1", failed), direct);
    EXPECT_FALSE(failed);
    Messages().Expect(ApplicationTitle(),
                      "You must have Administor privileges to use SPTI under Win2000/XP; falling back to IOCTL. "
                      "This may cause erroneous results if a Mixed-Mode CD is in the drive.");
    EXPECT_EQ(ReadOnly("/dev/sr2", failed), direct);
    EXPECT_FALSE(failed);
    Messages().Expect("Error", "Error: 25\n\r");
    EXPECT_EQ(ReadOnly("/dev/sr3", failed), direct);
    EXPECT_FALSE(failed);
}

TEST(CDDrives, TheIoctlsRebuildTheReadTocAnswerByteForByte)
{
    TFakeTransport transport;
    transport.Drives["/dev/sr0"] = {Inquiry, DiscOfTenTracks()};
    int error = 0;
    auto drive = transport.Open("/dev/sr0", error);
    TRawTOC scsi, ioctl;
    ASSERT_EQ(ScsiReadToc(*drive, scsi), 0);
    ASSERT_EQ(IoctlReadToc(*drive, ioctl), 0);
    EXPECT_EQ(ioctl, scsi);
    // The length leaves out its own two bytes: 2 for the track numbers plus 8 for each of the 10
    // tracks and the lead-out, 90 in all.
    EXPECT_EQ(scsi[1], 2 + 8 * 11);
    EXPECT_EQ(scsi[4 + 8 * 10 + 2], 0xAA);  // the lead-out descriptor
}

TEST(CDDrives, FailedReads)
{
    TFakeDisc tooMany{1, 120, {}};
    // Runs to 120 inclusive because the lead-out follows the 120 tracks.
    for (int k = 0; k <= 120; ++k)
        tooMany.Tracks.push_back({0, static_cast<std::uint8_t>(k), 2, 0});
    TFakeDisc backwards = DiscOfTenTracks();
    std::swap(backwards.FirstTrack, backwards.LastTrack);
    const struct {
        const char* name;
        TFakeDriveSetup setup;
        // 0 when a SCSI answer arrived but its track numbers were unusable; 1 when neither route
        // delivered and the zeroed numbers give 0 - 0 + 1.
        std::uint8_t numTracks;
    } cases[] = {
        {"empty drive", {Inquiry, TFakeDisc{0, 0, {}}, 0, EIO, ENOMEDIUM}, 1},
        {"drive that cannot be opened", {Inquiry, DiscOfTenTracks(), EACCES}, 1},
        {"more than 99 tracks", {Inquiry, tooMany}, 0},
        {"more than 99 tracks by ioctl", {Inquiry, tooMany, 0, EIO}, 1},
        {"last track before the first", {Inquiry, backwards}, 0},
    };
    for (const auto& c : cases) {
        TFakeTransport transport;
        transport.Drives["/dev/sr0"] = c.setup;
        bool failed = false;
        const TCDTOC toc = ReadOnly("/dev/sr0", failed);
        EXPECT_TRUE(failed) << c.name;
        EXPECT_EQ(toc.NumTracks, c.numTracks) << c.name;
        if (c.numTracks == 1) {
            // Both track numbers 0: one audio track at 00:00:00 and a lead-out there too.
            EXPECT_EQ(toc.Tracks[0], (TCDTOCEntry{0, 0, 0, -1})) << c.name;
            EXPECT_EQ(toc.LeadOut, TCDTOCEntry{}) << c.name;
        }
    }
}

TEST(CDDrives, SelectingADriveByItsDevicePath)
{
    TFakeTransport transport;
    transport.Drives["/dev/sr0"] = {Inquiry, TFakeDisc{0, 0, {}}, 0, EIO, EIO};
    transport.Drives["/dev/sr1"] = {Inquiry, DiscOfTenTracks()};
    TCddb cddb;
    std::vector<std::string> status;
    cddb.OnStatusMessage = [&](TCddb&, const std::string& text) { status.push_back(text); };
    EXPECT_TRUE(cddb.SelectDrive("/dev/sr1/"));  // the drive root of /dev/sr1/Track01.cda
    EXPECT_EQ(cddb.DriveTable.CurrentDrive, 1);
    EXPECT_EQ(cddb.CDInfo.TOC.NumTracks, 10);
    EXPECT_EQ(cddb.CDInfo.DiscID, DiscIdText(CddbDiscId(cddb.CDInfo.TOC)));
    EXPECT_TRUE(cddb.ReadTOC());
    // An unknown path fails without a status message, unlike a known drive with no disc in it.
    EXPECT_FALSE(cddb.SelectDrive("/dev/sr7"));
    EXPECT_TRUE(status.empty());
    EXPECT_FALSE(cddb.SelectDrive("/dev/sr0"));
    EXPECT_EQ(status, std::vector<std::string>{"No CD in CD/DVD drive!"});
    // The empty table still yields an identifier: digit sum 0, length 0 and one track.
    EXPECT_EQ(cddb.CDInfo.DiscID, "00000001");
}

TEST(CDDrives, NoDrivesAtAll)
{
    TFakeTransport transport;
    TCddb cddb;
    EXPECT_TRUE(cddb.InternalTOCRetrieve);
    std::vector<std::string> status;
    cddb.OnStatusMessage = [&](TCddb&, const std::string& text) { status.push_back(text); };
    // Index 0 is already out of range here. InternalTOCRetrieve decides whether that failure stays
    // silent or is reported.
    EXPECT_FALSE(cddb.SelectDriveByIndex(0));
    EXPECT_TRUE(status.empty());
    cddb.InternalTOCRetrieve = false;
    EXPECT_FALSE(cddb.SelectDriveByIndex(0));
    EXPECT_EQ(status, std::vector<std::string>{"ASPI not installed!"});
}
