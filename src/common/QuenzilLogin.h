#pragma once
// The QQ login through the social-sharing kit: a fresh authorisation, then the player's profile.
// The profile callback receives the result dictionary with "ret" "0", the profile's texts
// ("openid", "nickname", "figureurl_qq_1", "province", "city", "gender", ...) and the
// authorisation data under "authoInfo"; it is called only for a profile with an openid and a
// nickname. Main thread.
#include <functional>

#include "android/native/ShareKitDictionary.h"

using PUB_LoginProfileCallback = std::function<void(const ShareKitDictionary& result)>;

// Stores the callback, cancels a still valid authorisation of the platform (the player logs in
// afresh) and asks the kit for the profile.
void PUB_LoginBtnClickActionNoCreateBtn(int platform, PUB_LoginProfileCallback callback);
// The kit's answer to the profile request.
void getUserResultHandler(int request, int state, int platform, ShareKitDictionary* result);
// Hands the dictionary to the stored callback, when there is one.
void PUB_LoginCallback(const ShareKitDictionary& result);
