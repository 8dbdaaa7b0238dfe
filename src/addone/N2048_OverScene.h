#pragma once
// The end board of the click-plus-one game: laid over the game scene after a game ends, it shows
// the score and a new best, pays the reward gold and offers restart, home, share and a rewarded
// video for gold. It takes every touch, so nothing under it can be touched.
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
class Button;
class Text;
class TextAtlas;
}  // namespace ui
}  // namespace engine

// The rate-the-app prompt or an interstitial at the end of a game: flag 1 from the game screen,
// 0 from the end board once it is in.
bool AddOne_OverShow(int flag, engine::Node* node);

class N2048_OverScene : public engine::LayerColor {
public:
    using RestartCallback = std::function<void(engine::Ref* sender, int code)>;
    // The node name under which it is found over the game.
    static const char* const kName;  // "N2048_OverScene"

    ENGINE_CREATE_FUNC(N2048_OverScene)

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    // The score rank's answer, drained from the score service's list each frame.
    void RecvResult();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    virtual void initUI();
    virtual void goHomeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void restartCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void shareCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void setCallbackFunc(RestartCallback callback) { m_restart = std::move(callback); }
    int getScore() const { return m_score; }

private:
    engine::ui::Widget* m_root = nullptr;
    engine::ui::Text* m_scoreCaption = nullptr;
    engine::ui::TextAtlas* m_scoreNumber = nullptr;
    engine::ui::Text* m_reward = nullptr;
    engine::ui::Text* m_beat = nullptr;
    bool m_rewardOn = false;
    engine::ui::Button* m_newMark = nullptr;
    RestartCallback m_restart;
    int m_score = 0;
};
