/*
 * Keeps one process-wide ShareSettings behind a mutex; readers get a copy and writers replace the
 * whole, so no reader sees half a change.
 */
#include "common/ShareSettings.h"

#include <mutex>

namespace {

std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

ShareSettings& current() {
    static ShareSettings s;
    return s;
}

}  // namespace

ShareSettings GetShareSettings() {
    std::lock_guard<std::mutex> lock(settingsMutex());
    return current();
}

void SetShareSettings(const ShareSettings& settings) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    current() = settings;
}
