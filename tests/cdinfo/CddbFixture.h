#pragma once
// A TCddb on a fake drive holding a two-track disc (identifier 0c016602), with the local CD
// database library copied into a fresh program folder.
#include "cdinfo/Cddb.h"

#include "FakeDrive.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// What a failing comparison shows of a disc's information.
inline void PrintTo(const TCDInfo& info, std::ostream* os)
{
    *os << "{" << info.DiscID << " " << info.Category << " rev " << info.Revision << " \"" << info.Artist << " / "
        << info.Title << "\" " << int(info.TOC.NumTracks) << " tracks}";
}

inline std::string BuildFile(const std::string& relative)
{
    return std::string(CDINFO_TEST_BUILD_DIR) + "/" + relative;
}

class CddbFixture : public testing::Test {
protected:
    void SetUp() override
    {
        transport.Drives["/dev/sr0"] = {"VENDOR  PRODUCT", TwoTrackDisc()};
        std::filesystem::create_directories(Database());
        std::filesystem::copy_file(BuildFile("program/LocalCDDatabase/LocalCDDB.so"), Library(),
                                   std::filesystem::copy_options::overwrite_existing);
        cddb = std::make_unique<TCddb>();
        cddb->LocalCDDBPath = Library();
        cddb->LocalCDDBDir = Database();
        cddb->OnStatusMessage = [this](TCddb&, const std::string& text) { status.push_back(text); };
        ASSERT_TRUE(cddb->SelectDriveByIndex(0));
        ASSERT_EQ(cddb->CDInfo.DiscID, "0c016602");
        status.clear();
    }

    std::string Database() const { return dir.file("LocalCDDatabase"); }
    std::string Library() const { return Database() + "/LocalCDDB.so"; }
    bool Reported(const std::string& text) const
    {
        return std::find(status.begin(), status.end(), text) != status.end();
    }
    // Every file below the program folder, relative to it, in sorted order.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    TFakeTransport transport;
    TempDir dir;
    std::unique_ptr<TCddb> cddb;
    std::vector<std::string> status;
};
