// The registry keys over fake system files of a test folder.
#include "platform/os/Registry.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

const char* const Processor = "\\Hardware\\Description\\System\\CentralProcessor\\0";
const char* const CurrentVersion = "\\Software\\Microsoft\\Windows\\CurrentVersion";

TEST(Registry, TheProcessorKeyIsTheFirstProcessorOfCpuinfo)
{
    TempDir root;
    // The second processor block has other values under the same names, so reading on past the
    // first block would show up as "Other" or "Second".
    root.write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5 CPU\n"
                               "flags\t\t: fpu vme\n\nprocessor\t: 1\nvendor_id\t: Other\nmodel name\t: Second\n");
    TRegistry reg(root.path());
    ASSERT_TRUE(reg.OpenKeyReadOnly(Processor));
    EXPECT_EQ(reg.ReadString("VendorIdentifier"), "GenuineIntel");
    EXPECT_EQ(reg.ReadString("Identifier"), "Intel(R) Core(TM) i5 CPU");
    // A value name that the key does not offer reads as an empty string.
    EXPECT_EQ(reg.ReadString("ProcessorNameString"), "");
    // The key's name in another letter case and without the leading separator.
    EXPECT_TRUE(reg.OpenKeyReadOnly("hardware\\DESCRIPTION\\System\\CentralProcessor\\0"));
    EXPECT_EQ(reg.ReadString("VendorIdentifier"), "GenuineIntel");
}

TEST(Registry, TheCurrentVersionKeyIsOsReleaseAndTheKernel)
{
    TempDir root;
    // PRETTY_NAME ends in NAME, so the names have to match as a whole. The values cover escaped
    // double quotes and single quotes, and the comment and the line without an equals sign must
    // not stop the reading.
    root.write("etc/os-release", "# comment\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                 "NAME=\"Debian \\\"GNU\\\"/Linux\"\nVERSION_ID='12'\nbroken line\n");
    // The kernel file ends in a line feed, which the expected SubVersionNumber does not have.
    root.write("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    TRegistry reg(root.path());
    ASSERT_TRUE(reg.OpenKeyReadOnly(CurrentVersion));
    EXPECT_EQ(reg.ReadString("ProductName"), "Debian \"GNU\"/Linux");
    EXPECT_EQ(reg.ReadString("VersionNumber"), "12");
    EXPECT_EQ(reg.ReadString("SubVersionNumber"), "6.1.0-18-amd64");
}

TEST(Registry, OsReleaseFallsBackToTheVendorCopy)
{
    TempDir root;
    // There is no kernel file in this folder either, so the key opens on the release file alone
    // and SubVersionNumber stays empty.
    root.write("usr/lib/os-release", "NAME=Fallback\n");
    TRegistry reg(root.path());
    ASSERT_TRUE(reg.OpenKeyReadOnly(CurrentVersion));
    EXPECT_EQ(reg.ReadString("ProductName"), "Fallback");
    EXPECT_EQ(reg.ReadString("SubVersionNumber"), "");
}

TEST(Registry, KeysThatDoNotOpen)
{
    TempDir root;
    TRegistry reg(root.path());
    EXPECT_FALSE(reg.OpenKeyReadOnly(Processor));
    EXPECT_FALSE(reg.OpenKeyReadOnly(CurrentVersion));
    // With this file a VendorIdentifier of X could be found, so the empty string below shows that
    // no key is open and not that data is absent.
    root.write("proc/cpuinfo", "vendor_id : X\n");
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\Other"));
    EXPECT_EQ(reg.ReadString("VendorIdentifier"), "") << "a failed open leaves no key open";
}

TEST(Registry, TheRunningSystemOpensBothKeys)
{
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKeyReadOnly(Processor));
    EXPECT_TRUE(reg.OpenKeyReadOnly(CurrentVersion));
    EXPECT_FALSE(reg.ReadString("SubVersionNumber").empty());
}

} // namespace
