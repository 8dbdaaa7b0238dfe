/*
 * Declares a layer that builds its own contents during init and keeps the account name as a
 * member, so that the copy button can still use it after the page is built.
 */
#pragma once
// The official-account layer: shown on portrait screens only.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace ns_common {

class ComWeixin : public engine::LayerColor {
public:
    enum { TAG_COPY = 1, TAG_RETURN = 2 };
    static ComWeixin* create(int z);
    using engine::LayerColor::init;
    bool init(int z);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    const std::string& getWeixinName() const { return m_weixinName; }

private:
    void initUI();
    std::string m_weixinName;
};

}  // namespace ns_common
