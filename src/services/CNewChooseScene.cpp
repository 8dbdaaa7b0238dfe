/*
 * Shows the game chooser as a scene and gives the back keys a layered meaning. init adds the
 * chooser one z-level above the scene and then turns on key events, which onKeyReleased answers.
 */
#include "services/CNewChooseScene.h"

#include "engine/Director.h"
#include "services/CChooseGift.h"
#include "shell/SceneRegistry.h"

namespace ns_common {

CNewChooseScene* CNewChooseScene::create() { return engine::createInstance<CNewChooseScene>(); }

bool CNewChooseScene::init() {
    if (!CBaseScene::init()) return false;
    CChooseGift* chooser = CChooseGift::create(getLocalZOrder() + 1);
    if (!chooser) return false;
    addChild(chooser);
    listenForKeyReleases();
    return true;
}

void CNewChooseScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // The result pop-up comes first because it can lie over a game. The return after a removal
    // limits each key press to closing one layer.
    for (const char* name : {"CCoinShowResult", "CTigerMachine", "CLuckyDial"}) {
        if (engine::Node* child = getChildByName(name)) {
            child->removeFromParent();
            return;
        }
    }
    engine::Director::getInstance()->popScene();
}

}  // namespace ns_common

REGISTER_SCENE_FACTORY("CNewChooseScene", [] { return ns_common::CNewChooseScene::create(); });
