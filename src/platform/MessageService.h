#pragma once
// Every modal message of the player goes through one service: message boxes owned by the
// deck in the program, a recorder in tests.
#include <string>

enum class TMessageKind { mkInformation, mkWarning, mkError, mkConfirmation };
enum class TMessageButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel };
enum class TMessageResult { mrOK, mrCancel, mrYes, mrNo };

class TMessageService {
public:
    virtual ~TMessageService() = default;
    virtual TMessageResult Show(const std::string& title, const std::string& text, TMessageKind kind,
                                TMessageButtons buttons) = 0;
};

// Installs the service; nullptr restores the fallback, which writes to stderr and answers OK/Yes.
void SetMessageService(TMessageService* service);

TMessageResult MessageDlg(const std::string& title, const std::string& text,
                          TMessageKind kind = TMessageKind::mkInformation,
                          TMessageButtons buttons = TMessageButtons::mbOK);
// A plain message titled with the application title.
void ShowMessage(const std::string& text);

// The application object's title; "Quorvel Audio Player" once the program body has set it.
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);
