#pragma once
// Settings of the online chess: the two dispatcher host names (the dispatcher's port and the
// frame scramble are the network library's settings) and the fixed password of every QQ login.
// None of them is ever logged. The app's configuration and the tests replace them as a whole.
#include <string>

struct NetFlySettings {
    // Used when the stored server choice is 1 (its default).
    std::string dispatcherHostFirst = "dispatch1.quenzil.com";
    // Used when the choice is 0, and whatever the choice in a build for region 0.
    std::string dispatcherHostSecond = "dispatch2.quenzil.com";
    std::string loginPassword = "kopramustelo";
    // The user agreement page shown from the login screen.
    std::string agreementUrl = "https://www.quenzil.com/agreement.html";
};

// A copy of the settings in force (safe from any thread).
NetFlySettings GetNetFlySettings();
void SetNetFlySettings(const NetFlySettings& settings);
