#pragma once
// The first-run page of the falling-piece games on which the player picks the control layout.
// It stores the layout and the flag "tetris_oper_select_tag", tells the owner that play can
// begin and goes.
#include <functional>

#include "engine/Layer.h"

namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

class CTetrisOperSelectLayer : public engine::Layer {
public:
    using Callback = std::function<int(engine::Node*, int*)>;
    static constexpr const char* SELECTED_KEY = "tetris_oper_select_tag";

    // kind 0 or 1 reports to the owner; any other kind only stores the choice.
    static CTetrisOperSelectLayer* create(int kind, Callback callback);
    using engine::Layer::init;
    virtual bool init(int kind, Callback callback);

private:
    void onButton(engine::ui::Widget* sender);

    int m_kind = 0;
    Callback m_callback;
};
