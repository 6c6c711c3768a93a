#include "platform/ui/StdCtrls.h"

#include <QKeyEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            RunHandler([this] { OnClick(this); });
    });
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter and single 8-bit characters go to the handler; other keys straight to the box.
    char key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = '\r';
    else if (event->text().size() == 1 && event->text().at(0).unicode() < 256)
        key = static_cast<char>(event->text().at(0).unicode());
    if (OnKeyPress && key != 0) {
        RunHandler([&] { OnKeyPress(this, key); });
        if (key == 0)
            return;
    }
    QLineEdit::keyPressEvent(event);
}
