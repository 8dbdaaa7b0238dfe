/*
 * Keeps one process-wide settings object behind a mutex and passes it in and out as whole copies,
 * so a reader can't see a half-written update.
 */
#include "netlib/NetLibSettings.h"

#include <mutex>

namespace {

std::mutex& settingsMutex()
{
    static std::mutex m;
    return m;
}

NetLibSettings& settingsStore()
{
    static NetLibSettings s;
    return s;
}

}  // namespace

NetLibSettings GetNetLibSettings()
{
    std::lock_guard<std::mutex> guard(settingsMutex());
    return settingsStore();
}

void SetNetLibSettings(const NetLibSettings& settings)
{
    std::lock_guard<std::mutex> guard(settingsMutex());
    settingsStore() = settings;
}
