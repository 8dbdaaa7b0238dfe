/*
 * Starts the app's shared services and offers the rest of the program one set of calls for app
 * facts, language choice, messages and the clipboard. initApp runs once per process: it starts the
 * Java side, adds the resource paths, updates the play records and reads the channel. Most other
 * functions pass straight through to the android namespace or the engine. The play count and first
 * start time live in UserDefault, so the functions reading them depend on initApp having run.
 */
#include "common/QuenzilCommon.h"

#include <cstring>

#include "common/PUB_AppInfo.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommonAndroid.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "shell/VykReputation.h"

bool g_IsGoogleApp = false;

namespace quenzil {
namespace common {
namespace {

bool s_appInited = false;

const char* const kPlayTimesKey = "user_playTimes";
const char* const kFirstPlayTimeKey = "user_firstPlayTime";
const char* const kCommentFeedbackKey = "VYK_COMMENT_FEEDBACK";
const char* const kCommentCountKey = "user_commentCount";

// The part after the last slash, or the whole path without one. The result points into path and
// lives no longer than it does.
const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

void initApp() {
    if (s_appInited) return;
    // On failure s_appInited stays false and no play is counted, so another call would try the
    // whole start again.
    if (!android::initGame()) {
        showToast(getSystemLanguage() == 1 ? "游戏初始化错误" : "Game Start Error");
        engine::Director::getInstance()->end();
        return;
    }
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath("PublicRes/");
    files->addSearchPath("PublicRes/pub/");
    files->addSearchPath(getSystemLanguage() == 1 ? "PublicRes/zh/" : "PublicRes/en/");

    auto* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kPlayTimesKey, settings->getIntegerForKey(kPlayTimesKey, 0) + 1);
    // 0 stands for not yet recorded, so later starts keep the time of the first.
    if (settings->getIntegerForKey(kFirstPlayTimeKey, 0) == 0)
        settings->setIntegerForKey(kFirstPlayTimeKey, static_cast<int>(PUB_GetCurrentTime()));
    g_IsGoogleApp = getAppChannel() == "google";
    VYK_SynReputationOnlineConfig();
    s_appInited = true;
}

int getStartGameTimes() { return engine::UserDefault::getInstance()->getIntegerForKey(kPlayTimesKey, 0); }

// True during the whole first run once initApp has counted it; before that the count is still 0
// and this is false.
bool isFirstStartGame() { return getStartGameTimes() == 1; }

int getFirstStartGameTime() { return engine::UserDefault::getInstance()->getIntegerForKey(kFirstPlayTimeKey, 0); }

std::string getAppPkgName() {
    // Starts empty, so a call that leaves it untouched yields an empty string; the other text
    // getters work the same way.
    std::string out;
    android::getAppPkgName(out);
    return out;
}

std::string getAppVersion() {
    std::string out;
    android::getAppVersion(out);
    return out;
}

std::string getAppChannel() {
    std::string out;
    android::getAppChannel(out);
    return out;
}

std::string getDevId() {
    std::string out;
    android::getDevId(out);
    return out;
}

std::string getAppVerType() {
    std::string out;
    android::getAppVerType(out);
    return out;
}

std::string getOnlineConfigParams(const char* name) {
    std::string out;
    android::getOnlineConfigParams(name, out);
    // A null name is logged as "", since passing null to %s is undefined.
    engine::log("%s=%s %s %d \n", name ? name : "", out.c_str(), baseName(__FILE__), __LINE__);
    return out;
}

int getSystemLanguage() {
    engine::Application* app = engine::Application::getInstance();
    // The value 1 selects the Chinese texts and resources throughout this code. Without an
    // application the result is 0, which selects the others.
    return app ? static_cast<int>(app->getCurrentLanguage()) : 0;
}

// Returns one of the two pointers it was given, without copying, so the text must outlive its use.
// The std::string overload returns a copy, and is the one chosen when either argument is a
// std::string.
const char* SelectLanguageBySystem(const char* zhText, const char* otherText) {
    return getSystemLanguage() == 1 ? zhText : otherText;
}

std::string SelectLanguageBySystem(const std::string& zhText, const std::string& otherText) {
    return getSystemLanguage() == 1 ? zhText : otherText;
}

std::string getWritablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

engine::Size getGameWinSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Size getScreenSize() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view the result is a default Size, so callers should be ready for that before
    // dividing by it.
    return view ? view->getFrameSize() : engine::Size();
}

void showToast(const char* text) {
    engine::log("showHint=%s", text ? text : "");
    android::showToast(text);
}

void showDialog(const char* title, const char* text) { android::showDialog(title, text); }

void showExitGame() { android::showExitGame(); }

void showComment() { android::showComment(); }

void showFeedback(int from) {
    android::showFeedback();
    // Only a call with from equal to 1 leaves the stored mark, and it does so whether or not the
    // feedback page opened.
    if (from == 1) engine::UserDefault::getInstance()->setIntegerForKey(kCommentFeedbackKey, 1);
}

int getCommentCount() { return engine::UserDefault::getInstance()->getIntegerForKey(kCommentCountKey, 0); }

void openUrl(const char* url) { android::openUrl(url); }

void gotoAppStore(const char* package, const char* /*unused*/) { android::gotoAppStore(package); }

void copyMsgToClipboard(const char* text) { android::copyMsgToClipboard(text); }

std::string getClipboardMsg() {
    std::string out;
    android::getClipboardMsg(out);
    return out;
}

void copy2SystemDCIM(const char* path) { android::copy2SystemDCIM(path); }

bool isWifiNetwork() { return pub_GetNetworkTypeStatic() == "wifi"; }

// Turns the switch round: an answer of 0 means hidden, and any other value means shown.
bool isHiddenMoreApp() { return PUB_IsShowMoreApp() == 0; }

void initSharePlatformConfig() {}

}  // namespace common
}  // namespace quenzil
