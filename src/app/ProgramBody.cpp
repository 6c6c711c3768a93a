/*
 * Builds and destroys the player's windows, and turns termination signals into an ordinary close
 * of the deck. Each window goes into one list as it is created, and the shut-down uses that list
 * to stop the timers before the first window is destroyed. When all windows exist, SkinnedWindows
 * gets pointers and small functions through which they can be reached. A signal travels as one
 * byte through a socket pair into the Qt loop, where boxes are dismissed and the deck closes. The
 * windows must exist before the signals are connected, because the notifier belongs to the deck.
 */
#include "app/ProgramBody.h"

#include "cdinfo/dialogs/FreeDBInterface.h"
#include "cdinfo/dialogs/freedbMatchesDialog.h"
#include "cdinfo/dialogs/freedbSubmitToServer.h"
#include "equalizer/EqualizerPresets.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/MessageService.h"
#include "platform/ui/Controls.h"
#include "playlist/PlayListEditor.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "preferences/PreferencesDialog.h"
#include "preferences/SystemInfo.h"
#include "shell/Deck.h"
#include "skins/FrontEndSkin.h"
#include "skins/SkinnedWindows.h"
#include "skins/WinAmpSkin.h"
#include "tags/dialog/TAGDialog.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <vector>

namespace {

// The windows in creation order, each with its global instance.
std::vector<TForm*> g_forms;

template <class T>
void CreateForm(T*& instance)
{
    // The global pointer and the list are set before Create, so code that runs during creation can
    // already reach the window by its global name.
    instance = new T();
    g_forms.push_back(instance);
    instance->Create();
    // One program to the window manager: every other window belongs to the deck.
    if (static_cast<TForm*>(instance) != DeckForm)
        instance->SetOwner(*DeckForm);
}

// A null pointer is passed over, so windows that were never created do no harm. The global keeps
// its value while Free runs and is cleared only afterwards.
template <class T>
void FreeForm(T*& instance)
{
    if (!instance)
        return;
    instance->Free();
    instance = nullptr;
}

// The handler writes to end 1 and the notifier reads from end 0.
int g_signalPipe[2] = {-1, -1};

// A signal can interrupt the program anywhere, so the handler does nothing but write, one of the
// few calls allowed there; the real work waits for the event loop.
void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// After a termination signal no box waits for an answer that nobody may give: the message goes
// to the standard error and the box counts as dismissed.
class TTerminationMessages : public TMessageService {
public:
    TMessageResult Show(const std::string& title, const std::string& text, TMessageKind,
                        TMessageButtons buttons) override
    {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
        // A yes/no question is answered No and other questions Cancel, so no action is confirmed
        // without the user.
        switch (buttons) {
        case TMessageButtons::mbOK: return TMessageResult::mrOK;
        case TMessageButtons::mbYesNo: return TMessageResult::mrNo;
        default: return TMessageResult::mrCancel;
        }
    }
};

// Static, because it is installed by address and is still needed after EndPlayerOnTermination has
// returned.
TTerminationMessages g_terminationMessages;

// Ends every modal box and dialog, innermost first; each one's own loop then returns.
void EndModalWindows()
{
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->hide();
        // A window that stays modal after being told to end would keep this loop running for ever.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

void StopAllTimers()
{
    // findChildren searches all levels, so timers inside nested controls stop too. The list must
    // still hold living windows here.
    for (TForm* form : g_forms)
        for (TTimer* timer : form->findChildren<TTimer*>())
            timer->SetEnabled(false);
}

} // namespace

void CreateAllForms()
{
    CreateForm(DeckForm);
    CreateForm(EqualizerFormSkinned);
    CreateForm(PlayListEditorForm);
    CreateForm(PreferencesDialogForm);
    CreateForm(FrontEndSkinForm);
    CreateForm(EqualizerPresetsForm);
    CreateForm(FreeDBInterfaceForm);
    CreateForm(freedbMatchesDialogForm);
    CreateForm(freedbSubmitToServerForm);
    CreateForm(SoniqueVisPluginRenderingForm);
    CreateForm(TAGDialogForm);
    CreateForm(WinAmpSkinForm);
    CreateForm(SystemInfoForm);
    SkinnedWindows = TSkinnedWindows{};
    SkinnedWindows.Deck = DeckForm;
    SkinnedWindows.Equalizer = EqualizerFormSkinned;
    SkinnedWindows.Playlist = PlayListEditorForm;
    SkinnedWindows.VisEx = SoniqueVisPluginRenderingForm;
    SkinnedWindows.PlaylistTextList = &DeckForm->PlaylistTextList;
    // The functions read the global pointers when called, not now, so they may be called only
    // while the windows exist.
    SkinnedWindows.DrawEQDiagramImage = [] { EqualizerFormSkinned->DrawEQDiagramImage(); };
    SkinnedWindows.CalculatePLMultipliers = [] { PlayListEditorForm->CalculatePLMultipliers(); };
    SkinnedWindows.ConstructPlayListView = [] { PlayListEditorForm->ConstructPlayListView(); };
    SkinnedWindows.PlaylistPanel1Resize = [] { PlayListEditorForm->Panel1Resize(PlayListEditorForm->Panel1); };
    SkinnedWindows.CalculateVisExMultipliers = [] { SoniqueVisPluginRenderingForm->CalculateVisExMultipliers(); };
    SkinnedWindows.ConstructVisExView = [] { SoniqueVisPluginRenderingForm->ConstructVisExView(); };
    SkinnedWindows.ApplyPlaylistListBoxStyle = [](const TPlaylistListBoxStyle& style) {
        ApplyListBoxStyle(*PlayListEditorForm->VisualPlayListListBox, style);
    };
}

void FreeAllForms()
{
    // A box shown while the windows go runs an event loop of its own: no tick may then reach a
    // window that is gone.
    ApplicationClosing = true;
    StopAllTimers();
    FreeForm(SystemInfoForm);
    FreeForm(WinAmpSkinForm);
    FreeForm(TAGDialogForm);
    FreeForm(SoniqueVisPluginRenderingForm);
    FreeForm(freedbSubmitToServerForm);
    FreeForm(freedbMatchesDialogForm);
    FreeForm(FreeDBInterfaceForm);
    FreeForm(EqualizerPresetsForm);
    FreeForm(FrontEndSkinForm);
    FreeForm(PreferencesDialogForm);
    FreeForm(PlayListEditorForm);
    FreeForm(EqualizerFormSkinned);
    FreeForm(DeckForm);
    // The list holds plain pointers, all of them to destroyed windows by now.
    g_forms.clear();
    SkinnedWindows = TSkinnedWindows{};
}

void CloseDeckOnTerminationSignals()
{
    // Without a socket pair no handler is installed and the signals keep their default effect. The
    // handlers come last, so none can run before there is something to write to.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, DeckForm);
    QObject::connect(notifier, &QSocketNotifier::activated, DeckForm, [] {
        char byte;
        // Takes one byte for each signal; if more are waiting, the notifier fires again.
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        EndPlayerOnTermination();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that a signal interrupts go on where possible, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void EndPlayerOnTermination()
{
    // The silent message service goes in first, so that a question raised while the boxes end or
    // the deck closes cannot wait for an answer.
    SetMessageService(&g_terminationMessages);
    EndModalWindows();
    if (DeckForm)
        DeckForm->close();
}

void RunMessageLoop()
{
    // A quit asked for before exec has no effect in Qt, so entering the loop after an early close
    // could leave it running without end.
    if (!ApplicationClosing)
        QApplication::exec();
}
