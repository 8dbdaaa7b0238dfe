/*
 * Shows the hint shop and turns its button taps into purchases. init loads the texts, then initUI
 * builds the layout and routes buttons 81, 82 and 90 to touchButton, which leaves the buying to
 * GlimVanePlayFlow and then has the play layer redraw its gold and hint labels. The layer keeps no
 * gold or hint figures itself. The video callback at the end works without a shop layer and
 * reaches the play screen by the same lookup.
 */
#include "pathlink/GlimVaneShopLayer.h"

#include <cstdio>

#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "pathlink/GlimVaneGameLayer.h"
#include "pathlink/GlimVanePlayFlow.h"

namespace {

// The play layer is looked up by name in the running scene at each use and not kept, so callers
// get null, and skip their refresh, when another scene is running.
GlimVaneGameLayer* playLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<GlimVaneGameLayer*>(scene->getChildByName(GlimVaneGameLayer::kName)) : nullptr;
}

void setText(engine::ui::Widget* root, const char* name, int value) {
    if (!root) return;
    if (auto* t = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(root, name))) {
        char s[16];
        snprintf(s, sizeof s, "%d", value);
        t->setString(s);
    }
}

}  // namespace

GlimVaneShopLayer* GlimVaneShopLayer::createLayer(int mode) {
    GlimVaneShopLayer* layer = engine::createInstance<GlimVaneShopLayer>(mode);
    if (layer) layer->setTag(1);
    return layer;
}

bool GlimVaneShopLayer::init(int mode) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    m_mode = mode;
    initVirable();
    initUI();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming each touch here is what makes swallowing work: a listener that returns false from
    // onTouchBegan lets the touch go on to the layers below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void GlimVaneShopLayer::initVirable() { m_textsLoaded = m_texts.init("glimVaneContent.xml"); }

void GlimVaneShopLayer::setLayerWidget(const std::string& layoutFile) {
    // The earlier widget leaves the tree before its pointer is overwritten, so a second call
    // replaces the layout and does not stack another over it.
    if (m_widget) m_widget->removeFromParent();
    m_widget = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (m_widget) addChild(m_widget, 1, "glim_vane_shop_widget");
}

void GlimVaneShopLayer::initButton(int firstTag, int lastTag) {
    if (!m_widget) return;
    for (int tag = firstTag; tag <= lastTag; ++tag)
        if (engine::ui::Widget* w = engine::ui::Helper::seekWidgetByTag(m_widget, tag))
            w->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
}

void GlimVaneShopLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* background = engine::Sprite::create("glimVaneHomePageSceneUI/bac.png");
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    setLayerWidget("glimVaneShopLayer/glimVaneShopProLayer_1.json");
    initButton(81, 82);
    // The labels take their prices from the same table that buyInShop charges by, so the shown and
    // the paid price cannot differ.
    setText(m_widget, "Label_useGoldNum", GlimVanePlayFlow::shopPrice(81));
    setText(m_widget, "Label_useGoldNum_0", GlimVanePlayFlow::shopPrice(82));
    initButton(90, 90);
}

void GlimVaneShopLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::Node*>(sender);
    if (!widget) return;
    const int tag = widget->getTag();
    if (tag == 81 || tag == 82) {
        // Both tags have an offer, so a result other than SHOP_BOUGHT here means the gold was
        // short or the purse refused the payment, and the failure text fits.
        const bool bought = GlimVanePlayFlow::buyInShop(tag) == GlimVanePlayFlow::SHOP_BOUGHT;
        if (bought) {
            if (GlimVaneGameLayer* layer = playLayer()) {
                layer->refreshGoldNum();
                layer->refreshHintNum();
            }
        }
        const std::string toast =
            m_textsLoaded ? m_texts.getStringByKey(bought ? "glim_vane_change_success" : "glim_vane_has_not_enough_gold")
                          : std::string();
        if (!toast.empty()) quenzil::common::showToast(toast.c_str());
    } else if (tag == 90) {
        if (GlimVaneGameLayer* layer = playLayer()) layer->continueGameTime();
        // This comes last because removal from the parent can release this layer; no member is
        // used after it.
        if (getParent()) getParent()->removeChildByName(GlimVaneGameLayer::kShopLayer);
    }
}

void GlimVaneCoinVideoCallback(int result) {
    if (!GlimVanePlayFlow::videoReward(result)) return;
    if (GlimVaneGameLayer* layer = playLayer()) layer->refreshGoldNum();
}
