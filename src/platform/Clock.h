#pragma once
#include <cstdint>

// Milliseconds of a steady clock; stands where the original read the system's millisecond tick.
std::int64_t timeGetTime();
