/*
 * Wraps one CShareLayer in a scene that leaves on either back key. A layer that cannot be created
 * makes init fail, and key events are turned on only after the layer is in place.
 */
#include "services/CShareScene.h"

#include "engine/Director.h"
#include "services/CShareLayer.h"
#include "shell/SceneRegistry.h"

namespace ns_common {

CShareScene* CShareScene::create(const char* background) { return engine::createInstance<CShareScene>(background); }

bool CShareScene::init(const char* background) {
    if (!CBaseScene::init()) return false;
    CShareLayer* layer = CShareLayer::create(background);
    if (!layer) return false;
    addChild(layer);
    listenForKeyReleases();
    return true;
}

void CShareScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        engine::Director::getInstance()->popScene();
}

}  // namespace ns_common

// Opening by name passes no arguments, so the background picture that create needs is fixed here.
REGISTER_SCENE_FACTORY("CShareScene", [] { return ns_common::CShareScene::create("GainCoinScene/Bg.jpg"); });
