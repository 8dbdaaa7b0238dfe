/*
 * Keeps one process-wide NetFlySettings behind a mutex; reads return a copy and writes replace the
 * whole object, so no caller sees a half-changed set.
 */
#include "netfly/NetFlySettings.h"

#include <mutex>

namespace {

std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

NetFlySettings& settingsStore() {
    static NetFlySettings s;
    return s;
}

}  // namespace

NetFlySettings GetNetFlySettings() {
    std::lock_guard<std::mutex> guard(settingsMutex());
    return settingsStore();
}

void SetNetFlySettings(const NetFlySettings& settings) {
    std::lock_guard<std::mutex> guard(settingsMutex());
    settingsStore() = settings;
}
