#pragma once
// Settings of sharing: how long the delayed share rewards wait (while the player is away in the
// Java part's or the system's share) and the maker's social-media page behind the like button.
// The app's configuration and the tests replace them as a whole.
#include <string>

struct ShareSettings {
    // The general share check's wait in share modes 1 and 2.
    unsigned int shareRewardDelayMs = 20000;
    // The per-platform share check's wait in share mode 1.
    unsigned int platformShareRewardDelayMs = 30000;
    // The like button opens this page in the social-media app of this package, else in the browser.
    std::string likeAppPackage = "com.facebook.katana";
    std::string likePageUrl = "https://www.facebook.com/quenzilgames";
};

// A copy of the settings in force (safe from any thread).
ShareSettings GetShareSettings();
void SetShareSettings(const ShareSettings& settings);
