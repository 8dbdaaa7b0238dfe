#pragma once
// A modal colour layer: it takes every touch that begins while it is shown, and keeps the keys to
// itself, so nothing beneath an open pop-up reacts.
#include "engine/Layer.h"

class BasePopupQorvex : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(BasePopupQorvex)
    bool init() override;
};
