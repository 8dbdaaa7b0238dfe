#pragma once
// The click-plus-one game's buy-and-use dialog: an item with its price and the player's gold, a
// confirm button running the confirm action and a cancel button running the cancel action.
#include <functional>

#include "addone/N2048GameItem.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

class N2048_GameItemUI : public engine::Layer {
public:
    // A new dialog (every call makes another) added hidden to the layer at z-order 200.
    static N2048_GameItemUI* getInstance(engine::Node* layer);

    bool init() override;
    void onEnter() override;
    void showGameItem(N2048_GAME_ITEM item, const char* priceText, std::function<void()> onOk,
                      std::function<void()> onCancel);
    void showGameItem2(const char* title, const char* info, const char* memo, const char* picture, const char* price,
                       std::function<void()> onOk, std::function<void()> onCancel);
    void hiddenUI();

    virtual void okCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void cancelCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void goldCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Public for the engine's factory; make dialogs with getInstance().
    N2048_GameItemUI() = default;

private:
    engine::ui::Widget* m_root = nullptr;
    engine::ui::Text* m_title = nullptr;
    engine::ui::Text* m_info = nullptr;
    engine::ui::Text* m_memo = nullptr;
    engine::ui::Text* m_userGold = nullptr;
    engine::ui::Text* m_price = nullptr;
    engine::ui::ImageView* m_picture = nullptr;
    engine::ui::Button* m_ok = nullptr;
    engine::ui::Button* m_cancel = nullptr;
    std::function<void()> m_onOk;
    std::function<void()> m_onCancel;
};
