/*
 * Wraps the set-up layer in a scene and registers a factory under the class name, so that the
 * scene can be made from a string.
 */
#include "flychess/CSettingNewScene.h"

#include "flychess/CSettingNewLayer.h"
#include "flychess/FlyChessHome.h"
#include "shell/SceneRegistry.h"

CSettingNewScene* CSettingNewScene::create() { return engine::createInstance<CSettingNewScene>(); }

bool CSettingNewScene::init() {
    if (!CBaseScene::init()) return false;
    CSettingNewLayer* layer = CSettingNewLayer::create();
    if (!layer) return false;
    addChild(layer);

    listenForKeyReleases();
    return true;
}

void CSettingNewScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // An open prompt uses up the key press: the return keeps one press from closing it and leaving
    // the scene as well.
    if (engine::Node* prompt = getChildByName("BallReputationName")) {
        prompt->removeFromParent();
        return;
    }
    GoToStartMenu();
}

REGISTER_SCENE_FACTORY("CSettingNewScene", [] { return CSettingNewScene::create(); });
