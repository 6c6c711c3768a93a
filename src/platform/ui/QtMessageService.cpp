#include "platform/ui/QtMessageService.h"

#include "platform/ui/Forms.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace {

// A box centred over the window it belongs to, the one active when it opens (else its owner,
// once shown), and kept inside the screen's work area. Qt's own guess takes a 40-pixel title
// bar when the windows it sees have none, as the skinned ones do; this one takes the frame the
// box before it had, which the window manager keeps alike.
class TCentredBox : public QMessageBox {
public:
    TCentredBox(QWidget* owner, QMargins& frame)
        : QMessageBox(owner), over_(QApplication::activeWindow() ? QApplication::activeWindow() : owner), frame_(frame)
    {
    }

protected:
    // Answered while it still has its frame.
    void hideEvent(QHideEvent* event) override
    {
        if (windowHandle() && !windowHandle()->frameMargins().isNull())
            frame_ = windowHandle()->frameMargins();
        QMessageBox::hideEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // sizes the box
        if (!over_ || !over_->isVisible() || event->spontaneous())
            return;
        QRect placed(QPoint(), size().grownBy(frame_));
        placed.moveCenter(over_->frameGeometry().center());
        placed.moveTopLeft(InsideArea(placed, over_->screen()->availableGeometry()));
        move(placed.topLeft() + QPoint(frame_.left(), frame_.top()));  // the box inside its frame
    }

private:
    QPointer<QWidget> over_;
    QMargins& frame_;
};

} // namespace

TMessageResult TQtMessageService::Show(const std::string& title, const std::string& text, TMessageKind kind,
                                       TMessageButtons buttons)
{
    const TFocusReturn focusReturn;
    TCentredBox box(owner_, frame_);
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
