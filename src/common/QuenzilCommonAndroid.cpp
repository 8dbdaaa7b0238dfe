/*
 * Wraps the app's static Java methods one by one and runs a worker thread that prepares them ahead
 * of their first use. A wrapper makes its CVykJniCall call and hands the answer to logCall, so the
 * log line carries the Java method's name, which can differ from the wrapper's: getAppVersion logs
 * getVersionName. The warm-up keeps its thread handle and run flag in one function-local object,
 * whose mutex covers starting and waiting and whose destructor ends the thread at process exit.
 */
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

namespace {

struct WarmUp {
    std::mutex lock;
    long thread = 0;
    std::atomic<bool> running{false};
    // The destructor's body runs before the members are destroyed, so the worker is ended while
    // the flag it polls still exists.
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
        // Tested before each lookup, so once the flag is cleared the thread finishes at most the
        // lookup it is in.
        if (!running->load()) break;
        CVykJniHelper::prepareClass(name);
    }
    for (const JavaMethod& m : java::kAll) {
        if (!running->load()) break;
        CVykJniHelper::prepareStaticMethod(m.className, m.name, m.signature);
    }
    return nullptr;
}
}  // namespace

void startJavaWarmUp() {
    WarmUp& w = warmUp();
    std::lock_guard<std::mutex> guard(w.lock);
    // A non-zero handle means started and not yet waited for, even if the worker has already
    // finished. A failed start leaves 0, so a later call tries again.
    if (w.thread != 0) return;
    w.thread = PUB_CreateThread(warmUpClasses, &w.running, &w.running);
}

void waitJavaWarmUp() {
    WarmUp& w = warmUp();
    // Held through the join, so a start from another thread blocks until the warm-up has ended.
    // warmUpClasses must not take this lock, or the join would never return.
    std::lock_guard<std::mutex> guard(w.lock);
    if (w.thread == 0) return;
    // Not PUB_ExitThread: that clears the flag and would cut the warm-up short.
    pthread_join(static_cast<pthread_t>(w.thread), nullptr);
    // Reset after the join, because a thread may be joined only once; a second wait then returns
    // at once.
    w.thread = 0;
    w.running = false;
}

bool logCall(const char* method, bool found) {
    engine::log("jni:%s() %s", method, found ? "true" : "false");
    return found;
}

bool initGame() { return logCall("initGame", CVykJniCall::callStaticVoid(java::initGame)); }

bool getAppPkgName(std::string& out) {
    return logCall("getAppPkgName", CVykJniCall::callStaticString(out, java::getAppPkgName, nullptr));
}

bool getAppVersion(std::string& out) {
    return logCall("getVersionName", CVykJniCall::callStaticString(out, java::getVersionName, nullptr));
}

bool getAppChannel(std::string& out) {
    return logCall("getAppChannelStatic", CVykJniCall::callStaticString(out, java::getAppChannelStatic));
}

bool getDevId(std::string& out) {
    return logCall("getDeviceId",
                   CVykJniCall::callStaticString(out, java::getDeviceId, false));
}

bool getAppVerType(std::string& out) {
    return logCall("getAppVerType", CVykJniCall::callStaticString(out, java::getAppVerType));
}

bool getOnlineConfigParams(const char* name, std::string& out) {
    // Skips logCall, unlike the other wrappers, so a lookup here leaves no line from this function
    // in the log.
    return CVykJniCall::callStaticString(out, java::getOnlineConfigParams, name);
}

bool showToast(const char* text) {
    return logCall("showHintStatic",
                   CVykJniCall::callStaticVoid(java::showHintStatic, text));
}

bool showDialog(const char* title, const char* text) {
    return logCall("showDialogStatic", CVykJniCall::callStaticVoid(java::showDialogStatic, title, text));
}

bool showExitGame() {
    return logCall("showExitGameStatic", CVykJniCall::callStaticVoid(java::showExitGameStatic));
}

bool exitGameView() {
    return logCall("exitGameView", CVykJniCall::callStaticVoid(java::exitGameView));
}

bool showComment() {
    return logCall("showCommentForResult", CVykJniCall::callStaticVoid(java::showCommentForResult));
}

bool showFeedback() {
    return logCall("showFeedback", CVykJniCall::callStaticVoid(java::showFeedback));
}

bool openUrl(const char* url) {
    return logCall("gotoUrl", CVykJniCall::callStaticVoid(java::gotoUrl, nullptr, url));
}

bool gotoAppStore(const char* package) {
    return logCall("gotoAppStore",
                   CVykJniCall::callStaticVoid(java::gotoAppStore, package));
}

bool copyMsgToClipboard(const char* text) {
    return logCall("copyMsgToClipboard", CVykJniCall::callStaticVoid(java::copyMsgToClipboard, text));
}

bool getClipboardMsg(std::string& out) {
    return logCall("getClipboardMsg", CVykJniCall::callStaticString(out, java::getClipboardMsg));
}

bool copy2SystemDCIM(const char* path) {
    return logCall("copy2SystemDCIM",
                   CVykJniCall::callStaticVoid(java::copy2SystemDCIM, path));
}

}  // namespace android
}  // namespace common
}  // namespace quenzil
