/*
 * Answers message boxes without showing them: Show() records the box, takes the oldest expectation
 * queued by Expect(), compares title and text and returns the queued answer. VerifyAndClear()
 * fails the test for what is left and empties both lists. These methods share one mutex.
 */
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {
std::mutex g_mutex;
} // namespace

TMessageResult MessageRecorder::Show(const std::string& title, const std::string& text, TMessageKind kind,
                                     TMessageButtons buttons)
{
    std::lock_guard lock(g_mutex);
    shown_.push_back({title, text, kind, buttons});
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected message box [" << title << "] " << text;
        // Cancel lets the caller go on after the failure. Kind and buttons are recorded but not
        // compared.
        return TMessageResult::mrCancel;
    }
    const Expected next = expected_.front();
    expected_.pop_front();
    EXPECT_EQ(next.title, title);
    EXPECT_EQ(next.text, text);
    return next.answer;
}

void MessageRecorder::Expect(const std::string& title, const std::string& text, TMessageResult answer)
{
    std::lock_guard lock(g_mutex);
    expected_.push_back({title, text, answer});
}

void MessageRecorder::VerifyAndClear()
{
    std::lock_guard lock(g_mutex);
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected message box not shown: [" << e.title << "] " << e.text;
    expected_.clear();
    shown_.clear();
}

MessageRecorder& Messages()
{
    static MessageRecorder recorder;
    return recorder;
}
