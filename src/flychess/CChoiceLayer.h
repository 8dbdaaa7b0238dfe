#pragma once
// The continue-or-restart question shown over a saved game ("ChoiceLayerName"): "continue"
// runs the call-back, "new game" restarts the game layer it sits on; either removes the
// question.
#include <functional>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

class CChoiceLayer : public engine::LayerColor {
public:
    enum {
        CHOICE_CONTINUE = 0,
        CHOICE_NEW_GAME = 1,
    };

    static CChoiceLayer* create(std::function<void()> onContinue);

    CChoiceLayer();
    using engine::LayerColor::init;
    virtual bool init(std::function<void()> onContinue);
    virtual engine::Sprite* getBgSprite() const { return m_bgSprite; }
    virtual void setBgSprite(engine::Sprite* sprite) { m_bgSprite = sprite; }

private:
    void TouchEventBtn(engine::ui::Widget* sender);

    std::function<void()> m_onContinue;
    engine::Sprite* m_bgSprite;
};
