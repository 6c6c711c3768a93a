#pragma once
// The process-wide random generator, seeded once at start-up.

// Seeds the generator from the clock.
void Randomize();
// A uniformly random integer from 0 to n - 1 (0 when n < 1).
int Random(int n);
