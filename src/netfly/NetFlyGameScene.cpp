/*
 * Builds the scene around a single match layer and passes app events on to it or to the platform.
 * Leaving and re-entering the foreground stops and restarts the play-time statistic, and the
 * return also reaches the layer.
 */
#include "netfly/NetFlyGameScene.h"

#include "common/QuenzilCommon.h"
#include "common/Stat.h"
#include "netfly/NetFlyGameLayer.h"
#include "shell/SceneRegistry.h"

NetFlyGameScene* NetFlyGameScene::create() { return engine::createInstance<NetFlyGameScene>(); }

bool NetFlyGameScene::init() {
    if (!CBaseScene::init()) return false;
    NetFlyGameLayer* layer = NetFlyGameLayer::create();
    // A scene without its layer is refused, so init fails.
    if (!layer) return false;
    layer->setName("net_fly_game_layer");
    addChild(layer, 1);
    setTag(1);
    listenForKeyReleases();
    return true;
}

NetFlyGameLayer* NetFlyGameScene::GetGameLayer() const {
    // The name has to match the one given in init; otherwise the result is null, which
    // EnterForeGround tolerates.
    return dynamic_cast<NetFlyGameLayer*>(getChildByName("net_fly_game_layer"));
}

void NetFlyGameScene::EnterBackGround() { Stat_GameStopTime("tolmarune"); }

void NetFlyGameScene::EnterForeGround() {
    Stat_GameStartTime();
    if (NetFlyGameLayer* layer = GetGameLayer()) layer->enterForeground();
}

void NetFlyGameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE ||
        code == engine::EventKeyboard::KeyCode::KEY_ESCAPE)
        quenzil::common::showExitGame();
}

REGISTER_SCENE_FACTORY("NetFlyGameScene", [] { return NetFlyGameScene::create(); });
