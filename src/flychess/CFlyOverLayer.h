#pragma once
// The result board of the local aeroplane-chess games ("FlyOverLayer"), from the layout
// "FC_OverScene9.json": one row per playing seat in the order of the ranks, and the share,
// again and home buttons. The game layer that ended adds it above its board.
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class CFlyOverLayer : public engine::Layer {
public:
    enum {
        OVER_SHARE = 9,
        OVER_AGAIN = 10,
        OVER_HOME = 11,
    };

    // Four ints each, by colour: ranks (1 the winner; 0 or less: not shown), seat kinds, and the
    // number shown after each seat's name. The call-back is not used.
    static CFlyOverLayer* create(int* ranks, int* kinds, int* numbers, std::function<void(int)> cb);

    CFlyOverLayer() = default;
    using engine::Layer::init;
    virtual bool init(int* ranks, int* kinds, int* numbers, std::function<void(int)> cb);

    void TouchEventBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Where the row of a rank (1-4) stands.
    static engine::Vec2 RowPosition(int rank);
};
