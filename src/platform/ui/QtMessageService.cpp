#include "platform/ui/QtMessageService.h"

#include "platform/ui/Forms.h"

#include <QMessageBox>

TMessageResult TQtMessageService::Show(const std::string& title, const std::string& text, TMessageKind kind,
                                       TMessageButtons buttons)
{
    const TFocusReturn focusReturn;
    QMessageBox box(owner_);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    switch (kind) {
    case TMessageKind::mkInformation: box.setIcon(QMessageBox::Information); break;
    case TMessageKind::mkWarning: box.setIcon(QMessageBox::Warning); break;
    case TMessageKind::mkError: box.setIcon(QMessageBox::Critical); break;
    case TMessageKind::mkConfirmation: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case TMessageButtons::mbOK: box.setStandardButtons(QMessageBox::Ok); break;
    case TMessageButtons::mbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case TMessageButtons::mbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TMessageButtons::mbYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return TMessageResult::mrOK;
    case QMessageBox::Yes: return TMessageResult::mrYes;
    case QMessageBox::No: return TMessageResult::mrNo;
    default: return TMessageResult::mrCancel;
    }
}
