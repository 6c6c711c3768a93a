#pragma once
// The program's message service: modal QMessageBoxes owned by the window the user works in,
// or by the main window.
#include "platform/MessageService.h"

class QWidget;

class TQtMessageService : public TMessageService {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }
    TMessageResult Show(const std::string& title, const std::string& text, TMessageKind kind,
                        TMessageButtons buttons) override;

private:
    QWidget* owner_ = nullptr;
};
