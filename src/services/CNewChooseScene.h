#pragma once
// The coin-games hub: a page ready for a menu entry (the desktop host opens it by name).
#include "shell/CBaseScene.h"

namespace ns_common {

class CNewChooseScene : public CBaseScene {
public:
    static CNewChooseScene* create();
    bool init() override;
    void EnterBackGround() override {}
    void EnterForeGround() override {}
    // Back closes the pop-up, then the open game, then the hub.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};

}  // namespace ns_common
