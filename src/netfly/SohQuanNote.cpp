/*
 * Shows a dimmed note over its parent layer, with two texts and two buttons. The texts are copied
 * from the globals while init runs, so soh_ads_init has to come first. Both buttons close the
 * note, and the earn button calls the parent before that.
 */
#include "netfly/SohQuanNote.h"

#include <new>

#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "netfly/DiamondByPoints.h"
#include "netfly/SohAdsTexts.h"

namespace ns_soh_ads {

SohQuanNote* SohQuanNote::create() {
    auto* note = new (std::nothrow) SohQuanNote();
    if (!note) return nullptr;
    // Not yet autoreleased at this point, so a failed note is deleted by hand.
    if (!note->init()) {
        delete note;
        return nullptr;
    }
    note->autorelease();
    return note;
}

SohQuanNote::~SohQuanNote() = default;

bool SohQuanNote::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200))) return false;
    setOpacity(200);
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    initUI();
    setName("SohQuanNoteLayer");
    return true;
}

void SohQuanNote::initUI() {
    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("sohQuanNote.json");
    if (!m_root) return;
    addChild(m_root);
    for (int tag : {TAG_CLOSE, TAG_EARN})
        if (auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(m_root, tag)))
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchButton(sender, type); });
    // Pointers rather than copies: the current words are read when the widget is set.
    const struct {
        int tag;
        const std::string* text;
    } lines[] = {{TAG_NOTE1, &LT_POINTS_NOTE1}, {TAG_NOTE2, &LT_POINTS_NOTE2}};
    for (const auto& l : lines)
        if (auto* text = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByTag(m_root, l.tag)))
            text->setString(*l.text);
}

void SohQuanNote::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // Has to come before the removal below, after which getParent would no longer give the
    // exchange layer. Under a parent of another type the button only closes the note.
    if (button->getTag() == TAG_EARN)
        if (auto* exchange = dynamic_cast<DiamondByPoints*>(getParent())) exchange->setCallback();
    if (button->getTag() == TAG_CLOSE || button->getTag() == TAG_EARN) removeFromParentAndCleanup(true);
}

}  // namespace ns_soh_ads
