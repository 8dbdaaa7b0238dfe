#pragma once
// The level-pack prompt over a game's level chooser: "now" starts the download of the waiting
// pack (a spinner turns until the result picture shows), "later" closes it. The chooser learns
// the outcome through its callback: 0x1001 once an installed pack has been acknowledged (reload
// the levels), 0x1002 when the player chose later.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace ns_common {

using SEL_UpdateLevelsCallback = void (engine::Ref::*)(engine::Node* node, void* data);

constexpr int kUpdateLevelsAcknowledged = 0x1001;
constexpr int kUpdateLevelsLater = 0x1002;

class CUpdateLevels : public engine::LayerColor {
public:
    // Added to parent at z; null when the set-up fails.
    static CUpdateLevels* create(int z, engine::Node* parent, const std::string& game, engine::Ref* target,
                                 SEL_UpdateLevelsCallback selector);

    CUpdateLevels();
    ~CUpdateLevels() override;
    bool init(int z, const std::string& game);

    void touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void update(float dt) override;

    enum { TAG_NOW = 1, TAG_LATER = 2 };

private:
    void callBack(int code);
    void clearResult();
    void acknowledge();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    std::string m_game;
    engine::Ref* m_target = nullptr;
    SEL_UpdateLevelsCallback m_selector = nullptr;
    engine::Sprite* m_bg = nullptr;
    engine::Sprite* m_progress = nullptr;
    engine::Sprite* m_result = nullptr;
};

}  // namespace ns_common
