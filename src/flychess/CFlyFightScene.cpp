/*
 * Puts the fight game layer into a scene and sends the back key to the start menu. Creation fails
 * when the base scene or the layer cannot be built, so the key listener is only set up for a scene
 * that has its game.
 */
#include "flychess/CFlyFightScene.h"

#include "flychess/CFlyFightLayer.h"
#include "flychess/FlyChessHome.h"
#include "shell/SceneRegistry.h"

CFlyFightScene* CFlyFightScene::create(int flag) { return engine::createInstance<CFlyFightScene>(flag); }

bool CFlyFightScene::init(int) {
    if (!CBaseScene::init()) return false;
    CFlyFightLayer* layer = CFlyFightLayer::create();
    if (!layer) return false;
    addChild(layer);
    listenForKeyReleases();
    return true;
}

CFlyFightLayer* CFlyFightScene::GetGameLayer() const {
    // The lookup goes by node name, so the result is null when no child bears this name or the
    // child is of another type.
    return dynamic_cast<CFlyFightLayer*>(getChildByName("FightFlyLayerName"));
}

void CFlyFightScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    GoToStartMenu();
}

REGISTER_SCENE_FACTORY("CFlyFightScene", [] { return CFlyFightScene::create(0); });
