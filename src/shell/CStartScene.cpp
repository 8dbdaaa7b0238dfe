/*
 * Builds the home scene around one start menu, failing as a whole when the menu cannot be made,
 * and answers the back key.
 */
#include "shell/CStartScene.h"

#include "common/QuenzilCommon.h"
#include "shell/CGuideUI.h"
#include "shell/CStartLayer2.h"
#include "shell/SceneRegistry.h"

CStartScene* CStartScene::create() { return engine::createInstance<CStartScene>(); }

CStartScene::CStartScene() = default;

CStartScene::~CStartScene() = default;

bool CStartScene::init() {
    if (!CBaseScene::init()) return false;
    CStartLayer2* menu = CStartLayer2::create();
    if (!menu) return false;
    addChild(menu);

    listenForKeyReleases();
    return true;
}

void CStartScene::EnterBackGround() {}

void CStartScene::EnterForeGround() {}

void CStartScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // The help pages are looked up by name among the scene's direct children. One press closes
    // them and stops there, so it takes another press to get the question about leaving.
    if (engine::Node* guide = getChildByName(g_pGuideNameFly)) {
        guide->removeFromParentAndCleanup(true);
        return;
    }
    quenzil::common::showExitGame();
}

REGISTER_SCENE_FACTORY("CStartScene", [] { return CStartScene::create(); });
