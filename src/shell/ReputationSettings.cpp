/*
 * Keeps one process-wide copy of the rating settings behind a mutex, handing it out by value so
 * that callers never hold a reference into it.
 */
#include "shell/ReputationSettings.h"

#include <mutex>

namespace {

// Built on first use, so it is ready even for calls made during static initialisation.
std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

ReputationSettings& current() {
    static ReputationSettings s;
    return s;
}

}  // namespace

ReputationSettings GetReputationSettings() {
    std::lock_guard<std::mutex> lock(settingsMutex());
    return current();
}

void SetReputationSettings(const ReputationSettings& settings) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    current() = settings;
}
