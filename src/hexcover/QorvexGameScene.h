#pragma once
// The play scene of the hexagon cover puzzle: one play layer running the pass of a tile map. The
// back key closes the topmost of the puzzle's pop-ups, or asks whether to leave the pass; going to
// the background pauses the pass.
#include <string>

#include "shell/CBaseScene.h"

class QorvexGameLayer;

class QorvexGameScene : public CBaseScene {
public:
    static QorvexGameScene* createSceneWithTmx(const std::string& path);
    ~QorvexGameScene() override;
    bool init(const std::string& path);
    void update(float dt) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    // Over the tray after the end-of-pass pop-up was closed with the back key: the next-pass button.
    void showNextBtn();
    QorvexGameLayer* gameLayer() const { return m_layer; }

private:
    QorvexGameLayer* m_layer = nullptr;
};
