/*
 * Builds a dimmed modal layer with two server bars, each labelled with a name and a status worked
 * out from the parameter, and reports the bar touched. A bar's touch goes to choose, which stores
 * the choice before calling back. choose itself leaves the layer in place; the close button
 * removes it.
 */
#include "netfly/CSelectServLayer.h"

#include "engine/EventDispatcher.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "netfly/NetFlyPopups.h"

namespace {

const uint8_t kDimOpacity = 192;
const char* const kChoiceKey = "NetFly_Tag_SelServ";

}  // namespace

CSelectServLayer* CSelectServLayer::create(const SelectServParam& param, const std::function<void(int)>& callback) {
    return engine::createInstance<CSelectServLayer>(param, callback);
}

bool CSelectServLayer::init(const SelectServParam& param, const std::function<void(int)>& callback) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, kDimOpacity))) return false;
    m_callback = callback;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming each touch at its start, with swallowing on, keeps it from what lies under the
    // layer.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("NetFlySelectServLayer.json");
    if (!root) return true;
    addChild(root);
    if (engine::ui::Widget* close = engine::ui::Helper::seekWidgetByName(root, "Button_Close"))
        close->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) removeFromParent();
        });
    // Bar index and choice run opposite ways: index 0 is choice 1, index 1 is choice 0. choose
    // repeats this mapping, so change both together.
    const struct {
        const char* bar;
        const char* name;
        int choice;
    } bars[] = {{"Image_BarLocal", "selser_local", 1}, {"Image_BarGlobal", "selser_global", 0}};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Widget* bar = engine::ui::Helper::seekWidgetByName(root, bars[i].bar);
        if (!bar) continue;
        const engine::Size size = bar->getContentSize();
        engine::ui::Text* name = engine::ui::Text::create(NetFlyPopups::text(bars[i].name), "", 36);
        name->setTextColor(engine::Color4B(63, 27, 0, 255));
        name->setPosition(engine::Vec2(size.width * 0.35f, size.height / 2));
        bar->addChild(name);
        std::string status;
        // The first matching case wins. With a network and choice 0, the second bar says last
        // login and the first recommended; with choice 1, the first says last login and the second
        // gets an empty status. Without a network both say so, yet still take touches.
        if (!param.network) {
            status = NetFlyPopups::text("selser_nonetwork");
            // Searched from the bar, not the root, so that each turn greys the icons of its own
            // bar.
            for (const char* icon : {"Image_Green", "Image_Red"})
                if (auto* image = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(bar, icon)))
                    image->loadTexture("NetFlyPopupLayer/wifi_gray.png");
        } else if (param.choice == bars[i].choice) {
            status = NetFlyPopups::text("selser_lastlogin");
        } else if (i == 0) {
            status = NetFlyPopups::text("selser_recommend");
        }
        engine::ui::Text* state = engine::ui::Text::create(status, "", 36);
        state->setTextColor(engine::Color4B(63, 27, 0, 255));
        state->setPosition(engine::Vec2(size.width * 0.75f, size.height / 2));
        bar->addChild(state);
        bar->setTouchEnabled(true);
        bar->addTouchEventListener([this, i](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) choose(i);
        });
    }
    return true;
}

void CSelectServLayer::choose(int bar) {
    const int choice = bar == 0 ? 1 : 0;
    // Stored before the callback runs, so the callback can already read the new value.
    engine::UserDefault::getInstance()->setIntegerForKey(kChoiceKey, choice);
    if (m_callback) m_callback(choice);
}
