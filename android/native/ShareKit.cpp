/*
 * Serves the sharing calls from answers set beforehand and keeps a list of the calls made. A call
 * first goes into the list through keep; a share or user info request then reads the set answer,
 * and answerLater gives it a request number and queues the handler for the main thread.
 * Authorization queries return at once from maps by platform. All of this state lives in one
 * KitState under one mutex, which is not held while a handler runs.
 */
#include "android/native/ShareKit.h"

#include <map>
#include <mutex>

#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace {

struct KitState {
    std::mutex mutex;
    std::vector<ShareKit::Call> calls;
    ShareKit::Answer shareAnswer;
    // User info requests fail until setUserInfoAnswer says otherwise.
    ShareKit::Answer userInfoAnswer = failure();
    std::map<int, bool> authorized;
    std::map<int, ShareKitDictionary> authInfo;
    int nextRequest = 1;

    static ShareKit::Answer failure() {
        ShareKit::Answer a;
        a.state = ShareKit::STATE_FAIL;
        return a;
    }
};

KitState& state() {
    static KitState s;
    return s;
}

// Takes the lock by itself, so a method must call keep before it locks the same non-recursive
// mutex.
void keep(ShareKit::Call call) {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back(std::move(call));
}

}  // namespace

int ShareKit::answerLater(const ResultHandler& handler, const Answer& answer, int platformAsked) {
    int request;
    {
        KitState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        request = s.nextRequest++;
    }
    // Without a handler nothing is queued, but the number has still been used up.
    if (!handler) return request;
    // A platform of 0 or more in the answer wins over the one asked for: an answer with 5 reports
    // 5, one with -1 reports platformAsked.
    const int platform = answer.platform >= 0 ? answer.platform : platformAsked;
    // As on the device, the answer comes after the call has returned, on the main thread.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [handler, answer, platform, request] {
            // The handler gets a pointer to this copy, which ends with the call, so it must copy
            // what it wants to keep.
            ShareKitDictionary result = answer.result;
            handler(request, answer.state, platform, answer.withResult ? &result : nullptr);
        });
    return request;
}

namespace {
ShareKit::Answer currentShareAnswer() {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Returned as a copy: changing the answer later does not affect requests already queued.
    return s.shareAnswer;
}
}  // namespace

int ShareKit::showShareMenu(const std::vector<int>& platforms, const ShareKitDictionary& content,
                            const engine::Vec2& position, ResultHandler handler) {
    Call call;
    call.method = "showShareMenu";
    call.platforms = platforms;
    call.position = position;
    call.content = content;
    keep(std::move(call));
    return answerLater(handler, currentShareAnswer(), 0);
}

int ShareKit::showShareView(int platform, const ShareKitDictionary& content, ResultHandler handler) {
    Call call;
    call.method = "showShareView";
    call.platform = platform;
    call.content = content;
    keep(std::move(call));
    return answerLater(handler, currentShareAnswer(), platform);
}

bool ShareKit::hasAuthorized(int platform) {
    Call call;
    call.method = "hasAuthorized";
    call.platform = platform;
    keep(std::move(call));
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.authorized.find(platform);
    // A platform that was never set counts as not authorized.
    return it != s.authorized.end() && it->second;
}

void ShareKit::cancelAuthorize(int platform) {
    Call call;
    call.method = "cancelAuthorize";
    call.platform = platform;
    keep(std::move(call));
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.authorized[platform] = false;
}

int ShareKit::getUserInfo(int platform, ResultHandler handler) {
    Call call;
    call.method = "getUserInfo";
    call.platform = platform;
    keep(std::move(call));
    Answer answer;
    {
        KitState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        answer = s.userInfoAnswer;
        // Takes effect at the call, before the handler has run, so hasAuthorized can already
        // answer true.
        if (answer.state == STATE_SUCCESS) s.authorized[platform] = true;
    }
    return answerLater(handler, answer, platform);
}

ShareKitDictionary ShareKit::getAuthInfo(int platform) {
    Call call;
    call.method = "getAuthInfo";
    call.platform = platform;
    keep(std::move(call));
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.authInfo.find(platform);
    return it != s.authInfo.end() ? it->second : ShareKitDictionary();
}

void ShareKit::setShareAnswer(const Answer& answer) {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.shareAnswer = answer;
}

void ShareKit::setUserInfoAnswer(const Answer& answer) {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.userInfoAnswer = answer;
}

void ShareKit::setAuthorized(int platform, bool authorized) {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.authorized[platform] = authorized;
}

void ShareKit::setAuthInfo(int platform, const ShareKitDictionary& info) {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.authInfo[platform] = info;
}

std::vector<ShareKit::Call> ShareKit::calls() {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

void ShareKit::clearCalls() {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
}

void ShareKit::reset() {
    KitState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // nextRequest is left counting, so an answer still queued from before the reset does not share
    // its number with a new request.
    s.calls.clear();
    s.shareAnswer = Answer();
    s.userInfoAnswer = KitState::failure();
    s.authorized.clear();
    s.authInfo.clear();
}
