#pragma once
// The hexagon line-clear game's scene: the game layer and the back key.
#include "shell/CBaseScene.h"

class CHexagonLayer;

class CHexagonScene : public CBaseScene {
public:
    static CHexagonScene* create();
    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    // Closes an open pause dialog, else goes back to the start menu.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    CHexagonLayer* getLayer() const { return m_layer; }

private:
    CHexagonLayer* m_layer = nullptr;
};
