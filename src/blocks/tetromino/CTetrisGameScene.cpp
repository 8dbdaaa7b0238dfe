/*
 * Decides what the player sees first: the layout page while no layout is stored, otherwise the
 * game itself. The page's callback leads to the same makeGameLayer. The game and its dialogs are
 * all direct children of this scene and are found by name, which is how the back key and the move
 * to the background know what is open. Play time is counted while the scene is both entered and in
 * the foreground.
 */
#include "blocks/tetromino/CTetrisGameScene.h"

#include "blocks/common/GameSetMode.h"
#include "blocks/tetromino/CTetrisGame.h"
#include "blocks/tetromino/CTetrisOperSelectLayer.h"
#include "blocks/tetromino/CTetrisPause.h"
#include "common/Stat.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "shell/CStartScene.h"
#include "shell/SceneRegistry.h"

REGISTER_SCENE_FACTORY("CTetrisGameScene", [] { return CTetrisGameScene::create(); });

namespace {

void goHome() {
    // The running scene is replaced only if the menu could be made, so a failure leaves the player
    // where they were.
    if (CStartScene* home = CStartScene::create()) engine::Director::getInstance()->replaceScene(home);
    else engine::log("CTetrisGameScene: the start menu cannot be opened");
}

}  // namespace

CTetrisGameScene* CTetrisGameScene::create() { return engine::createInstance<CTetrisGameScene>(); }

bool CTetrisGameScene::init() {
    if (!CBaseScene::init()) return false;
    setTag(1);
    // A missing key reads as 0, so a first run opens the layout page.
    if (engine::UserDefault::getInstance()->getIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 0) == 0) {
        CTetrisOperSelectLayer* page = CTetrisOperSelectLayer::create(
            1, [this](engine::Node* node, int* code) { return playGameCallBack(node, code); });
        if (!page) return false;
        addChild(page, 1);
    } else {
        makeGameLayer();
    }
    listenForKeyReleases();
    return true;
}

void CTetrisGameScene::makeGameLayer() {
    CTetrisGame* game = CTetrisGame::create(getLocalZOrder() + 1);
    if (!game) {
        engine::log("CTetrisGameScene: the game layer cannot be made");
        return;
    }
    // Must come before startGame, which adds the question about a saved game to the layer's
    // parent.
    addChild(game);
    game->startGame();
}

int CTetrisGameScene::playGameCallBack(engine::Node*, int*) {
    // The test keeps a repeated callback from making a second game layer.
    if (!getGameLayer()) makeGameLayer();
    return 0;
}

CTetrisGame* CTetrisGameScene::getGameLayer() const {
    return dynamic_cast<CTetrisGame*>(getChildByName("CTetrisGame"));
}

void CTetrisGameScene::onEnter() {
    CBaseScene::onEnter();
    Stat_GameStartTime();
}

void CTetrisGameScene::onExit() {
    Stat_GameStopTime(CurGameSet.titleEn);
    CBaseScene::onExit();
}

void CTetrisGameScene::EnterForeGround() { Stat_GameStartTime(); }

void CTetrisGameScene::EnterBackGround() {
    Stat_GameStopTime(CurGameSet.titleEn);
    // With a dialog open the game is already waiting for an answer, so no pause layer is put on
    // top.
    if (getChildByName("CTetrisChoose") || getChildByName("CTetrisPause") || getChildByName("CTetrisOver")) return;
    // On the first run only the layout page may exist: there is nothing to pause then.
    if (CTetrisGame* game = getGameLayer()) game->setPauseStat();
}

void CTetrisGameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // The dialogs are tested before the game layer because it stays in the scene beneath them.
    if (getChildByName("CTetrisChoose")) {
        goHome();
    } else if (engine::Node* pause = getChildByName("CTetrisPause")) {
        pause->removeFromParent();
        if (CTetrisGame* game = getGameLayer()) {
            int code0 = 0;
            // Closing the pause layer with the back key counts as the result 0: the game resumes
            // and the settings are read again.
            game->playGameCallBack(nullptr, &code0);
        }
    } else if (getChildByName("CTetrisOver")) {
        goHome();
    } else if (getGameLayer()) {
        goHome();
    }
}
