#pragma once
// Random numbers and float comparisons. Every random draw of the app goes through PUB_Rand,
// so seeding it replays the same games.

// The 48-bit linear congruential generator of srand48/lrand48: 0 to 2^31 - 1. Seeded once with
// the current time on first use unless PUB_SeedRandom came first.
long PUB_Rand();
// Restarts the generator as srand48(seed) would; the same seed gives the same sequence.
void PUB_SeedRandom(long seed);
// min to max, both inclusive.
int PUB_GetRandWithRange(int min, int max);
// In [min, max).
float PUB_GetRandWithRangeFloat(float min, float max);

// |a - b| < 0.04.
bool PUB_FloatEqual(float a, float b);
bool PUB_FloatLessOrEqual(float a, float b);
bool PUB_FloatGreaterOrEqual(float a, float b);
// Halves round away from zero.
double PUB_round(double x);
