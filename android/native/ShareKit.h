#pragma once
// The social-sharing kit, as far as the library uses it: the share menu, a share to one
// platform, the authorisation test and cancel, the user's profile and the authorisation data.
// The kit answers a request later, on the engine's main thread, through the result handler:
// the request number, a state (1 success, 2 failure, 3 cancel), the platform and a result
// dictionary (may be null).
//
// Here the kit is our own stand-in: nothing leaves the machine. What it answers is chosen by the
// tests and the desktop host (the stand-in controls below); what it was asked is kept for them.
// Without a choice a share succeeds with an empty result and a profile request fails.
#include <functional>
#include <string>
#include <vector>

#include "android/native/ShareKitDictionary.h"
#include "engine/Types.h"

class ShareKit {
public:
    enum State { STATE_BEGIN = 0, STATE_SUCCESS = 1, STATE_FAIL = 2, STATE_CANCEL = 3 };

    using ResultHandler = std::function<void(int request, int state, int platform, ShareKitDictionary* result)>;

    // ---- the kit's calls (main thread); the share and profile calls answer the request number ----
    // The share menu of the platforms listed (empty: every platform) at a point of the screen; the
    // answer names the platform the player picked.
    static int showShareMenu(const std::vector<int>& platforms, const ShareKitDictionary& content,
                             const engine::Vec2& position, ResultHandler handler);
    // A share straight to one platform.
    static int showShareView(int platform, const ShareKitDictionary& content, ResultHandler handler);
    // Whether the player's authorisation for the platform is still valid.
    static bool hasAuthorized(int platform);
    static void cancelAuthorize(int platform);
    // The player's profile; a success authorises the platform.
    static int getUserInfo(int platform, ResultHandler handler);
    // The authorisation data of the platform (token, openid, expiry, ...); empty when none.
    static ShareKitDictionary getAuthInfo(int platform);

    // ---- the stand-in's controls (tests and the host) ----
    struct Answer {
        int state = STATE_SUCCESS;
        // The platform reported; below 0: the one asked for (a menu's answer then says 0).
        int platform = -1;
        bool withResult = true;  // false: the handler gets no dictionary
        ShareKitDictionary result;
    };
    static void setShareAnswer(const Answer& answer);
    static void setUserInfoAnswer(const Answer& answer);
    static void setAuthorized(int platform, bool authorized);
    static void setAuthInfo(int platform, const ShareKitDictionary& info);

    // One call of the kit, as asked.
    struct Call {
        std::string method;  // "showShareMenu", "showShareView", "hasAuthorized", "cancelAuthorize", ...
        int platform = 0;    // 0 for the share menu
        std::vector<int> platforms;
        engine::Vec2 position;
        ShareKitDictionary content;
    };
    static std::vector<Call> calls();
    static void clearCalls();
    // Back to the first state: no calls, default answers, nothing authorised.
    static void reset();

private:
    static int answerLater(const ResultHandler& handler, const Answer& answer, int platformAsked);
};
