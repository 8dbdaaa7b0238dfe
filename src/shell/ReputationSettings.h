#pragma once
// Settings of the rating rules: the ad server that answers the user-area lookup and the
// periods of the rating-configuration and user-area threads. The online parameters come from
// the online-parameter server of ServiceHostSettings / NetLibSettings. The app's
// configuration and the tests replace them as a whole before the threads start.
#include <string>

struct ReputationSettings {
    // Scheme and host of the ad server; the user-area path is put after it.
    std::string adServerUrl = "https://ads.quenzil.com";
    // After a failed job, this many more tries this far apart, then the long pause.
    int retries = 100;
    unsigned int retryIntervalMs = 2000;
    // The long pause between two rounds: this many waits of this length (10 minutes).
    int pauseRounds = 10;
    unsigned int pauseRoundMs = 60000;
    // How long the rating rules wait for a user area before taking the player for a US one.
    int areaWaits = 10;
    unsigned int areaWaitMs = 1000;
};

// A copy of the settings in force (safe from any thread).
ReputationSettings GetReputationSettings();
void SetReputationSettings(const ReputationSettings& settings);
