/*
 * Hosts the game layer and answers a back-key release with the first action that applies: close an
 * open dialog and resume, ask a moving game to leave after its move, or go straight to the start
 * menu.
 */
#include "flychess/CFlyingChessScene.h"

#include "common/Stat.h"
#include "flychess/CFlyingChessLayer.h"
#include "flychess/FlyChessHome.h"
#include "shell/SceneRegistry.h"

CFlyingChessScene* CFlyingChessScene::create() { return engine::createInstance<CFlyingChessScene>(); }

bool CFlyingChessScene::init() {
    if (!CBaseScene::init()) return false;
    CFlyingChessLayer* layer = CFlyingChessLayer::create();
    if (!layer) return false;
    addChild(layer);

    listenForKeyReleases();
    return true;
}

CFlyingChessLayer* CFlyingChessScene::GetGameLayer() const {
    // Found by name, so the layer has to carry exactly this one; otherwise the result is null,
    // which the key handler checks for.
    return dynamic_cast<CFlyingChessLayer*>(getChildByName("FlyChessLayer"));
}

void CFlyingChessScene::EnterBackGround() { Stat_GameStopTime("fly_chess"); }

void CFlyingChessScene::EnterForeGround() { Stat_GameStartTime(); }

void CFlyingChessScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    CFlyingChessLayer* layer = GetGameLayer();
    engine::Node* guide = getChildByName("GuideUiLayer");
    // The guide can hang on the scene or on the layer, so both are searched before the other
    // dialogs.
    if (!guide && layer) guide = layer->getChildByName("GuideUiLayer");
    engine::Node* dialog = guide;
    if (!dialog) dialog = getChildByName("PauseLayer");
    if (!dialog) dialog = getChildByName("TipLayerName");
    if (dialog) {
        dialog->removeFromParent();
        if (layer) layer->Pause(false);
        // One release closes one dialog; without this return it would also leave the game.
        return;
    }
    if (layer && layer->IsInMotion()) {
        layer->RequestExitAfterMove();
        return;
    }
    // The game is saved after every move, so leaving loses nothing.
    GoToStartMenu();
}

REGISTER_SCENE_FACTORY("CFlyingChessScene", [] { return CFlyingChessScene::create(); });
