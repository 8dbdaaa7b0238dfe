#pragma once
// The block games' revive offer: revive for gold (code 5), by a rewarded video (code 7, once the
// video has been watched) or give up (code 6). Which ways are offered follows the revives already
// used this game: a gold revive counts 1, a free one 2.
#include "blocks/common/CFreeDialog.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class CFreeAlive : public CFreeDialog {
public:
    enum { TAG_ALIVE_GOLD = 1, TAG_GIVE_UP = 2 };
    // Revive count at which nothing more is offered.
    static constexpr int COUNT_NONE_LEFT = 3;
    static constexpr int PRICE = 100;

    // Null when count is 3, or 1 with no rewarded video to offer: the caller ends the game.
    static CFreeAlive* create(int zOrder, int count);
    virtual bool init(int zOrder, int count);
    void setGold(int) {}

    // The video button's result: 1 is a watched video, which earns the revive.
    static void aliveVideoCallback(int result);
    // 0 nothing pending, 1 a revive earned and not yet taken by the open dialog.
    static int s_rewardState;

    void update(float dt) override;
    void onButton(int tag) override;

    engine::ui::Button* getAliveButton() const { return m_aliveButton; }
    engine::Node* getVideoButton() const { return m_videoButton; }

private:
    bool initUI();

    engine::ui::Button* m_aliveButton = nullptr;
    engine::Node* m_videoButton = nullptr;
    int m_count = 0;
};
