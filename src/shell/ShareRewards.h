#pragma once
// Sharing the app and the three gold rewards: the daily share reward (20 gold), the one-time
// rating reward (500 gold) and the rewarded-video reward (100 gold). The platform layer decides
// whether a share or a rating earns its reward; these supply the texts and pay.
#include <string>

class ShareKitDictionary;

// Names of the online parameters that carry the plain and the score share text, and the
// built-in share texts (both the same) that stand in when a parameter is missing. Set by
// initShareContent by the system language.
extern std::string Ln_Online_Share_Content;
extern std::string Ln_Online_Share_Content_2;
extern std::string Ln_Share_Content;
extern std::string Ln_Share_Content_2;

// The app's store address, appended to the built-in share texts (a setting; set it before
// initShareContent).
void setShareStoreUrl(const std::string& url);
const std::string& getShareStoreUrl();

// Fills the texts above; once at start-up.
void initShareContent();

// The text that shareApp(n) shares: for n < 0 the plain share text, otherwise the score share
// text with its first "{0}" replaced by n. Each is the online parameter when set, else the
// built-in text.
std::string getShareAppText(int n);
// Shares the app's text (as title and content) through the platform share; a successful share
// earns the daily share reward, at most once in 86400 s.
void shareApp(int n);
// The share result: state 1 success (the platform's share check may pay the reward), 2 failure,
// 3 cancel.
void shareResultHandler(int request, int state, int platform, ShareKitDictionary* result);

// The daily share reward: 20 gold and a toast.
void shareReward();
// The rating reward: marks "deal_reputation_result", 500 gold and a toast.
void commentReward();
// The rewarded-video reward: 100 gold, a toast and an analytics event; result is not looked at.
void coinVideoCallback(int result);
