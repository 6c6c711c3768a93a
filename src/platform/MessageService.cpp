/*
 * Routes message boxes to whichever service is set, or to standard error when there is none.
 */
#include "platform/MessageService.h"

#include <cstdio>

namespace {

// Not owned: nothing here deletes it, so it must outlive its use or be reset to null, which brings
// the fallback back.
TMessageService* g_service = nullptr;
std::string g_applicationTitle = "Quorvel Audio Player";

TMessageResult FallbackShow(const std::string& title, const std::string& text, TMessageButtons buttons)
{
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    // Nobody can be asked here, so yes/no questions are answered with yes and other button sets
    // with OK.
    return buttons == TMessageButtons::mbYesNo || buttons == TMessageButtons::mbYesNoCancel
               ? TMessageResult::mrYes
               : TMessageResult::mrOK;
}

} // namespace

void SetMessageService(TMessageService* service) { g_service = service; }

TMessageResult MessageDlg(const std::string& title, const std::string& text, TMessageKind kind,
                          TMessageButtons buttons)
{
    return g_service ? g_service->Show(title, text, kind, buttons) : FallbackShow(title, text, buttons);
}

void ShowMessage(const std::string& text) { MessageDlg(ApplicationTitle(), text); }

const std::string& ApplicationTitle() { return g_applicationTitle; }
void SetApplicationTitle(const std::string& title) { g_applicationTitle = title; }
