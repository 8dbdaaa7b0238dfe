/*
 * Hosts the falling-squares layer, stops the play-time count while the app is in the background,
 * and lets the back key either close the pause panel or leave for the start scene.
 */
#include "blocks/fallsquares/CFallSquareScene.h"

#include "blocks/common/GameSetMode.h"
#include "blocks/fallsquares/CFallSquareLayer.h"
#include "common/Stat.h"
#include "engine/Director.h"
#include "shell/CStartScene.h"
#include "shell/SceneRegistry.h"

REGISTER_SCENE_FACTORY("CFallSquareScene", [] { return CFallSquareScene::create(); });

CFallSquareScene* CFallSquareScene::create() { return engine::createInstance<CFallSquareScene>(); }

bool CFallSquareScene::init() {
    if (!CBaseScene::init()) return false;
    setTag(2);
    ListenKeyKeyboard();
    m_layer = engine::createInstance<CFallSquareLayer>();
    if (!m_layer) return false;
    addChild(m_layer);
    return true;
}

void CFallSquareScene::EnterBackGround() { Stat_GameStopTime(CurGameSet.titleEn); }

void CFallSquareScene::EnterForeGround() { Stat_GameStartTime(); }

void CFallSquareScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    if (engine::Node* pause = getChildByName("CTetrisPause")) {
        pause->removeFromParent();
        // Removing the panel does not itself resume the game, so the layer is given code 0
        // directly; without it m_paused would stay set.
        int resume = 0;
        if (m_layer) m_layer->PauseCallback(nullptr, &resume);
        return;
    }
    // Reached only with no pause panel open; if the start scene cannot be created, the game stays
    // on screen.
    if (CStartScene* scene = CStartScene::create()) engine::Director::getInstance()->replaceScene(scene);
}
