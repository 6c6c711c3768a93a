#pragma once
// The standard controls of the plain dialogs: labels, push buttons and one-line edit boxes
// over Qt's own widgets. List boxes are in ListBox.h.
#include "platform/ui/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>

// A key typed into a control, as its character code (13 for Enter); a handler that sets Key
// to 0 keeps the key from the control.
using TKeyPressEvent = std::function<void(QObject* Sender, char& Key)>;

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent) : QLabel(parent) {}

    std::string Caption() const { return text().toStdString(); }
    void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
};

class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    std::string Caption() const { return text().toStdString(); }
    void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

    TNotifyEvent OnClick;
};

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent) : QLineEdit(parent) {}

    std::string Text() const { return text().toStdString(); }
    void SetText(const std::string& text) { setText(QString::fromStdString(text)); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
