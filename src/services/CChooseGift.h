#pragma once
// The coin-games hub's chooser: back, the lucky dial and the slot machine.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace ns_common {

class CChooseGift : public engine::LayerColor {
public:
    enum { TAG_BACK = 0, TAG_LUCKY_DIAL = 1, TAG_SLOT_MACHINE = 2 };

    static CChooseGift* create(int z);
    bool init(int z);

    void touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void HandleItem(int tag);

private:
    void createBackground();
    void createButton();
};

}  // namespace ns_common
