/*
 * Decides when the Java side is asked for banners, interstitials and rewarded videos, and keeps
 * one video button in step with video availability. All state is static: two hide flags gate the
 * banner and interstitial calls, a counter spaces the interstitials, and a single stored callback
 * serves both the button and direct plays. A video runs from playVideo, which stores the callback
 * and marks a video as open, to afterVideo, which hands over the result.
 */
#include "common/QuenzilAd.h"

#include "common/CVideoBtn.h"
#include "common/PUB_String.h"
#include "common/QuenzilAdAndroid.h"
#include "common/QuenzilCommon.h"
#include "engine/ActionInterval.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"

int QuenzilAd::m_bannerPos = 1;
int QuenzilAd::m_hideBanner = 0;
int QuenzilAd::m_hideIntercept = 0;
int QuenzilAd::m_InterstitialReqTimes = 0;
int QuenzilAd::m_videoStatus = 0;
int QuenzilAd::s_videoflag = 0;
QuenzilAd::VideoCallback QuenzilAd::s_videoCallback;
bool QuenzilAd::s_videoPlaying = false;
CVideoBtn* QuenzilAd::s_videoBtn = nullptr;

namespace {

// A counter run past the frequency (which the online parameter can lower) starts again here.
const int kMaxInterstitialRequests = 9999;
const int kPulseTag = 0x5644;  // the video button's pulse
const float kPulseSeconds = 0.8f;
const float kPulseScale = 1.1f;

// A whole number above 0, else 0.
int positiveParameter(const char* name) {
    int value = 0;
    if (PUB_atoi(quenzil::common::getOnlineConfigParams(name).c_str(), value) != 0) return 0;
    return value > 0 ? value : 0;
}

}  // namespace

void QuenzilAd::showBanner(int pos) {
    // Remembered even while banners are hidden.
    m_bannerPos = pos;
    if (!m_hideBanner) quenzil::common::android::showBannerStatic(pos);
}

void QuenzilAd::hideBanner() { quenzil::common::android::hideBannerStatic(); }

void QuenzilAd::setHideBanner() {
    m_hideBanner = 1;
    hideBanner();
}

void QuenzilAd::showInterstitial(int every) {
    // Read again on each request, so a changed online parameter takes effect at once.
    int frequency = positiveParameter("interadtimes");
    if (frequency == 0) frequency = every;
    if (m_InterstitialReqTimes > kMaxInterstitialRequests) m_InterstitialReqTimes = 0;
    ++m_InterstitialReqTimes;
    // With a frequency of 3, two requests only count and the third shows the ad and restarts the
    // count. A frequency of 0 never matches, because the counter is at least 1 here.
    if (m_InterstitialReqTimes == frequency) {
        showInterstitialExc();
        m_InterstitialReqTimes = 0;
    }
}

void QuenzilAd::showInterstitialExc() {
    // The hide flag is tested here and not in showInterstitial, so requests keep being counted
    // while interstitials are hidden.
    if (!m_hideIntercept) quenzil::common::android::showInterstitialStatic();
}

void QuenzilAd::closeInterstitial() { quenzil::common::android::closeInterstitialStatic(); }

void QuenzilAd::setHideIntercept() { m_hideIntercept = 1; }

// A null name reads the plain key "AdOffset". The offset may be negative, since PUB_atoi accepts a
// leading minus sign.
int QuenzilAd::getAdBannerOffset(const char* name) {
    std::string key = "AdOffset";
    if (name) key += name;
    int value = 0;
    if (PUB_atoi(quenzil::common::getOnlineConfigParams(key.c_str()).c_str(), value) != 0) return 0;
    return value;
}

bool QuenzilAd::isVideoReady() {
    // Stays false when the Java method is not found, so a missing method counts as no video.
    bool ready = false;
    quenzil::common::android::isVideoReadyStatic(ready);
    return ready;
}

void QuenzilAd::playVideo(int flag, VideoCallback callback) {
    s_videoCallback = std::move(callback);
    s_videoPlaying = true;
    quenzil::common::android::showVideoStatic(flag);
}

void QuenzilAd::afterVideo(int result) {
    // Drops reports that arrive with no video open. Results other than 1 leave it open, so each of
    // them reaches the callback until a 1 comes.
    if (!s_videoPlaying) return;
    // Only a video watched to its end (1) is spent: a result that pays nothing may still be
    // followed by the late one that pays.
    if (result == 1) s_videoPlaying = false;
    if (s_videoCallback) s_videoCallback(result);
}

CVideoBtn* QuenzilAd::createVideoPalyBtn(engine::Node* node, const std::string& picture, const engine::Vec2& position,
                                         int z, int flag, VideoCallback callback) {
    s_videoflag = flag;
    s_videoCallback = std::move(callback);
    std::string shown = picture;
    // Only the two kinds below have a picture to fall back on; any other flag keeps the name it
    // was given.
    if (!engine::FileUtils::getInstance()->isFileExist(picture)) {
        if (flag == VIDEO_FLAG_GOLD) shown = "ico_video.png";
        if (flag == VIDEO_FLAG_ALIVE) shown = "ico_video_alive.png";
    }
    CVideoBtn* button = CVideoBtn::create(shown);
    if (!button) return nullptr;
    // Must be set before the setVideoButtonStatus calls below, which act on this pointer and do
    // nothing while it is null.
    s_videoBtn = button;
    button->setPosition(position);
    button->setName("VideoBtn");
    button->setTag(1);
    button->addTouchEventListener([](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // playVideo takes the callback by value, so it receives a copy and the stored one is still
        // there for the next tap.
        if (type == engine::ui::Widget::TouchEventType::ENDED) playVideo(s_videoflag, s_videoCallback);
    });
    if (node) node->addChild(button, z);
    setVideoButtonStatus(isVideoReady() ? 2 : 1);
    bool showsVideo = false;
    // Overrides the status just set: the button is hidden unless the Java side was reached and
    // says that video is to be shown.
    if (!quenzil::common::android::isShowVideoStatic(showsVideo) || !showsVideo) setVideoButtonStatus(0);
    return button;
}

void QuenzilAd::setVideoButtonStatus(int status) {
    CVideoBtn* button = s_videoBtn;
    if (!button) return;
    // Recorded only when there is a button; without one, getVideoStatus keeps its earlier value.
    m_videoStatus = status;
    // A pulse already running would fight a new one and leave the button off its size.
    button->stopActionByTag(kPulseTag);
    button->setScale(1.0f);
    if (status == 0) {
        button->setVisible(false);
        return;
    }
    button->setVisible(true);
    if (status == 1) {
        button->setBright(false);
        button->setEnabled(false);
        button->stopAllActions();
        return;
    }
    button->setBright(true);
    button->setEnabled(true);
    // One beat takes 1.6 s: 0.8 s up to 1.1 and 0.8 s back to 1.0. The tag lets the next status
    // change stop it.
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1.0f)));
    if (!pulse) return;
    pulse->setTag(kPulseTag);
    button->runAction(pulse);
}

int QuenzilAd::getVideoStatus() { return m_videoStatus; }

bool QuenzilAd::isSupportAdsWall() { return false; }

void QuenzilAd::showAdsWall() {}
