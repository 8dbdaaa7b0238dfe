#pragma once
// The item offer dialog of the block-popping game: the item with its price and the player's
// gold, an ok button that runs the game's accept handler and a cancel button.
#include <string>

#include "blocks/common/GameItem.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

class GameItemUI : public engine::LayerColor {
public:
    // A new dialog added hidden to the layer at z-order 100 (every call makes another one).
    static GameItemUI* getInstance(engine::Node* layer);

    bool init() override;
    void showGameItem(GAME_ITEM item, const char* priceText, void (*onAccept)());
    void showGameItem2(const char* title, const char* info, const char* note, const char* picture,
                       const char* priceText, void (*onAccept)());
    void hiddenUI();

    virtual void okCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void cancelCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A touch on the note line: the platform's gold offer.
    virtual void goldCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Public for the engine's factory; make dialogs with getInstance().
    GameItemUI() = default;

private:
    engine::ui::Widget* m_root = nullptr;
    engine::ui::Text* m_title = nullptr;
    engine::ui::Text* m_info = nullptr;
    engine::ui::Text* m_note = nullptr;
    engine::ui::Text* m_userGold = nullptr;
    engine::ui::Text* m_price = nullptr;
    engine::ui::ImageView* m_picture = nullptr;
    engine::ui::Button* m_ok = nullptr;
    engine::ui::Button* m_cancel = nullptr;
    void (*m_onAccept)() = nullptr;
};
