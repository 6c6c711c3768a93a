// Test main: installs the message recorder and checks after each test that every box it
// expected was shown. With QUORVEL_GUI_TESTS a QApplication exists for the whole run.
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef QUORVEL_GUI_TESTS
#include <QApplication>
#endif

namespace {
class MessageCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { SetMessageService(&Messages()); }
    void OnTestEnd(const testing::TestInfo&) override { Messages().VerifyAndClear(); }
};
} // namespace

int main(int argc, char** argv)
{
#ifdef QUORVEL_GUI_TESTS
    // Widget tests never need a display; listing the tests happens without ctest's environment.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
#endif
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new MessageCheck);
    return RUN_ALL_TESTS();
}
