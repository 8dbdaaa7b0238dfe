/*
 * Builds a modal box and hands the typed text to a callback. init hangs the title, the input area
 * and the buttons on the box layout, so their positions count from the box and not from the
 * screen; the text field in turn hangs on the input area. Touches on the layer go to onTouchBegan,
 * which opens or closes the keyboard, while the buttons report to TouchEventGrpBtn, which decides
 * whether the box closes.
 */
#include "shell/CInputBoxLayerColor.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Button.h"

namespace ns_common {
namespace {

const float kFieldFontSize = 40;
// The limit counts bytes: in UTF-8 that is 20 ASCII letters, but only 6 Chinese characters of 3
// bytes each.
const int kFieldMaxBytes = 20;
const char* const kFieldFont = "Arial";

engine::ui::Layout* pictureLayout(const std::string& picture) {
    engine::ui::Layout* layout = engine::ui::Layout::create();
    layout->setBackGroundImage(picture);
    // The layout takes the picture's own size, and init computes the places of the children from
    // it.
    layout->setContentSize(layout->getBackGroundImageTextureSize());
    return layout;
}

}  // namespace

CInputBoxLayerColor* CInputBoxLayerColor::create(const CInputBoxResource& res, const char* name, int z,
                                                 Callback callback) {
    return engine::createInstance<CInputBoxLayerColor>(res, name, z, std::move(callback));
}

CInputBoxLayerColor::CInputBoxLayerColor() = default;

bool CInputBoxLayerColor::init(const CInputBoxResource& res, const char* name, int z, Callback callback) {
    if (!engine::LayerColor::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    m_layoutBox = pictureLayout(res.boxBackground);
    const engine::Size box = m_layoutBox->getContentSize();
    m_layoutBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_layoutBox->setPosition(engine::Vec2(visible.width / 2, visible.height * 2 / 3));
    addChild(m_layoutBox);

    m_spriteTitle = engine::Sprite::create(res.title);
    m_spriteTitle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_spriteTitle->setPosition(engine::Vec2(box.width / 2, box.height - 86));
    m_layoutBox->addChild(m_spriteTitle);

    m_layoutInput = pictureLayout(res.inputBackground);
    const engine::Size input = m_layoutInput->getContentSize();
    m_layoutInput->setAnchorPoint(engine::Vec2(0.5f, 0));
    // The anchor is the bottom edge, which lies 260 below the box's top: in a box 600 high it
    // stands at 340.
    m_layoutInput->setPosition(engine::Vec2(box.width / 2, box.height - 260));
    m_layoutBox->addChild(m_layoutInput);

    m_textField = CTextFieldNewTTF::textFieldWithPlaceHolder("", kFieldFont, kFieldFontSize);
    if (!m_textField) return false;
    m_textField->setMaxStringLength(kFieldMaxBytes);
    m_textField->setMaxLineWidth(input.width);
    m_textField->setPosition(engine::Vec2(input.width / 2, input.height / 2));
    m_layoutInput->addChild(m_textField);

    const std::string* pictures[2] = {&res.firstButton, &res.secondButton};
    // The tag picks both picture and place: in a box 600 wide, cancel (0) stands at 200 and OK (1)
    // at 400.
    for (int tag = BTN_CANCEL; tag <= BTN_OK; ++tag) {
        engine::ui::Button* button = engine::ui::Button::create(*pictures[tag]);
        button->setTag(tag);
        button->setPosition(engine::Vec2(box.width * (tag + 1) / 3, 100));
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { TouchEventGrpBtn(sender, type); });
        m_layoutBox->addChild(button);
    }

    setName(name ? name : "");
    setLocalZOrder(z);
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(192);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Swallowing, together with onTouchBegan answering true, keeps touches from the nodes under
    // the box.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    // Keys go nowhere while the box is up.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    m_callback = std::move(callback);
    return true;
}

bool CInputBoxLayerColor::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (m_layoutInput->getWorldBoundingBox().containsPoint(touch->getLocation()))
        m_textField->attachWithIME();
    else
        m_textField->detachWithIME();
    return true;
}

void CInputBoxLayerColor::TouchEventGrpBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    // The callback or removeFromParent may drop the last outside reference; this one keeps the box
    // alive until the method returns.
    engine::RefPtr<CInputBoxLayerColor> keep(this);
    m_textField->detachWithIME();
    if (button->getTag() == BTN_OK) {
        const std::string text = m_textField->getString();
        // The keyboard is already closed at this point, but the box stays up and the callback does
        // not run.
        if (text.empty()) return;
        // Calling a copy keeps the function alive through its own call, whatever happens to
        // m_callback meanwhile. The name passed along lets one callback serve several boxes.
        Callback callback = m_callback;
        if (callback) callback(text, getName());
    } else if (button->getTag() != BTN_CANCEL) {
        return;
    }
    // Reached by cancel and by OK with a text; in the second case the callback has run while the
    // box was still in place.
    removeFromParent();
}

}  // namespace ns_common
