#pragma once
// The Java calls of advertising (class com/quenzil/ad/AdsManager). Each answers whether the
// method was found and leaves `out` as it was when it was not.
namespace quenzil {
namespace common {
namespace android {

bool showBannerStatic(int position);
bool hideBannerStatic();
bool showInterstitialStatic();
bool closeInterstitialStatic();
bool isVideoReadyStatic(bool& out);
bool isShowVideoStatic(bool& out);
bool showVideoStatic(int flag);

}  // namespace android
}  // namespace common
}  // namespace quenzil
