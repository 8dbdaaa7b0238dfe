/*
 * Reads the chosen level and pass from the settings store, held within range.
 */
#include "hexcover/QorvexProgress.h"

#include <algorithm>

#include "common/PUB_StoredInt.h"
#include "common/PUB_String.h"
#include "engine/UserDefault.h"
#include "hexcover/QorvexKeys.h"

int QorvexProgress::chosenLevel() { return PUB_GetStoredIntInRange(qorvex::kChooseLevel, 0, 0, qorvex::kLevels - 1); }

int QorvexProgress::passCount(int level) {
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey(
        PUB_strformat(qorvex::kPassNumFormat, level + 1).c_str(), qorvex::kPackagedPasses);
    return std::min(stored, kMaxPasses);
}

int QorvexProgress::chosenPass() {
    // The limit depends on the chosen level; max keeps it at 0 or above when the stored count is
    // 0.
    return PUB_GetStoredIntInRange(qorvex::kChoosePass, 0, 0, std::max(1, passCount(chosenLevel())) - 1);
}
