#include "common/QuenzilAdAndroid.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommonAndroid.h"

namespace quenzil {
namespace common {
namespace android {

bool showBannerStatic(int position) {
    return logCall("showBannerStatic", CVykJniCall::callStaticVoid(kAdsManager, "showBannerStatic", "(I)V", position));
}

bool hideBannerStatic() {
    return logCall("hideBannerStatic", CVykJniCall::callStaticVoid(kAdsManager, "hideBannerStatic", "()V"));
}

bool showInterstitialStatic() {
    return logCall("showInterstitialStatic", CVykJniCall::callStaticVoid(kAdsManager, "showInterstitialStatic", "()V"));
}

bool closeInterstitialStatic() {
    return logCall("closeInterstitialStatic",
                   CVykJniCall::callStaticVoid(kAdsManager, "closeInterstitialStatic", "()V"));
}

bool isVideoReadyStatic(bool& out) {
    return logCall("isVideoReadyStatic", CVykJniCall::callStaticBool(out, kAdsManager, "isVideoReadyStatic", "()Z"));
}

bool isShowVideoStatic(bool& out) {
    return logCall("isShowVideoStatic", CVykJniCall::callStaticBool(out, kAdsManager, "isShowVideoStatic", "()Z"));
}

bool showVideoStatic(int flag) {
    return logCall("showVideoStatic", CVykJniCall::callStaticVoid(kAdsManager, "showVideoStatic", "(I)V", flag));
}

}  // namespace android
}  // namespace common
}  // namespace quenzil
