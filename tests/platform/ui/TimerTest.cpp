/*
 * Runs TTimer on a real event loop and counts its ticks, to check that ticks do not nest and that
 * an exception from a handler does not stop the timer.
 */
#include "platform/ui/Timer.h"

#include "MessageRecorder.h"

#include <QEventLoop>
#include <QTest>

#include <gtest/gtest.h>

TEST(Timer, ATickNeverRunsInsideThePreviousOne)
{
    TTimer timer(nullptr);
    int ticks = 0, depth = 0, deepest = 0;
    timer.OnTimer = [&](QObject*) {
        ++ticks;
        // The depth goes up on entry and down on leaving, so a value above 1 would mean a tick
        // inside a tick.
        deepest = std::max(deepest, ++depth);
        if (ticks == 1)  // a handler that runs events for several intervals, like a message box
            QTest::qWait(60);
        --depth;
    };
    timer.SetInterval(10);
    QTest::qWait(150);
    timer.SetEnabled(false);
    EXPECT_EQ(deepest, 1);
    EXPECT_GT(ticks, 2);  // ticks go on after the long one
    const int stopped = ticks;
    QTest::qWait(40);
    EXPECT_EQ(ticks, stopped);
}

TEST(Timer, AnExceptionInATickIsShownAndTheTimerGoesOn)
{
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](QObject*) {
        if (++ticks == 1)
            throw std::runtime_error("tick failed");
    };
    // Announced before the timer starts, since the message comes from within the event loop.
    Messages().Expect(ApplicationTitle(), "tick failed");
    timer.SetInterval(5);
    QTest::qWait(60);
    EXPECT_GT(ticks, 1);
}
