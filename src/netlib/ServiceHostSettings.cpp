/*
 * One lock guards the single process-wide record, built on first use; reads and writes copy it
 * whole, so callers hold no reference into it.
 */
#include "netlib/ServiceHostSettings.h"

#include <mutex>

namespace {

std::mutex& settingsMutex()
{
    static std::mutex m;
    return m;
}

ServiceHostSettings& settingsStore()
{
    static ServiceHostSettings s;
    return s;
}

}  // namespace

ServiceHostSettings GetServiceHostSettings()
{
    std::lock_guard<std::mutex> guard(settingsMutex());
    return settingsStore();
}

void SetServiceHostSettings(const ServiceHostSettings& settings)
{
    std::lock_guard<std::mutex> guard(settingsMutex());
    settingsStore() = settings;
}
