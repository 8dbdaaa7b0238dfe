/*
 * Forwards each advertising request to a static Java method through CVykJniCall, using the method
 * descriptions in java::. The outcome of the call goes through logCall together with the
 * function's name and becomes the return value.
 */
#include "common/QuenzilAdAndroid.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommonAndroid.h"

namespace quenzil {
namespace common {
namespace android {

bool showBannerStatic(int position) {
    return logCall("showBannerStatic", CVykJniCall::callStaticVoid(java::showBannerStatic, position));
}

bool hideBannerStatic() {
    return logCall("hideBannerStatic", CVykJniCall::callStaticVoid(java::hideBannerStatic));
}

bool showInterstitialStatic() {
    return logCall("showInterstitialStatic", CVykJniCall::callStaticVoid(java::showInterstitialStatic));
}

bool closeInterstitialStatic() {
    return logCall("closeInterstitialStatic",
                   CVykJniCall::callStaticVoid(java::closeInterstitialStatic));
}

// The Java answer arrives in out, while the return value tells about the call itself, so callers
// must give out a starting value and not mistake one for the other.
bool isVideoReadyStatic(bool& out) {
    return logCall("isVideoReadyStatic", CVykJniCall::callStaticBool(out, java::isVideoReadyStatic));
}

bool isShowVideoStatic(bool& out) {
    return logCall("isShowVideoStatic", CVykJniCall::callStaticBool(out, java::isShowVideoStatic));
}

bool showVideoStatic(int flag) {
    return logCall("showVideoStatic", CVykJniCall::callStaticVoid(java::showVideoStatic, flag));
}

}  // namespace android
}  // namespace common
}  // namespace quenzil
