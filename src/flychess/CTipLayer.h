#pragma once
// The rule tip of the classic variant ("TipLayerName"): a picture pair chosen by the tip code
// and two buttons. "I know" stores "Tip_<code>" as 0 so that the tip is not shown again,
// "continue" stores 1; either runs the call-back and removes the tip.
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class CTipLayer : public engine::LayerColor {
public:
    enum {
        TIP_BTN_IKNOW = 0,
        TIP_BTN_CONTINUE = 1,
        TIP_CODES = 9,
    };

    static CTipLayer* create(int code, std::function<void()> done);

    CTipLayer();
    using engine::LayerColor::init;
    virtual bool init(int code, std::function<void()> done);

    int getCode() const { return m_code; }
    // The setting that says whether the tip of a code is still shown (1, the default) or not (0).
    static bool IsTipShown(int code);

private:
    void TouchEventBtn(engine::ui::Widget* sender);

    int m_code;
    std::function<void()> m_done;
};
