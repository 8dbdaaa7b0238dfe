#pragma once
// The more-games layer: the large picture of the current entry of the remote configuration's
// more-games list; a tap on it opens that app's store page, a tap beside it moves the list on.
// The small more-games button that opened it then shows the (next) entry's small picture.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

namespace ns_common {

class CMoreGameLayer : public engine::LayerColor {
public:
    // Null when the list has no large picture ready. smallButton may be null.
    static CMoreGameLayer* create(int z, engine::ui::Button* smallButton);
    CMoreGameLayer();
    ~CMoreGameLayer() override;
    bool init(int z, engine::ui::Button* smallButton);

    void touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void showSmallPicture();

    engine::ui::Button* m_smallButton = nullptr;  // retained while the layer lives
    engine::ui::Widget* m_picture = nullptr;
};

// Touch end on a small more-games button: opens the current entry's store page (with the
// analytics event "show_game"), moves the list on and shows the next small picture.
void ComMoreGameBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

}  // namespace ns_common
