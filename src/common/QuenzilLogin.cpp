/*
 * Fetches a player's profile from the sharing kit and passes it to one stored callback. The button
 * action stores the callback and sends the request; the kit answers in getUserResultHandler, which
 * lets only a success with a dictionary through to takeProfile. That adds the authorisation data,
 * lifts nested entries to the top level and calls PUB_LoginCallback if openid and nickname are
 * there. There is a single callback slot, so a second login request replaces the callback of the
 * first.
 */
#include "common/QuenzilLogin.h"

#include <string>
#include <vector>

#include "android/native/ShareKit.h"
#include "engine/Log.h"

namespace {

PUB_LoginProfileCallback& profileCallback() {
    static PUB_LoginProfileCallback callback;
    return callback;
}

// The values are the player's tokens and ids: only the keys go to the log.
void logEntryKey(const ShareKitDictionary::Entry& e, const char* prefix) {
    switch (e.kind) {
        case ShareKitDictionary::Kind::TEXT: engine::log("%sstring=%s\n", prefix, e.key.c_str()); break;
        case ShareKitDictionary::Kind::INTEGER: engine::log("%sint=%s\n", prefix, e.key.c_str()); break;
        case ShareKitDictionary::Kind::DOUBLE:
            engine::log("%s%s=%s\n", prefix, *prefix ? "object" : "doble", e.key.c_str());
            break;
        case ShareKitDictionary::Kind::DICTIONARY: engine::log("%sdictionary=%s\n", prefix, e.key.c_str()); break;
    }
}

void takeProfile(int platform, ShareKitDictionary& result) {
    // Added before the loop, so the authorisation's own entries are lifted to the top level as
    // well.
    result.setDictionary("authoInfo", ShareKit::getAuthInfo(platform));
    result.setText("ret", "0");
    engine::log("QQ登入开始\n{\n");
    // Nested entries come up to the top, where the caller reads them.
    std::vector<ShareKitDictionary::Entry> lifted;
    for (const ShareKitDictionary::Entry& e : result.entries()) {
        if (e.kind != ShareKitDictionary::Kind::DICTIONARY) {
            logEntryKey(e, "");
            continue;
        }
        engine::log("{%s\n", e.key.c_str());
        if (e.dictionary) {
            for (const ShareKitDictionary::Entry& inner : e.dictionary->entries()) {
                logEntryKey(inner, "--");
                // The nested ret and msg stay where they are, so the "0" set above is not
                // overwritten. Only one level is opened: a dictionary inside a nested one is
                // lifted whole.
                if (inner.key != "ret" && inner.key != "msg") lifted.push_back(inner);
            }
        }
        engine::log("\n}");
    }
    // Applied after the loop, since adding entries to result while walking result.entries() could
    // invalidate the iteration.
    for (const ShareKitDictionary::Entry& e : lifted) result.setEntry(e);

    // Tested after the lifting, because openid may arrive only inside a nested dictionary.
    if (!result.text("openid")) {
        engine::log("Fail openid is null");
        return;
    }
    if (!result.text("nickname")) {
        engine::log("Fail nickname is null");
        return;
    }
    PUB_LoginCallback(result);
    engine::log("\n}\nQQ登入结束");
}

}  // namespace

void PUB_LoginBtnClickActionNoCreateBtn(int platform, PUB_LoginProfileCallback callback) {
    // Stored before the request goes out, so the answer finds it however soon it comes.
    profileCallback() = std::move(callback);
    if (ShareKit::hasAuthorized(platform)) ShareKit::cancelAuthorize(platform);
    ShareKit::getUserInfo(platform, getUserResultHandler);
}

void getUserResultHandler(int /*request*/, int state, int platform, ShareKitDictionary* result) {
    // Also covers the player's callback, which runs inside takeProfile; an exception from it ends
    // here and does not reach the kit.
    try {
        if (state == ShareKit::STATE_FAIL) {
            engine::log("Fail");
            return;
        }
        if (state == ShareKit::STATE_CANCEL) {
            engine::log("Cancel");
            return;
        }
        if (state != ShareKit::STATE_SUCCESS) return;
        engine::log("Success");
        if (result) takeProfile(platform, *result);
    } catch (...) {
        engine::log("==============error");
    }
}

void PUB_LoginCallback(const ShareKitDictionary& result) {
    if (profileCallback()) profileCallback()(result);
}
