#pragma once
// The recommended-apps page, ready for a menu entry; registered for the desktop host as
// "CMoreExcitingScene".
#include <functional>

#include "engine/EventDispatcher.h"
#include "shell/CBaseScene.h"

class CMoreExcitingScene : public CBaseScene {
public:
    static CMoreExcitingScene* create(int unused, std::function<void()> onBack);
    using CBaseScene::init;
    bool init(int unused, std::function<void()> onBack);
    void EnterBackGround() override {}
    void EnterForeGround() override {}
    // The layer handles the keys.
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}
};
