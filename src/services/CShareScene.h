#pragma once
// The share-for-coins page, reached from the earn-coins page; registered for the desktop host as
// "CShareScene".
#include "engine/EventDispatcher.h"
#include "shell/CBaseScene.h"

namespace ns_common {

class CShareScene : public CBaseScene {
public:
    static CShareScene* create(const char* background);
    using CBaseScene::init;
    bool init(const char* background);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};

}  // namespace ns_common
