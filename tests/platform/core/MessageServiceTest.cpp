/*
 * Checks the recorder that stands in for message boxes: Expect queues a title and text, each box
 * shown must match the next entry, and both a surplus and a missing box fail the test.
 */
#include "platform/MessageService.h"

#include "MessageRecorder.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

TEST(MessageService, ExpectedBoxesAreAnsweredInOrder)
{
    Messages().Expect("Error", "first");
    Messages().Expect("Quorvel Audio Player", "second", TMessageResult::mrNo);
    EXPECT_EQ(MessageDlg("Error", "first", TMessageKind::mkError), TMessageResult::mrOK);
    // Only the text is passed, so the title matched here is the one ShowMessage supplies.
    ShowMessage("second");
    ASSERT_EQ(Messages().Shown().size(), 2u);
    EXPECT_EQ(Messages().Shown()[1].title, "Quorvel Audio Player");
}

TEST(MessageService, AnUnexpectedBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(MessageDlg("Error", "surprise"), "unexpected message box [Error] surprise");
}

TEST(MessageService, AnExpectedBoxNotShownFailsTheTest)
{
    Messages().Expect("Error", "never");
    EXPECT_NONFATAL_FAILURE(Messages().VerifyAndClear(), "expected message box not shown");
}
