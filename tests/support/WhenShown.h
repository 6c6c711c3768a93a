#pragma once
// Runs an action once a form shows, e.g. inside its modal loop.
#include "platform/ui/Forms.h"

#include <QTimer>

#include <functional>

// The timer is named "WhenShown", a child of FORM: a test may drop the actions still waiting.
inline void WhenShown(TForm* form, std::function<void()> action)
{
    auto* timer = new QTimer(form);
    timer->setObjectName("WhenShown");
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, form, [timer, form, action] {
        if (!form->Visible())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}
