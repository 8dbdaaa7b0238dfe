/*
 * Reads one stored integer, forces it between two bounds and writes to the store only when the
 * value had to change.
 */
#include "common/PUB_StoredInt.h"

#include "engine/Log.h"
#include "engine/UserDefault.h"

int PUB_GetStoredIntInRange(const char* key, int defaultValue, int lo, int hi) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int stored = store->getIntegerForKey(key, defaultValue);
    // Reversed bounds shrink to lo: 5 to 3 becomes 5 to 5.
    if (hi < lo) hi = lo;
    if (stored >= lo && stored <= hi) return stored;
    const int clamped = stored < lo ? lo : hi;
    engine::log("stored %s = %d is out of range %d to %d; %d taken", key, stored, lo, hi, clamped);
    store->setIntegerForKey(key, clamped);
    return clamped;
}
