#pragma once
// Revive offer of the block-popping game: revive for 100 gold, free after a watched rewarded
// video, or give up. Reports 101, 103 or 102 to its owner and removes itself.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

// The pop-up's reward state, shared with its video callback: 0 nothing pending, 1 reward earned.
extern int g_popAliveReward;

class CPopAlive : public engine::LayerColor {
public:
    enum Code { CODE_GOLD_REVIVE = 101, CODE_GIVE_UP = 102, CODE_FREE_REVIVE = 103 };
    static constexpr int PRICE = 100;
    using Receiver = void (engine::Ref::*)(engine::Node*, void*);

    // Null for a count of 3, and for a count of 1 when no rewarded video can be offered.
    static CPopAlive* create(int zOrder, int count);
    // Video result from the platform's video button: 1 is a video watched to its end.
    static void videoCallback(int result);

    virtual bool init(int zOrder, int count);
    template <typename T>
    void setCallbackFunc(T* target, void (T::*member)(engine::Node*, void*)) {
        m_target = target;
        m_member = static_cast<Receiver>(member);
    }
    void setGold(int) {}
    void update(float dt) override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    void onTouchMoved(engine::Touch*, engine::Event*) override {}
    void onTouchEnded(engine::Touch*, engine::Event*) override {}

    engine::ui::Button* getReviveButton() const { return m_revive; }
    engine::ui::Button* getGiveUpButton() const { return m_giveUp; }
    engine::Node* getVideoButton() const { return m_video; }

    CPopAlive() = default;

private:
    bool initUI();
    void buttonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void report(int code);

    engine::Ref* m_target = nullptr;
    Receiver m_member = nullptr;
    engine::ui::Button* m_revive = nullptr;
    engine::ui::Button* m_giveUp = nullptr;
    engine::Node* m_video = nullptr;
    int m_count = 0;
};
