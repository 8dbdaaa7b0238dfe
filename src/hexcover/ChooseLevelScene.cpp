/*
 * Puts the chooser layer and a video button on screen, then checks every frame whether a video
 * offer is due. The BACK and BACKSPACE keys either return to the start menu or deal with an open
 * pop-up, depending on the kHasPopup flag in the user defaults.
 */
#include "hexcover/ChooseLevelScene.h"

#include "common/QuenzilAd.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "hexcover/ChooseLevelLayer.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexVideoOffer.h"
#include "shell/CStartScene.h"
#include "shell/SceneRegistry.h"

REGISTER_SCENE_FACTORY("ChooseLevelScene", [] { return ChooseLevelScene::create(); });

bool ChooseLevelScene::init() {
    if (!CBaseScene::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    QuenzilAd::createVideoPalyBtn(this, "gameLayer/watchVideo.png",
                                  engine::Vec2(0.9f * visible.width, 0.95f * visible.height), 25, 0, watchVideoCallback);
    ChooseLevelLayer* layer = ChooseLevelLayer::create();
    if (!layer) return false;
    addChild(layer, 2);
    listenForKeyReleases();
    scheduleUpdate();
    return true;
}

void ChooseLevelScene::update(float dt) {
    CBaseScene::update(dt);
    QorvexShowVideoOfferIfDue(this);
}

void ChooseLevelScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // A key press leaves the scene only while the flag is clear. With it set, the press is spent
    // on the award pop-up or on the flag, and the scene stays.
    if (!engine::UserDefault::getInstance()->getBoolForKey(qorvex::kHasPopup, false)) {
        if (engine::Scene* start = CStartScene::create()) engine::Director::getInstance()->replaceScene(start);
        return;
    }
    if (CommonPopupQorvex* award = CommonPopupQorvex::topmost(this, CommonPopupQorvex::kAwardName)) award->close();
    else CommonPopupQorvex::clearFlagUnlessOpen(this);
}
