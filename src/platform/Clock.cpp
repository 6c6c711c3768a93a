/*
 * Gives a millisecond count whose starting point is arbitrary, so only differences between
 * readings mean anything.
 */
#include "platform/Clock.h"

#include <chrono>

std::int64_t timeGetTime()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
