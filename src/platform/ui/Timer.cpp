/*
 * Stops and restarts the Qt timer on each change of interval or enabled flag, so a change begins a
 * full new interval; an interval of zero or less keeps it stopped.
 */
#include "platform/ui/Timer.h"

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    connect(&timer_, &QTimer::timeout, this, &TTimer::Tick);
    Update();
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Update();
}

void TTimer::Update()
{
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}

void TTimer::Tick()
{
    if (ticking_ || !OnTimer)
        return;
    ticking_ = true;
    RunHandler([this] { OnTimer(this); });
    ticking_ = false;
}
