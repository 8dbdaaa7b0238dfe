#pragma once
// The rule tip of the fight variant ("FightTipLayerName"), with a tick box. The task tip
// (code 7) asks whether the help stays on; the other tips ask whether they may stop showing.
// The button stores "Fight_Tip_<code>" (1: show the tip again), runs the call-back and removes
// the tip.
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class CFightTipLayer : public engine::LayerColor {
public:
    enum {
        FIGHT_TIP_TASK = 7,
        FIGHT_TIP_CODES = 8,
    };

    static CFightTipLayer* create(int code, std::function<void()> done);

    CFightTipLayer();
    using engine::LayerColor::init;
    virtual bool init(int code, std::function<void()> done);

    int getCode() const { return m_code; }
    bool isTicked() const;

private:
    void ToggleTick();
    void TouchEventBtn();

    int m_code;
    std::function<void()> m_done;
    engine::Node* m_tick;
};
