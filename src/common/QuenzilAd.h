#pragma once
// The library's side of the app's advertising: the banner, interstitials on every n-th request
// and rewarded videos, from the video button or directly, with a result callback. The ads are
// the Java part's; this decides when to ask for them and keeps the video button's look in step
// with the Java side's video availability. Main thread only (it touches nodes): the Java side's
// natives hand their calls over to it.
#include <functional>
#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
}
class CVideoBtn;

// Video kinds handed to the Java part (it knows further ones).
enum VIDEO_FLAG {
    VIDEO_FLAG_GOLD = 0,   // a reward of gold
    VIDEO_FLAG_ALIVE = 1,  // a revive
};

class QuenzilAd {
public:
    using VideoCallback = std::function<void(int result)>;

    static void showBanner(int pos);
    static void hideBanner();
    // Banners are no longer asked for (and the one on show goes).
    static void setHideBanner();

    // Counts the request and shows an interstitial on every n-th: n is the online parameter
    // "interadtimes" when it is a whole number above 0, else `every`.
    static void showInterstitial(int every);
    static void showInterstitialExc();
    static void closeInterstitial();
    static void setHideIntercept();

    // The online parameter "AdOffset" + name as a whole number; 0 when missing or not a number.
    static int getAdBannerOffset(const char* name);

    static bool isVideoReady();
    static void playVideo(int flag, VideoCallback callback);
    // The video ended (the Java side's native): the stored callback gets the result, once per
    // video played; a second report of the same video is ignored.
    static void afterVideo(int result);
    // The video button "VideoBtn" (tag 1) at the position on the node; the picture falls back to
    // the kind's own when its file is missing. Tapping it plays a video of the kind.
    static CVideoBtn* createVideoPalyBtn(engine::Node* node, const std::string& picture, const engine::Vec2& position,
                                         int z, int flag, VideoCallback callback);
    // 0 hidden, 1 shown dimmed and disabled, 2 or more shown, enabled and pulsing.
    static void setVideoButtonStatus(int status);
    static int getVideoStatus();

    static bool isSupportAdsWall();
    static void showAdsWall();

    static int m_bannerPos;
    static int m_hideBanner;
    static int m_hideIntercept;
    static int m_InterstitialReqTimes;
    static int m_videoStatus;
    static int s_videoflag;
    static VideoCallback s_videoCallback;
    static bool s_videoPlaying;
    static CVideoBtn* s_videoBtn;  // not owned; cleared when the button goes
};
