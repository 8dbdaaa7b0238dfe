#include "common/QuenzilCommonAndroid.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "common/CVykJniCall.h"
#include "common/PUB_Thread.h"
#include "engine/Log.h"

namespace quenzil {
namespace common {
namespace android {

const char* const kUserApp = "com/quenzil/common/UserApp";
const char* const kBaseActivityHelper = "com/quenzil/common/BaseActivityHelper";
const char* const kGameActHelper = "com/quenzil/game/GameActHelper";
const char* const kMainActivity = "com/quenzil/flychess/FlyChessActivity";
const char* const kAdsConstant = "com/quenzil/ad/AdsConstant";
const char* const kAdsManager = "com/quenzil/ad/AdsManager";
const char* const kCommonUtil = "com/quenzil/common/utils/CommonUtil";

namespace {
const char* const kContextText = "(Landroid/content/Context;)Ljava/lang/String;";
const char* const kText = "()Ljava/lang/String;";

struct WarmUp {
    std::mutex lock;
    long thread = 0;
    std::atomic<bool> running{false};
    ~WarmUp() { PUB_ExitThread(&thread, &running); }
};
WarmUp& warmUp() {
    static WarmUp w;
    return w;
}

void* warmUpClasses(void* arg) {
    auto* running = static_cast<std::atomic<bool>*>(arg);
    for (const char* name : {kMainActivity, kGameActHelper, kBaseActivityHelper, kUserApp, kAdsManager,
                             kAdsConstant, kCommonUtil}) {
        if (!running->load()) break;
        CVykJniHelper::prepareClass(name);
    }
    return nullptr;
}
}  // namespace

void startJavaWarmUp() {
    WarmUp& w = warmUp();
    std::lock_guard<std::mutex> guard(w.lock);
    if (w.thread != 0) return;
    w.thread = PUB_CreateThread(warmUpClasses, &w.running, &w.running);
}

void waitJavaWarmUp() {
    WarmUp& w = warmUp();
    std::lock_guard<std::mutex> guard(w.lock);
    if (w.thread == 0) return;
    // Not PUB_ExitThread: that clears the flag and would cut the warm-up short.
    pthread_join(static_cast<pthread_t>(w.thread), nullptr);
    w.thread = 0;
    w.running = false;
}

bool logCall(const char* method, bool found) {
    engine::log("jni:%s() %s", method, found ? "true" : "false");
    return found;
}

bool initGame() { return logCall("initGame", CVykJniCall::callStaticVoid(kMainActivity, "initGame", "()V")); }

bool getAppPkgName(std::string& out) {
    return logCall("getAppPkgName", CVykJniCall::callStaticString(out, kUserApp, "getAppPkgName", kContextText, nullptr));
}

bool getAppVersion(std::string& out) {
    return logCall("getVersionName", CVykJniCall::callStaticString(out, kUserApp, "getVersionName", kContextText, nullptr));
}

bool getAppChannel(std::string& out) {
    return logCall("getAppChannelStatic", CVykJniCall::callStaticString(out, kUserApp, "getAppChannelStatic", kText));
}

bool getDevId(std::string& out) {
    return logCall("getDeviceId",
                   CVykJniCall::callStaticString(out, kUserApp, "getDeviceId", "(Z)Ljava/lang/String;", false));
}

bool getAppVerType(std::string& out) {
    return logCall("getAppVerType", CVykJniCall::callStaticString(out, kUserApp, "getAppVerType", kText));
}

bool getOnlineConfigParams(const char* name, std::string& out) {
    return CVykJniCall::callStaticString(out, kBaseActivityHelper, "getOnlineConfigParams",
                                         "(Ljava/lang/String;)Ljava/lang/String;", name);
}

bool showToast(const char* text) {
    return logCall("showHintStatic",
                   CVykJniCall::callStaticVoid(kMainActivity, "showHintStatic", "(Ljava/lang/String;)V", text));
}

bool showDialog(const char* title, const char* text) {
    return logCall("showDialogStatic", CVykJniCall::callStaticVoid(kMainActivity, "showDialogStatic",
                                                                   "(Ljava/lang/String;Ljava/lang/String;)V", title, text));
}

bool showExitGame() {
    return logCall("showExitGameStatic", CVykJniCall::callStaticVoid(kMainActivity, "showExitGameStatic", "()V"));
}

bool exitGameView() {
    return logCall("exitGameView", CVykJniCall::callStaticVoid(kMainActivity, "exitGameView", "()V"));
}

bool showComment() {
    return logCall("showCommentForResult", CVykJniCall::callStaticVoid(kMainActivity, "showCommentForResult", "()V"));
}

bool showFeedback() {
    return logCall("showFeedback", CVykJniCall::callStaticVoid(kMainActivity, "showFeedback", "()V"));
}

bool openUrl(const char* url) {
    return logCall("gotoUrl", CVykJniCall::callStaticVoid(kBaseActivityHelper, "gotoUrl",
                                                          "(Landroid/content/Context;Ljava/lang/String;)V", nullptr, url));
}

bool gotoAppStore(const char* package) {
    return logCall("gotoAppStore",
                   CVykJniCall::callStaticVoid(kGameActHelper, "gotoAppStore", "(Ljava/lang/String;)V", package));
}

bool copyMsgToClipboard(const char* text) {
    return logCall("copyMsgToClipboard", CVykJniCall::callStaticVoid(kBaseActivityHelper, "copyMsgToClipboard",
                                                                     "(Ljava/lang/String;)V", text));
}

bool getClipboardMsg(std::string& out) {
    return logCall("getClipboardMsg", CVykJniCall::callStaticString(out, kGameActHelper, "getClipboardMsg", kText));
}

bool copy2SystemDCIM(const char* path) {
    return logCall("copy2SystemDCIM",
                   CVykJniCall::callStaticVoid(kGameActHelper, "copy2SystemDCIM", "(Ljava/lang/String;)V", path));
}

}  // namespace android
}  // namespace common
}  // namespace quenzil
