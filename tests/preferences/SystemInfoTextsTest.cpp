// The system information values from fake system files.
#include "preferences/SystemInfoTexts.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfoTexts, ProcessorVendorAndIdentifierJoinedByOneBlank)
{
    TempDir root;
    // The registry takes the temporary directory as its root, so the files written below it play
    // the part of /proc and /etc. The same object sees each later write, so the values are not
    // kept from an earlier call.
    TRegistry reg(root.path());
    EXPECT_EQ(ProcessorText(reg), "") << "no key: both parts empty, no blank";
    root.write("proc/cpuinfo", "processor : 0\nvendor_id : AuthenticAMD\nmodel name : AMD Ryzen 5\n");
    EXPECT_EQ(ProcessorText(reg), "AuthenticAMD AMD Ryzen 5");
    root.write("proc/cpuinfo", "processor : 0\nmodel name : Cortex\n");
    // The joining blank stays although the vendor is missing, unlike the case without any file.
    EXPECT_EQ(ProcessorText(reg), " Cortex");
}

TEST(SystemInfoTexts, OperatingSystemKeepsTheBlanksOfMissingValues)
{
    TempDir root;
    TRegistry reg(root.path());
    EXPECT_EQ(OperatingSystemText(reg), "");
    root.write("etc/os-release", "ID=debian\n");
    // The file exists but has neither name nor version, and there is no kernel release, so just
    // the two joining blanks remain.
    EXPECT_EQ(OperatingSystemText(reg), "  ");
    root.write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    root.write("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    EXPECT_EQ(OperatingSystemText(reg), "Debian GNU/Linux 12 6.1.0-18-amd64");
}

TEST(SystemInfoTexts, MemoryInWholeMBytes)
{
    // The bytes are divided by 1048576 and rounded: 1572864 gives 1.5 and goes to the even 2,
    // while one byte more than half a megabyte already gives 1.
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {{268435456, "256 MBytes"},
                 {0, "0 MBytes"},
                 {1048576 / 2, "0 MBytes"},          // a half rounds to the even neighbour
                 {1048576 + 1048576 / 2, "2 MBytes"},
                 {1048576 / 2 + 1, "1 MBytes"},
                 {64ull << 30, "65536 MBytes"}};  // more than 32 bits
    for (const auto& c : cases)
        EXPECT_EQ(MemoryText(c.bytes), c.text) << c.bytes;
}

} // namespace
