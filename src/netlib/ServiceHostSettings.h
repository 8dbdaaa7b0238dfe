#pragma once
// Host names of the online-parameter, app-list and score servers (their ports are in
// NetLibSettings). The app's configuration and the tests replace them as a whole.
#include <string>

struct ServiceHostSettings {
    std::string onlineParamHost = "param.quenzil.com";
    std::string appListHost = "applist.quenzil.com";
    std::string scoreHost = "score.quenzil.com";
};

ServiceHostSettings GetServiceHostSettings();
void SetServiceHostSettings(const ServiceHostSettings& settings);
