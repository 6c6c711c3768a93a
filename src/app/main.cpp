// The program body.
#include "audio/BASSApi.h"
#include "platform/MessageService.h"
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The units' initialisations end with the audio back-end's registration.
    RegisterBASSApi();

    // The windows dock by moving each other, which Wayland does not allow a client to do.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    QApplication app(argc, argv);
    SetApplicationTitle("Quorvel Audio Player");
    QApplication::setApplicationName(QString::fromStdString(ApplicationTitle()));

    QWidget deck;
    TQtMessageService messages;
    messages.SetOwner(&deck);
    SetMessageService(&messages);
    deck.setWindowTitle(QString::fromStdString(ApplicationTitle()));
    deck.show();
    const int result = app.exec();
    SetMessageService(nullptr);
    return result;
}
