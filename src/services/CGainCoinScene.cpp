/*
 * Wraps the task layer in a scene that the back key leaves, and registers it with a default
 * background.
 */
#include "services/CGainCoinScene.h"

#include "engine/Director.h"
#include "services/CGainCoinLayer.h"
#include "shell/SceneRegistry.h"

namespace ns_common {

CGainCoinScene* CGainCoinScene::create(const char* background) {
    return engine::createInstance<CGainCoinScene>(background);
}

bool CGainCoinScene::init(const char* background) {
    if (!CBaseScene::init()) return false;
    CGainCoinLayer* layer = CGainCoinLayer::create(background);
    // Without the layer the scene would be an empty page, so its init fails too.
    if (!layer) return false;
    addChild(layer);
    listenForKeyReleases();
    return true;
}

void CGainCoinScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    // Acts on the release, so holding the key down does not pop several scenes.
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        engine::Director::getInstance()->popScene();
}

}  // namespace ns_common

REGISTER_SCENE_FACTORY("CGainCoinScene", [] { return ns_common::CGainCoinScene::create("GainCoinScene/Bg.jpg"); });
