/*
 * Turns a rewarded-video callback into a pop-up that gives one hint, by way of a global flag: the
 * callback raises it, and a scene's update shows the offer and lowers it. The stored kWatchVideo
 * value lasts longer, until the left button collects the award. The end-of-pass hook shares none
 * of this state.
 */
#include "hexcover/QorvexVideoOffer.h"

#include "common/PUB_FeatureSwitch.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilAnalytics.h"
#include "engine/Node.h"
#include "engine/UserDefault.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexKeys.h"
#include "shell/GameReputationLayer.h"

int g_sQORVEX_WATCH_VIDEO_FLAG = 0;

namespace {
constexpr int kPopupZ = 20;
}

void watchVideoCallback(int) {
    g_sQORVEX_WATCH_VIDEO_FLAG = 1;
    engine::UserDefault::getInstance()->setBoolForKey(qorvex::kWatchVideo, true);
    quenzil::common::onEvent("video", "start");
}

void CreateQorvexVideoUI(engine::Node* node) {
    if (!node) return;
    CommonPopupQorvex* offer = CommonPopupQorvex::createHintAward(1, false, QorvexVideoBtnCallBack);
    if (offer) node->addChild(offer, kPopupZ);
}

void QorvexVideoBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != CommonPopupQorvex::kLeftTag) return;
    CommonPopupQorvex* offer = nullptr;
    // The pop-up may sit several levels above the button, so the climb goes on until a parent is
    // one or the parents run out.
    for (engine::Node* up = button->getParent(); up && !offer; up = up->getParent())
        offer = dynamic_cast<CommonPopupQorvex*>(up);
    if (!offer) return;
    offer->collectAward();
    offer->close();
    engine::UserDefault::getInstance()->setBoolForKey(qorvex::kWatchVideo, false);
}

void QorvexShowVideoOfferIfDue(engine::Node* scene) {
    if (g_sQORVEX_WATCH_VIDEO_FLAG != 1) return;
    CreateQorvexVideoUI(scene);
    // Lowered at once so that the next update does not stack a second offer.
    g_sQORVEX_WATCH_VIDEO_FLAG = 0;
}

void Qorvex_OverShow(int flag, engine::Node* node) {
    const int local = PUB_getAppLocal();
    // A nonzero flag needs local 1 and a zero flag local 0; with flag 0 and local 1 neither the
    // prompt nor the interstitial appears.
    if ((flag != 0 && local == 1) || (flag == 0 && local == 0)) {
        if (!GameReputationLayer::showReputationDialog(node, 3, 3)) QuenzilAd::showInterstitial(1);
    }
}
