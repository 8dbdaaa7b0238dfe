#pragma once
// Asked at the start when a saved game exists ("CTetrisChoose"): continue it (0) or a new game (1).
#include "blocks/tetromino/CTetrisLayerReceiver.h"
#include "engine/Layer.h"

class CTetrisChoose : public engine::LayerColor {
public:
    enum { BTN_CONTINUE = 0, BTN_NEW = 1 };
    static CTetrisChoose* create(int zOrder);
    using engine::LayerColor::init;
    virtual bool init(int zOrder);
    void setCallbackFunc(engine::Ref* target, TetrisResultMember member) { m_receiver.set(target, member); }

private:
    CTetrisLayerReceiver m_receiver;
};
