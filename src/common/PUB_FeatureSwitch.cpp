/*
 * Decides which features the app shows. The answers come from static Java methods, from flags
 * searched for in the version-type string, or from constants. Nothing is cached here, so each call
 * asks its source again. One store channel takes its answer for the hidden games from a stored
 * setting instead.
 */
#include "common/PUB_FeatureSwitch.h"

#include <string>

#include "common/CVykJniCall.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilCommonAndroid.h"
#include "engine/UserDefault.h"

namespace java = quenzil::common::android::java;
using quenzil::common::android::logCall;

namespace {

bool javaSwitch(const quenzil::common::android::JavaMethod& method) {
    bool on = true;
    logCall(method.name, CVykJniCall::callStaticBool(on, method));
    return on;
}

// A plain substring test, so "HIDDEN_ADS_BTN" is also found inside "HIDDEN_ADS_BTN0".
bool contains(const std::string& text, const char* flag) { return text.find(flag) != std::string::npos; }

// A flag that hides a feature for good (`neverFlag`) or only on the day of the first start.
bool shownByVersionType(const char* neverFlag, const char* firstDayFlag) {
    const std::string type = quenzil::common::getAppVerType();
    if (type.empty()) return true;
    // Must come before the first-day test: the callers' permanent flags are the first-day flags
    // with a 0 added, so they match both, and the other order would show the feature after a day.
    if (contains(type, neverFlag)) return false;
    if (contains(type, firstDayFlag)) {
        const time_t first = quenzil::common::getFirstStartGameTime();
        // An interval of 0 days keeps the feature hidden; 1 or more shows it.
        return PUB_TimeIntervalDay(first, PUB_GetCurrentTime()) >= 1;
    }
    return true;
}

}  // namespace

bool PUB_IsShowShare() { return javaSwitch(java::isShowShare); }

bool PUB_IsShowFeedBack() { return javaSwitch(java::isShowFeedback); }

bool PUB_IsShowRealNameRegistration() { return javaSwitch(java::isShowRealNameRegistration); }

bool PUB_IsShowContactInformation() { return javaSwitch(java::isShowContactInformation); }

int PUB_UseShareMode() {
    int mode = 0;
    logCall("getShareMode", CVykJniCall::callStaticInt(mode, java::getShareMode));
    return mode;
}

bool PUB_ShowLoginBtn() { return !contains(quenzil::common::getAppVerType(), "HIDDEN_LOGIN_BTN"); }

bool PUB_ShowMoreHiddenGame() {
    if (quenzil::common::getAppChannel() == "360") {
        // On that store the hidden games follow the rating mode set online for this version.
        const std::string key = "VYK_Reputation_" + quenzil::common::getAppVersion();
        // Only 2 shows the games; a missing setting reads as 0 and hides them. The key contains
        // the version, so a new version does not inherit the old setting.
        return engine::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0) == 2;
    }
    return shownByVersionType("HIDDEN_MORE_GAME0", "HIDDEN_MORE_GAME");
}

bool PUB_ShowAdsBtn() { return shownByVersionType("HIDDEN_ADS_BTN0", "HIDDEN_ADS_BTN"); }

int PUB_getAppLocal() { return 1; }

int PUB_isShowUserProtocol() { return 1; }

int PUB_VykCheckNetRight() { return 1; }

int PUB_isInitJfSDK() { return 1; }

int PUB_isShowFriendSystem() { return 0; }

int PUB_IsShowMoreApp() { return 0; }

int PUB_VykGetJfConfig() { return 0; }

int PUB_IsShowAds(int flag) { return flag; }
