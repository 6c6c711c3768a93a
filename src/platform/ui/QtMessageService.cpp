#include "platform/ui/QtMessageService.h"

#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>

namespace {

// A box over the window the user works in, which gets the focus back when the box closes; when
// the user works in none of the program's windows, a box of the owner in the middle of the
// screen. Inside the screen's work area.
class TMessageBox : public QMessageBox {
public:
    explicit TMessageBox(QWidget* owner)
        : QMessageBox(QApplication::activeWindow() ? QApplication::activeWindow() : owner),
          overOwner_(QApplication::activeWindow())
    {
    }

    void setVisible(bool visible) override
    {
        opener_.SetVisible(*this, visible, [&] { QMessageBox::setVisible(visible); });
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // sizes the box
        if (!event->spontaneous())
            placement_.Shown(*this, [this] {
                const QWidget* owner = parentWidget();
                return overOwner_ && owner->isVisible() ? owner->frameGeometry() : WorkArea(*this);
            });
    }

    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override
    {
        placement_.NativeEvent(*this, eventType, message);
        return QMessageBox::nativeEvent(eventType, message, result);
    }

private:
    const bool overOwner_;
    TOpener opener_;
    TFramePlacement placement_;
};

} // namespace

TMessageResult TQtMessageService::Show(const std::string& title, const std::string& text, TMessageKind kind,
                                       TMessageButtons buttons)
{
    QPointer<TMessageBox> box = new TMessageBox(owner_);
    box->setWindowTitle(QString::fromStdString(title));
    box->setText(QString::fromStdString(text));
    switch (kind) {
    case TMessageKind::mkInformation: box->setIcon(QMessageBox::Information); break;
    case TMessageKind::mkWarning: box->setIcon(QMessageBox::Warning); break;
    case TMessageKind::mkError: box->setIcon(QMessageBox::Critical); break;
    case TMessageKind::mkConfirmation: box->setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case TMessageButtons::mbOK: box->setStandardButtons(QMessageBox::Ok); break;
    case TMessageButtons::mbOKCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case TMessageButtons::mbYesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TMessageButtons::mbYesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    const int answer = box->exec();  // a box whose window went with it answers Cancel
    delete box;
    switch (answer) {
    case QMessageBox::Ok: return TMessageResult::mrOK;
    case QMessageBox::Yes: return TMessageResult::mrYes;
    case QMessageBox::No: return TMessageResult::mrNo;
    default: return TMessageResult::mrCancel;
    }
}
