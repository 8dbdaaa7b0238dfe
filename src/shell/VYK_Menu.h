#pragma once
// The engine's menu whose touch listener can stop swallowing, so that touches it claims still
// reach what lies under it.
#include <vector>

#include "engine/Menu.h"

class VYK_Menu : public engine::Menu {
public:
    static VYK_Menu* createWithArray(const std::vector<engine::MenuItem*>& items);

    // An empty menu.
    bool init() override;
    // Centred in the window, the items added with z-order 0, 1, ...; the listener bound and kept.
    bool initWithArray(const std::vector<engine::MenuItem*>& items) override;

    void setSwallowTouches(bool swallow);
    // The item under the touch; none while the menu is disabled or it or an ancestor is hidden.
    engine::MenuItem* checkOnTouch(engine::Touch* touch);
};
