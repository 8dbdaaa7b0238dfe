#include "netlib/HostLookupSettings.h"

#include <mutex>

namespace {

std::mutex& settingsMutex()
{
    static std::mutex m;
    return m;
}

HostLookupSettings& settingsStore()
{
    static HostLookupSettings s;
    return s;
}

}  // namespace

std::vector<uint8_t> HostLookupSettings::DefaultRemapTable()
{
    // Row r maps byte b to (b * (2r + 1) + 37r + 11) mod 256: an odd factor makes every row
    // a permutation.
    std::vector<uint8_t> table(26 * 256);
    for (unsigned int r = 0; r < 26; ++r)
        for (unsigned int b = 0; b < 256; ++b)
            table[r * 256 + b] = static_cast<uint8_t>((b * (2 * r + 1) + 37 * r + 11) & 0xFF);
    return table;
}

HostLookupSettings GetHostLookupSettings()
{
    std::lock_guard<std::mutex> guard(settingsMutex());
    return settingsStore();
}

void SetHostLookupSettings(const HostLookupSettings& settings)
{
    std::lock_guard<std::mutex> guard(settingsMutex());
    settingsStore() = settings;
}
