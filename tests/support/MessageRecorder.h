#pragma once
// The message service of the tests: every box is recorded; a box the test did not expect
// fails the test. Expect() queues the boxes a test expects, in order, with their answers.
#include "platform/MessageService.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedMessage {
    std::string title;
    std::string text;
    TMessageKind kind;
    TMessageButtons buttons;
};

class MessageRecorder : public TMessageService {
public:
    TMessageResult Show(const std::string& title, const std::string& text, TMessageKind kind,
                        TMessageButtons buttons) override;

    void Expect(const std::string& title, const std::string& text, TMessageResult answer = TMessageResult::mrOK);
    // Fails the current test for every expected box that was not shown, then forgets all.
    void VerifyAndClear();

    const std::vector<RecordedMessage>& Shown() const { return shown_; }

private:
    struct Expected {
        std::string title;
        std::string text;
        TMessageResult answer;
    };
    std::deque<Expected> expected_;
    std::vector<RecordedMessage> shown_;
};

// The recorder installed for every test by the test main.
MessageRecorder& Messages();
