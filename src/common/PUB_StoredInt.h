#pragma once
// A stored progress value read within the range the screens can show: a value outside it (a
// damaged store, or a count a download set too high) is taken as the nearest bound, stored back
// so that it is mended once, and logged in one line.

int PUB_GetStoredIntInRange(const char* key, int defaultValue, int lo, int hi);
