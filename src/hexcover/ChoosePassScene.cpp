/*
 * Holds a ChoosePassLayer beside a video button and turns the back key into either closing an
 * award pop-up or returning to the level chooser. That choice rests on the stored pop-up flag,
 * which the pop-ups set when made and clear when closed. In each frame the scene also gives a due
 * video offer the chance to appear.
 */
#include "hexcover/ChoosePassScene.h"

#include "common/QuenzilAd.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "hexcover/ChoosePassLayer.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexVideoOffer.h"
#include "hexcover/ChooseLevelScene.h"
#include "shell/SceneRegistry.h"

REGISTER_SCENE_FACTORY("ChoosePassScene", [] { return ChoosePassScene::create(); });

bool ChoosePassScene::init() {
    if (!CBaseScene::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    QuenzilAd::createVideoPalyBtn(this, "gameLayer/watchVideo.png",
                                  engine::Vec2(0.9f * visible.width, 0.95f * visible.height), 25, 0, watchVideoCallback);
    m_layer = ChoosePassLayer::create();
    if (!m_layer) return false;
    addChild(m_layer, 2);
    listenForKeyReleases();
    scheduleUpdate();
    return true;
}

void ChoosePassScene::update(float dt) {
    CBaseScene::update(dt);
    QorvexShowVideoOfferIfDue(this);
}

void ChoosePassScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // With the flag set, this press stays in the scene. If no pop-up is actually left, the flag is
    // cleared below, so a stale flag costs one press and the next one goes back.
    if (!engine::UserDefault::getInstance()->getBoolForKey(qorvex::kHasPopup, false)) {
        if (engine::Scene* levels = ChooseLevelScene::create()) engine::Director::getInstance()->replaceScene(levels);
        return;
    }
    if (CommonPopupQorvex* award = CommonPopupQorvex::topmost(this, CommonPopupQorvex::kAwardName)) award->close();
    else CommonPopupQorvex::clearFlagUnlessOpen(this);
}
