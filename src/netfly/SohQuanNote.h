#pragma once
// The note shown when the offer wall refuses an exchange: how to earn points, with a button
// that opens the offer wall through the exchange layer beneath.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace ns_soh_ads {

class SohQuanNote : public engine::LayerColor {
public:
    enum { TAG_CLOSE = 2, TAG_EARN = 3, TAG_NOTE1 = 4, TAG_NOTE2 = 5 };

    static SohQuanNote* create();
    ~SohQuanNote() override;
    bool init() override;
    void initUI();
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

private:
    engine::ui::Widget* m_root = nullptr;
};

}  // namespace ns_soh_ads
