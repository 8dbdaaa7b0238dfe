#pragma once
// The block games' game-over dialog: score, gold earned, the share of players beaten once the
// score service answers, replay (code 1), home, share and a rewarded-video button for gold.
#include "blocks/common/CFreeDialog.h"

namespace engine {
class Label;
class LabelAtlas;
class Sprite;
}  // namespace engine

class CFreeOver : public CFreeDialog {
public:
    enum { TAG_REPLAY = 0, TAG_HOME = 1, TAG_SHARE = 2 };

    // Null when it cannot be made.
    static CFreeOver* create(int zOrder);
    virtual bool init(int zOrder);

    void setScore(int score);
    void setGold(int gold);
    void showNewRecord() {}
    // The board has arrived: the end-of-game hook's second chance.
    void showInterstitialCallBack();

    // Polls the score service's score-rank answers until one arrives.
    void update(float dt) override;
    void onButton(int tag) override;

    int getScore() const { return m_score; }
    int getGold() const { return m_gold; }
    engine::Label* getBeatenLabel() const { return m_beaten; }
    engine::Label* getScoreLabel() const { return m_scoreLabel; }
    engine::LabelAtlas* getGoldLabel() const { return m_goldLabel; }
    engine::Sprite* getBoard() const { return m_board; }

private:
    bool initUI();

    engine::Sprite* m_board = nullptr;
    engine::Label* m_scoreLabel = nullptr;
    engine::Label* m_beaten = nullptr;
    engine::LabelAtlas* m_goldLabel = nullptr;
    int m_score = 0;
    int m_gold = 0;
};
