#pragma once
// The earn-coins page: tasks that pay gold once each (rate the app, set a leaderboard name, name
// the player who recommended the app) and the way to the share-for-coins page. Nothing in the
// app opens it; it is registered for the desktop host as "CGainCoinScene".
#include "engine/EventDispatcher.h"
#include "shell/CBaseScene.h"

namespace ns_common {

class CGainCoinScene : public CBaseScene {
public:
    static CGainCoinScene* create(const char* background);
    using CBaseScene::init;
    bool init(const char* background);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};

}  // namespace ns_common
