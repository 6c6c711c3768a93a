// The program body.
#include "app/ProgramBody.h"
#include "audio/BASSApi.h"
#include "platform/MessageService.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtMessageService.h"
#include "plugins/SoniqueVisPlugin_API.h"
#include "plugins/WinampDSPPlugin_Rendering.h"
#include "shell/Deck.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The units' initialisations, ending with the audio back-end's registration.
    InitializeVisPluginHost();
    InitializeDSPPluginHost();
    RegisterBASSApi();

    // The windows dock by moving each other, which Wayland does not allow a client to do.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    QApplication app(argc, argv);
    SetApplicationTitle("Quorvel Audio Player");
    QApplication::setApplicationName("Quorvel Audio Player");
    QApplication::setQuitOnLastWindowClosed(false);

    TQtMessageService messages;
    SetMessageService(&messages);
    CreateAllForms();
    messages.SetOwner(DeckForm);
    CloseDeckOnTerminationSignals();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { ApplicationClosing = true; });

    RunHandler([] { DeckForm->InitializePlayer(); });
    if (!ApplicationClosing)
        DeckForm->show();
    RunMessageLoop();

    FreeAllForms();
    SetMessageService(nullptr);
    return 0;
}
