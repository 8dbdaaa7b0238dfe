/*
 * Puts the waiting and offline pop-ups over a caller's node, takes them down again, and turns
 * string keys into toasts. No pop-up is remembered here: the has and remove calls find it by its
 * node name under the parent, so each must be given the same parent as the show call. Both layers
 * swallow touches, which keeps whatever lies beneath from reacting until the layer is removed.
 */
#include "netfly/NetFlyPopups.h"

#include "common/QuenzilCommon.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "shell/XMLFileUnit.h"

const char* const NetFlyPopups::kWaitingName = "Net_fly_home_cant_touch_layer";
const char* const NetFlyPopups::kOfflineName = "net_fly_offline_layer";

namespace {

// Out of 255, so the offline layer is about three quarters black; the waiting layer uses 0 and
// blocks touches without darkening.
const uint8_t kDimOpacity = 192;

void swallowTouches(engine::Node* layer) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and a listener swallows only touches it has claimed; with
    // false they would pass through to the screen below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

}  // namespace

std::string NetFlyPopups::text(const std::string& key) {
    // The table is loaded afresh on each call, so no copy of it stays in memory between calls.
    XMLFileUnit table;
    if (!table.init("NetFlyContent.xml")) return std::string();
    return table.getStringByKey(key);
}

void NetFlyPopups::toast(const std::string& key) {
    const std::string shown = text(key);
    if (!shown.empty()) quenzil::common::showToast(shown.c_str());
}

bool NetFlyPopups::hasWaiting(engine::Node* parent) { return parent && parent->getChildByName(kWaitingName); }

void NetFlyPopups::showWaiting(engine::Node* parent) {
    if (!parent || hasWaiting(parent)) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visible.width, visible.height);
    if (!layer) return;
    layer->setName(kWaitingName);
    layer->setPosition(engine::Vec2(0, 0));
    swallowTouches(layer);
    engine::Sprite* turning = engine::Sprite::create("common/process.png");
    turning->setName("Go_wait_process");
    turning->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    // One full turn every 1.5 seconds, repeated until the layer is removed.
    turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, -360.f)));
    layer->addChild(turning, 4);
    parent->addChild(layer, POPUP_Z);
}

void NetFlyPopups::removeWaiting(engine::Node* parent) {
    if (parent) parent->removeChildByName(kWaitingName, true);
}

bool NetFlyPopups::hasOffline(engine::Node* parent) { return parent && parent->getChildByName(kOfflineName); }

void NetFlyPopups::showOffline(engine::Node* parent, const std::function<void(int tag)>& onButton) {
    if (!parent || hasOffline(parent)) return;
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity));
    if (!layer) return;
    layer->setName(kOfflineName);
    swallowTouches(layer);
    if (engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("NetFlyPopupLayer_offline.json")) {
        root->setName("offline_layer_widget");
        layer->addChild(root);
        for (int tag : {TAG_OFFLINE_RETRY, TAG_OFFLINE_HOME}) {
            engine::ui::Widget* button = engine::ui::Helper::seekWidgetByTag(root, tag);
            // A layout lacking one of the tags still gets its other button wired.
            if (!button) continue;
            // The lambda keeps its own copy of onButton, so the caller's function object may go
            // away; whatever that function captured must still outlive the pop-up. A press only
            // reports its tag: the layer stays until removeOffline is called.
            button->addTouchEventListener([onButton, tag](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::ENDED && onButton) onButton(tag);
            });
        }
    }
    parent->addChild(layer, POPUP_Z);
}

void NetFlyPopups::removeOffline(engine::Node* parent) {
    if (parent) parent->removeChildByName(kOfflineName, true);
}
