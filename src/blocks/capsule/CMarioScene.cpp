/*
 * Hosts the capsule game layer and turns app-switch and back-key events into pausing, resuming or
 * leaving. Going to the background blocks the bottle before a pause layer is put on top, and that
 * layer answers through the game layer's playGameCallBack. The back key undoes such a pause, or
 * with none showing replaces the scene with the start menu.
 */
#include "blocks/capsule/CMarioScene.h"

#include "blocks/capsule/CMarioLayer.h"
#include "blocks/common/GameSetMode.h"
#include "blocks/tetromino/CTetrisPause.h"
#include "common/Stat.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "shell/CStartScene.h"
#include "shell/SceneRegistry.h"

REGISTER_SCENE_FACTORY("CMarioScene", [] { return CMarioScene::create(); });

CMarioScene* CMarioScene::create() { return engine::createInstance<CMarioScene>(); }

bool CMarioScene::init() {
    if (!CBaseScene::init()) return false;
    setTag(5);
    CMarioLayer* layer = CMarioLayer::create();
    if (!layer) return false;
    addChild(layer);
    listenForKeyReleases();
    return true;
}

CMarioLayer* CMarioScene::getGameLayer() const {
    return dynamic_cast<CMarioLayer*>(getChildByName("MarioLayerName"));
}

void CMarioScene::EnterForeGround() { Stat_GameStartTime(); }

void CMarioScene::EnterBackGround() {
    Stat_GameStopTime(CurGameSet.titleEn);
    // With one of these layers already up no second pause is added, though the play time has been
    // stopped above in either case.
    if (getChildByName("CTetrisChoose") || getChildByName("CTetrisPause") || getChildByName("CTetrisOver")) return;
    CMarioLayer* layer = getGameLayer();
    if (!layer) return;
    layer->setBlocked(true);
    if (CTetrisPause* pause = CTetrisPause::create(getLocalZOrder() + 1, 1)) {
        pause->setCallbackFunc(layer, TetrisResultSelector(&CMarioLayer::playGameCallBack));
        addChild(pause, 3);
    }
}

void CMarioScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    if (engine::Node* pause = getChildByName("CTetrisPause")) {
        pause->removeFromParent();
        // Removing the pause layer does not by itself release the bottle; without this call its
        // update would go on returning early.
        if (CMarioLayer* layer = getGameLayer()) layer->KeepOnGame();
        return;
    }
    if (CStartScene* home = CStartScene::create()) engine::Director::getInstance()->replaceScene(home);
    else engine::log("CMarioScene: the start menu cannot be opened");
}
