#pragma once
// Settings of the remote configuration: where the time service, the share server and the ad-list
// server are, the official account the app carries, and how long the parameter thread waits. The
// online-parameter host and the ports are in ServiceHostSettings / NetLibSettings. The app's
// configuration and the tests replace them as a whole before the parameter thread starts.
#include <string>

struct RemoteConfigSettings {
    // The time service: this IPv4 address first (none while empty), then this host name through
    // the host lookup.
    std::string timeServerIp;
    std::string timeServerHost = "time.quenzil.com";
    // Scheme and host of the share server; the share texts and links come from here, so https.
    std::string shareServerUrl = "https://share.quenzil.com";
    // Scheme and host of the ad-list server (lists, pictures, official account, more games).
    std::string adListServerUrl = "https://ads.quenzil.com";
    // Port of the online-parameter service that answers the more-ads switch.
    unsigned short moreAdsOpenPort = 6506;
    // The official account the app carries, with its packaged picture.
    std::string builtInWeixinName = "quenzilgames";
    // The thread's period, and the wait between two tries of the time service.
    unsigned int periodMs = 5000;
    unsigned int timeRetryMs = 3000;
};

// A copy of the settings in force (safe from any thread).
RemoteConfigSettings GetRemoteConfigSettings();
void SetRemoteConfigSettings(const RemoteConfigSettings& settings);
