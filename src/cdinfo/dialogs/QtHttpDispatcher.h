#pragma once
// The HTTP client's dispatcher on Qt's event loop: a request's end is queued to the GUI thread,
// and the wait for it keeps every window running.
#include "platform/http/HttpDispatcher.h"

#include <QObject>

class TQtHttpDispatcher : public QObject, public THttpDispatcher {
public:
    void Post(std::function<void()> work) override;
    void RunUntil(const std::function<bool()>& done) override;
};
