#pragma once
// The game-over layer of the falling-piece games ("CTetrisOver"): score, gold earned, the share
// of players beaten once the score service answers, replay (1), home, share and a video button.
#include "blocks/tetromino/CTetrisLayerReceiver.h"
#include "engine/Layer.h"

namespace engine {
class Label;
class LabelAtlas;
class Sprite;
namespace ui {
class Widget;
}
}  // namespace engine

class CTetrisOver : public engine::LayerColor {
public:
    enum { BTN_REPLAY = 0, BTN_HOME = 1, BTN_SHARE = 2 };
    static CTetrisOver* create(int zOrder);
    using engine::LayerColor::init;
    virtual bool init(int zOrder);
    void setCallbackFunc(engine::Ref* target, TetrisResultMember member) { m_receiver.set(target, member); }
    void setScore(int score);
    void setGold(int gold);
    void showNewRecord() {}
    // Reads the score service's rank answer; stops once one came.
    void update(float dt) override;

    engine::Label* getBeatenLabel() const { return m_beatenLabel; }

private:
    void onButton(engine::ui::Widget* sender);
    void showInterstitialCallBack();

    CTetrisLayerReceiver m_receiver;
    engine::Sprite* m_board = nullptr;
    engine::Label* m_scoreLabel = nullptr;
    engine::Label* m_beatenLabel = nullptr;
    engine::LabelAtlas* m_goldLabel = nullptr;
    int m_score = 0;
    int m_gold = 0;
};
