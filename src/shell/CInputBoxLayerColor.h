#pragma once
// A modal input box: a box picture with a title, a text field of at most 20 bytes on its own
// background, and two buttons (tag 0 cancel, tag 1 OK). OK with a text runs the callback with
// the text and the box's name and closes the box; OK without a text does nothing. A touch on
// the field opens the keyboard, a touch elsewhere closes it.
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "shell/CTextFieldNewTTF.h"

namespace ns_common {

// The box's pictures, in order.
struct CInputBoxResource {
    std::string boxBackground;
    std::string title;
    std::string inputBackground;
    std::string firstButton;   // cancel
    std::string secondButton;  // OK
};

class CInputBoxLayerColor : public engine::LayerColor {
public:
    using Callback = std::function<void(const std::string& text, const std::string& name)>;
    enum { BTN_CANCEL = 0, BTN_OK = 1 };

    static CInputBoxLayerColor* create(const CInputBoxResource& res, const char* name, int z, Callback callback);

    CInputBoxLayerColor();
    using engine::LayerColor::init;
    virtual bool init(const CInputBoxResource& res, const char* name, int z, Callback callback);

    virtual engine::ui::Layout* getLayoutBox() const { return m_layoutBox; }
    virtual void setLayoutBox(engine::ui::Layout* layout) { m_layoutBox = layout; }
    virtual engine::ui::Layout* getLayoutInput() const { return m_layoutInput; }
    virtual void setLayoutInput(engine::ui::Layout* layout) { m_layoutInput = layout; }
    virtual CTextFieldNewTTF* getTextFieldTTF() const { return m_textField; }
    virtual void setTextFieldTTF(CTextFieldNewTTF* field) { m_textField = field; }
    virtual engine::Sprite* getSpriteTitle() const { return m_spriteTitle; }
    virtual void setSpriteTitle(engine::Sprite* title) { m_spriteTitle = title; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void TouchEventGrpBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

private:
    // Children of this layer, kept by it.
    engine::ui::Layout* m_layoutBox = nullptr;
    engine::ui::Layout* m_layoutInput = nullptr;
    CTextFieldNewTTF* m_textField = nullptr;
    engine::Sprite* m_spriteTitle = nullptr;
    Callback m_callback;
};

}  // namespace ns_common
