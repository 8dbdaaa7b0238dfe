/*
 * Builds a puzzle pop-up from a layout file and keeps the store's pop-up flag in step with it.
 * init sets the flag and loads the layout; createHintAward goes on from there, turning the general
 * layout into a hint award and connecting the get button. collectAward moves the award into the
 * stored hint total and close takes the pop-up off its parent. The two are independent, so code
 * that wants both must call both.
 */
#include "hexcover/CommonPopupQorvex.h"

#include <cstdlib>

#include "common/PUB_String.h"
#include "common/QuenzilAd.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexVideoOffer.h"
#include "services/ShowAdsButton.h"
#include "shell/XMLFileUnit.h"

const char* const CommonPopupQorvex::kAwardName = "getBoxLayer";

namespace {
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

CommonPopupQorvex* CommonPopupQorvex::create(const std::string& layoutFile, bool withVideo) {
    return engine::createInstance<CommonPopupQorvex>(layoutFile, withVideo);
}

bool CommonPopupQorvex::init(const std::string& layoutFile, bool withVideo) {
    if (!BasePopupQorvex::init()) return false;
    // Set before the layout is loaded, so the flag is on even when the layout comes back null and
    // the pop-up has no widgets.
    store()->setBoolForKey(qorvex::kHasPopup, true);
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(192);
    // The end-layer flag is cleared as soon as it is read, so only the first pop-up made after it
    // was set brings the interstitial and the four ad buttons, which get the numbers 15 to 18.
    if (store()->getBoolForKey(qorvex::kEndLayer, false)) {
        store()->setBoolForKey(qorvex::kEndLayer, false);
        QuenzilAd::showInterstitial(1);
        const float adsX[4] = {90, 270, 450, 630};
        for (int k = 0; k < 4; ++k) ns_common::ComShosAdsBtnCreate(this, engine::Vec2(adsX[k], 300), 2, 15 + k);
    }
    m_layout = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (m_layout) {
        m_layout->setTag(5);
        m_layout->setName("layer_widget");
        addChild(m_layout);
    }
    if (withVideo) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        QuenzilAd::createVideoPalyBtn(this, "gameLayer/watchVideo.png",
                                      engine::Vec2(visible.width - 120, visible.height - 500), 0, 0, watchVideoCallback);
    }
    return true;
}

engine::ui::Widget* CommonPopupQorvex::panel() const {
    return m_layout ? engine::ui::Helper::seekWidgetByName(m_layout, "Panel_main") : nullptr;
}

// Searches inside Panel_main only and gives null when the layout, the panel or the widget is
// missing, so the result must be tested before use.
engine::ui::Widget* CommonPopupQorvex::child(const char* name) const {
    engine::ui::Widget* main = panel();
    return main ? engine::ui::Helper::seekWidgetByName(main, name) : nullptr;
}

CommonPopupQorvex* CommonPopupQorvex::createHintAward(int hints, bool withVideo,
                                                      const engine::ui::Widget::ccWidgetTouchCallback& onGet) {
    CommonPopupQorvex* popup = create(qorvex::kPopupLayout, withVideo);
    if (!popup) return nullptr;
    popup->setName(kAwardName);
    popup->m_award = hints;
    store()->setIntegerForKey(qorvex::kHintAddNum, hints);
    engine::ui::Widget* main = popup->panel();
    auto* title = dynamic_cast<engine::ui::ImageView*>(popup->child("Image_title"));
    auto* message = dynamic_cast<engine::ui::ImageView*>(popup->child("Image_message"));
    auto* left = dynamic_cast<engine::ui::Button*>(popup->child("Button_left"));
    engine::ui::Widget* right = popup->child("Button_continue");
    // With a widget missing or of another type, the pop-up is returned as the layout made it and
    // onGet is not connected. Its name, award and stored count are already set by then.
    if (!main || !title || !message || !left || !right) return popup;
    title->loadTexture("popupLayer/box.png");
    title->setPositionY(title->getPositionY() - 95);
    message->loadTexture("popupLayer/textCongratulation.png");
    message->setPosition(message->getPosition() + engine::Vec2(-70, -95));
    engine::Sprite* hint = engine::Sprite::create("gameLayer/hint.png");
    hint->setPosition(message->getPosition() + engine::Vec2(140, 0));
    main->addChild(hint, 0);
    // The character map starts at '0', and ':' comes right after '9' in ASCII, so the leading ':'
    // picks the atlas cell at index 10, just past the digits.
    engine::LabelAtlas* count =
        engine::LabelAtlas::create(PUB_strformat(":%d", hints), "popupLayer/getPropertyNum.png", 24, 34, '0');
    count->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    count->setPosition(hint->getPosition() + engine::Vec2(76, 0));
    main->addChild(count, 0);
    XMLFileUnit texts;
    if (texts.init("qorvexContent.xml")) {
        const std::string offset = texts.getStringByKey("get_hint_offset");
        if (!offset.empty()) {
            // Both nodes move by the same amount, which keeps the count 76 to the right of the
            // hint picture. Text that is not a number gives 0 and moves nothing.
            const float dx = static_cast<float>(std::atoi(offset.c_str()));
            hint->setPositionX(hint->getPositionX() + dx);
            count->setPositionX(count->getPositionX() + dx);
        }
    }
    left->loadTextureNormal("popupLayer/btnGet.png");
    left->addTouchEventListener(onGet);
    right->setVisible(false);
    // The hidden button still supplies its position: with left at 200 and right at 440, the get
    // button moves to 320.
    left->setPositionX((left->getPositionX() + right->getPositionX()) / 2);
    return popup;
}

void CommonPopupQorvex::collectAward() {
    if (m_collected) return;
    m_collected = true;
    store()->setIntegerForKey(qorvex::kHintTimes, store()->getIntegerForKey(qorvex::kHintTimes, 0) + m_award);
    store()->setIntegerForKey(qorvex::kHintAddNum, 0);
}

void CommonPopupQorvex::close() {
    // The parent is read before the removal, and the flag is checked after it; otherwise topmost
    // would still find this pop-up and the flag would stay set.
    engine::Node* parent = getParent();
    // Removal drops the parent's reference, which may be the last one, so this extra one keeps the
    // object alive until the end of the method.
    retain();
    removeFromParent();
    if (parent) clearFlagUnlessOpen(parent);
    else store()->setBoolForKey(qorvex::kHasPopup, false);
    release();
}

// Looks at direct children only; a pop-up nested deeper is not found, and a null node gives null.
CommonPopupQorvex* CommonPopupQorvex::topmost(engine::Node* node, const std::string& name) {
    if (!node) return nullptr;
    CommonPopupQorvex* top = nullptr;
    // Children are kept in drawing order, so the last match is the one on top.
    for (engine::Node* child : node->getChildren()) {
        auto* popup = dynamic_cast<CommonPopupQorvex*>(child);
        if (popup && (name.empty() || popup->getName() == name)) top = popup;
    }
    return top;
}

void CommonPopupQorvex::clearFlagUnlessOpen(engine::Node* node) {
    if (!topmost(node)) store()->setBoolForKey(qorvex::kHasPopup, false);
}
