/*
 * Holds one settings object for the process behind a mutex; both calls copy it whole, so a reader
 * gets one complete set and no mixture of two.
 */
#include "services/RemoteConfigSettings.h"

#include <mutex>

namespace {

std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

RemoteConfigSettings& settingsStore() {
    static RemoteConfigSettings s;
    return s;
}

}  // namespace

RemoteConfigSettings GetRemoteConfigSettings() {
    std::lock_guard<std::mutex> guard(settingsMutex());
    return settingsStore();
}

void SetRemoteConfigSettings(const RemoteConfigSettings& settings) {
    std::lock_guard<std::mutex> guard(settingsMutex());
    settingsStore() = settings;
}
