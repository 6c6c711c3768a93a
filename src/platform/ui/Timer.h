#pragma once
// A repeating timer. A tick never runs inside the previous one: while a handler runs (a
// message box or a dialog inside it runs events), the ticks that fall due are skipped.
#include "platform/ui/Controls.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner);

    std::string Name() const { return objectName().toStdString(); }
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    void Update();
    void Tick();

    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = true;
    bool ticking_ = false;
};
