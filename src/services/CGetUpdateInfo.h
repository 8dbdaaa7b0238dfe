#pragma once
// The app-update prompt: a text and two buttons; "update" opens the store page of the package,
// the close button only closes.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace ns_common {

class CGetUpdateInfo : public engine::LayerColor {
public:
    static CGetUpdateInfo* create(int z, const char* package, const char* text);
    CGetUpdateInfo();
    ~CGetUpdateInfo() override;
    bool init(int z, const char* package, const char* text);

    void touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    const char* getPackage() const { return m_package; }

    enum { TAG_UPDATE = 1, TAG_CLOSE = 2 };
    static const int kMaxPackage = 50;

private:
    char m_package[kMaxPackage + 1] = {};
    std::string m_text;
};

}  // namespace ns_common
