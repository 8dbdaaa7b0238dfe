#include "netfly/NetFlyGameScene.h"

#include "common/Stat.h"
#include "netfly/NetFlyGameLayer.h"
#include "shell/SceneRegistry.h"

NetFlyGameScene* NetFlyGameScene::create() { return engine::createInstance<NetFlyGameScene>(); }

bool NetFlyGameScene::init() {
    if (!CBaseScene::init()) return false;
    NetFlyGameLayer* layer = NetFlyGameLayer::create();
    if (!layer) return false;
    layer->setName("net_fly_game_layer");
    addChild(layer);
    return true;
}

NetFlyGameLayer* NetFlyGameScene::GetGameLayer() const {
    return dynamic_cast<NetFlyGameLayer*>(getChildByName("net_fly_game_layer"));
}

void NetFlyGameScene::EnterBackGround() { Stat_GameStopTime("tolmarune"); }

void NetFlyGameScene::EnterForeGround() {
    Stat_GameStartTime();
    if (NetFlyGameLayer* layer = GetGameLayer()) layer->enterForeground();
}

REGISTER_SCENE_FACTORY("NetFlyGameScene", [] { return NetFlyGameScene::create(); });
