#pragma once
// The block games' recommended-apps page, ready for one of their menus; registered for the
// desktop host as "CTetrisMoreExcitingScene".
#include <functional>

#include "engine/EventDispatcher.h"
#include "shell/CBaseScene.h"

class CTetrisMoreExcitingScene : public CBaseScene {
public:
    static CTetrisMoreExcitingScene* create(std::function<void()> onBack);
    // A layer without a back callback.
    bool init() override;
    bool init(std::function<void()> onBack);
    void EnterBackGround() override {}
    void EnterForeGround() override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}
};
