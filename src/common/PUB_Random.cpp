/*
 * Draws random numbers from one shared, locked generator and compares floats with a tolerance. The
 * range functions take their draws from PUB_Rand, so they advance the same sequence.
 */
#include "common/PUB_Random.h"

#include <math.h>

#include <mutex>

#include "common/PUB_Time.h"

namespace {

// The constants of the drand48 family.
constexpr unsigned long long kMultiplier = 0x5DEECE66DULL;
constexpr unsigned long long kIncrement = 0xB;
constexpr unsigned long long kMask48 = (1ULL << 48) - 1;

std::mutex g_randMutex;
bool g_seeded = false;
unsigned long long g_state = 0;

// The caller must hold g_randMutex. The low 32 bits of the seed become the top of the state: seed
// 1 gives 0x1330E.
void seedLocked(long seed)
{
    g_state = ((static_cast<unsigned long long>(seed) & 0xFFFFFFFFULL) << 16) | 0x330EULL;
    g_seeded = true;
}

}  // namespace

long PUB_Rand()
{
    std::lock_guard<std::mutex> guard(g_randMutex);
    if (!g_seeded) {
        seedLocked(static_cast<long>(PUB_GetCurrentTime()));
    }
    g_state = (kMultiplier * g_state + kIncrement) & kMask48;
    // Keeps the upper 31 of the 48 bits; the low bits of such a generator repeat soonest.
    return static_cast<long>(g_state >> 17);
}

void PUB_SeedRandom(long seed)
{
    std::lock_guard<std::mutex> guard(g_randMutex);
    seedLocked(seed);
}

int PUB_GetRandWithRange(int min, int max)
{
    // Unsigned, so a wide range cannot overflow: -3 to 3 spans 7, and a draw of 12 gives offset 5,
    // hence 2.
    unsigned int span = static_cast<unsigned int>(max) - static_cast<unsigned int>(min) + 1u;
    unsigned int r = static_cast<unsigned int>(PUB_Rand());
    // A span of 0 is the whole 32-bit range: every draw already lies in it.
    unsigned int offset = span != 0 ? r % span : r;
    return static_cast<int>(static_cast<unsigned int>(min) + offset);
}

float PUB_GetRandWithRangeFloat(float min, float max)
{
    return static_cast<float>(min + static_cast<double>(PUB_Rand()) * (1.0 / 2147483648.0) * (max - min));
}

// The tolerance is absolute and does not grow with the values.
bool PUB_FloatEqual(float a, float b)
{
    float diff = a - b;
    return fabs(static_cast<double>(diff)) < 0.04;
}

bool PUB_FloatLessOrEqual(float a, float b)
{
    return PUB_FloatEqual(a, b) || a < b;
}

bool PUB_FloatGreaterOrEqual(float a, float b)
{
    return PUB_FloatEqual(a, b) || a > b;
}

double PUB_round(double x)
{
    return x > 0 ? floor(x + 0.5) : ceil(x - 0.5);
}
