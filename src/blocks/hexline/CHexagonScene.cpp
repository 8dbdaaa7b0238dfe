/*
 * Ties the game layer to the life of the scene: init() adds the layer before it starts listening
 * for keys, and the moves to and from the background make the matching stop and start calls for
 * the play time statistics.
 */
#include "blocks/hexline/CHexagonScene.h"

#include "blocks/common/GameSetMode.h"
#include "blocks/hexline/CHexagonLayer.h"
#include "common/Stat.h"
#include "engine/Director.h"
#include "shell/CStartScene.h"
#include "shell/SceneRegistry.h"

REGISTER_SCENE_FACTORY("CHexagonScene", [] { return CHexagonScene::create(); });

CHexagonScene* CHexagonScene::create() { return engine::createInstance<CHexagonScene>(); }

bool CHexagonScene::init() {
    if (!CBaseScene::init()) return false;
    setTag(4);
    m_layer = engine::createInstance<CHexagonLayer>();
    if (!m_layer) return false;
    addChild(m_layer);
    listenForKeyReleases();
    return true;
}

void CHexagonScene::EnterBackGround() { Stat_GameStopTime(CurGameSet.titleEn); }

void CHexagonScene::EnterForeGround() { Stat_GameStartTime(); }

void CHexagonScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // The dialog is found by its name, so it must be a child of this scene under exactly this one.
    // Closing it uses up the key press.
    if (engine::Node* pause = getChildByName("CFreePause")) {
        pause->removeFromParent();
        return;
    }
    if (CStartScene* scene = CStartScene::create()) engine::Director::getInstance()->replaceScene(scene);
}
