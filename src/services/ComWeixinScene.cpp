/*
 * Wraps the ComWeixin layer in a scene and closes it on the back or backspace key.
 * weixinClickCallback pushes a new scene for each finished tap, and popping it returns to the
 * scene below.
 */
#include "services/ComWeixinScene.h"

#include "common/QuenzilAnalytics.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "services/ComWeixin.h"
#include "shell/SceneRegistry.h"

namespace ns_common {

ComWeixinScene* ComWeixinScene::create() { return engine::createInstance<ComWeixinScene>(); }

bool ComWeixinScene::init() {
    if (!CBaseScene::init()) return false;
    ComWeixin* layer = ComWeixin::create(1);
    // Without a layer the scene is still valid: it is empty but still answers the keys.
    if (layer) addChild(layer);
    listenForKeyReleases();
    return true;
}

void ComWeixinScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        engine::Director::getInstance()->popScene();
}

engine::Node* ComWeixinScene::createWeixinBtn(engine::Node*, const engine::Vec2&, int, int, const char*) {
    return nullptr;
}

void ComWeixinScene::weixinClickCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    engine::Director::getInstance()->pushScene(ComWeixinScene::create());
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The stored flag outlives the scene, so the event is logged when the flag is still false, and
    // later taps only open the page.
    if (!settings->getBoolForKey("wechat_gift", false)) {
        quenzil::common::onEvent("wechat_gift");
        settings->setBoolForKey("wechat_gift", true);
    }
}

}  // namespace ns_common

REGISTER_SCENE_FACTORY("ComWeixinScene", [] { return ns_common::ComWeixinScene::create(); });
