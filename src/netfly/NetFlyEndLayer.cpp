/*
 * Builds the closing board from one of two layouts and fills it with the places of a finished
 * match. initWithKind() loads the layout, wires the buttons to a single handler and blocks touches
 * to what lies below. setRank() then stores the order of colours and dresses the rows, and
 * setPlayerOverType() takes gold away again by looking up that stored order, so it has to come
 * second. Widgets are found by name or tag, and one that the layout lacks is passed over.
 */
#include "netfly/NetFlyEndLayer.h"

#include <cstdio>
#include <string>

#include "common/QuenzilAd.h"
#include "common/PUB_FeatureSwitch.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "netfly/NetFlyBoardGeometry.h"
#include "netfly/NetFlyMatch.h"
#include "services/ShowAdsButton.h"

namespace {

std::string fmt(const char* f, int a, int b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

}  // namespace

NetFlyEndLayer* NetFlyEndLayer::createLayer(int kind) {
    NetFlyEndLayer* layer = new (std::nothrow) NetFlyEndLayer();
    if (!layer) return nullptr;
    // A layer that failed to build has not been handed to the autorelease pool yet, so it is
    // deleted here.
    if (!layer->initWithKind(kind)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool NetFlyEndLayer::initWithKind(int kind) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    // A kind other than TIMED_OUT is taken as RESULT.
    m_kind = kind == TIMED_OUT ? TIMED_OUT : RESULT;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The mark is cleared as it is read, so it counts for one board.
    if (store->getBoolForKey("go_is_creater_leave", false)) {
        store->setBoolForKey("go_is_creater_leave", false);
        m_creatorLeft = true;
    }
    m_widget = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(
        m_kind == RESULT ? "NetFlyEndLayerUI_2.json" : "NetFlyEndLayerUI_outTime.json");
    if (!m_widget) return false;
    m_widget->setName("end_layer_widget");
    addChild(m_widget);
    // The three tags run without a gap from 11 to 13; a button added outside that range would get
    // no listener.
    for (int tag = TAG_SHARE; tag <= TAG_LEAVE; ++tag) {
        auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(m_widget, tag));
        if (!button) continue;
        // The handler is looked up at the press, so it may be set after the board is built. It
        // receives the tag, which tells the buttons apart.
        button->addTouchEventListener([this, tag](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED && m_handler) m_handler(tag);
        });
    }
    QuenzilAd::hideBanner();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (int k = 1; k <= 4; ++k) {
        // Four places evenly across the width: at 720 they are x = 114, 278, 442 and 606. Where
        // the first kind of button is not made, the other kind takes the same place.
        const engine::Vec2 at((width + 100) * k / 5 - 50, 200);
        if (!ns_common::ComShosAdsBtnCreate(this, at, 10, 14 + k)) ns_common::ComMoreGameBtnCreate(this, at, 10);
    }
    QuenzilAd::showInterstitial(1);
    // Without sharing its button goes, and the widget with tag 6 moves to 360, the middle of a 720
    // wide layout.
    if (!PUB_IsShowShare()) {
        if (auto* share = engine::ui::Helper::seekWidgetByTag(m_widget, TAG_SHARE)) share->setVisible(false);
        if (auto* row = engine::ui::Helper::seekWidgetByTag(m_widget, 6)) row->setPositionX(360);
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing keeps taps from the match behind. The board's own buttons still work, since they
    // lie in front of this layer and are asked first.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void NetFlyEndLayer::setRank(const int order[4], int ownColour, int variant, const player_info players[4],
                             const int colourBySeat[4], const int planeSkinBySeat[4]) {
    using engine::ui::Helper;
    m_ownPlace = -1;
    for (int k = 0; k < 4; ++k) {
        m_order[k] = order[k];
        // An unknown own colour is -1, the same as an empty place, so it is ruled out before
        // comparing.
        if (ownColour >= 0 && order[k] == ownColour) m_ownPlace = k;
    }
    for (int k = 0; k < 2; ++k)
        if (auto* gold = dynamic_cast<engine::ui::Text*>(Helper::seekWidgetByName(m_widget, fmt("Label_addGold_%d", k))))
            gold->setString(fmt("%d", NetFlyMatch::PlaceGold(variant, k)));
    for (int k = 0; k < 4; ++k) {
        const int colour = order[k];
        auto* name = dynamic_cast<engine::ui::Text*>(Helper::seekWidgetByName(m_widget, fmt("Label_playerName_%d", k)));
        const player_info* holder = nullptr;
        int seat = -1;
        // Finds who sits on the seat that holds this colour. The seat's range is checked before it
        // indexes colourBySeat. A colour whose player has gone keeps its plane, with skin 0, but
        // shows no name.
        for (int i = 0; colour >= 0 && i < 4; ++i)
            if (players[i].userId != 0 && players[i].seat >= 0 && players[i].seat < 4 &&
                colourBySeat[players[i].seat] == colour) {
                holder = &players[i];
                seat = players[i].seat;
            }
        if (name) {
            name->setVisible(holder != nullptr);
            if (holder) name->setString(holder->nickname);
        }
        if (auto* plane = dynamic_cast<engine::ui::ImageView*>(Helper::seekWidgetByName(m_widget, fmt("Image_playerPlane_%d", k)))) {
            plane->setVisible(colour >= 0);
            if (colour >= 0)
                plane->loadTexture(variant == NetFlyBoardGeometry::FIGHT
                                       ? fmt("NetFlyGameLayer/fightFly/fight_plane_%d_2.png", colour)
                                       : fmt("NetFlyGameLayer/ludoFly/Airplane_%d_%d.png", colour,
                                             seat >= 0 ? planeSkinBySeat[seat] : 0));
        }
    }
    const int r = m_ownPlace;
    // Without an own place nothing is highlighted and the rows stay as the layout has them.
    if (r < 0) return;
    auto* rank = dynamic_cast<engine::ui::ImageView*>(Helper::seekWidgetByName(m_widget, fmt("Image_31_%d", r)));
    if (rank) rank->loadTexture(fmt("NetFlyEndLayer/imgUserRank_%d.png", r));
    if (auto* name = dynamic_cast<engine::ui::Text*>(Helper::seekWidgetByName(m_widget, fmt("Label_playerName_%d", r)))) {
        name->setPositionX(622);
        name->setTextColor(engine::Color4B(255, 121, 22, 255));
    }
    // The first two places carry gold, so their badge stands higher, at y = 701, with room for the
    // gold at y = 574. For the other two, badge and strip move to y = 640.
    if (r <= 1) {
        if (rank) rank->setPosition(engine::Vec2(360, 701));
    } else {
        if (auto* bottom = Helper::seekWidgetByName(m_widget, "Image_120")) bottom->setPosition(engine::Vec2(360, 640));
        if (rank) rank->setPosition(engine::Vec2(360, 640));
    }
    if (auto* w = Helper::seekWidgetByName(m_widget, fmt("Image_msgBottom_%d", r))) w->setPositionX(622);
    if (auto* w = Helper::seekWidgetByName(m_widget, fmt("Image_gold_%d", r))) {
        w->setPosition(engine::Vec2(287, 574));
        w->setVisible(r <= 1);
    }
    if (auto* w = dynamic_cast<engine::ui::Text*>(Helper::seekWidgetByName(m_widget, fmt("Label_addGold_%d", r)))) {
        w->setPosition(engine::Vec2(409, 574));
        w->setFontSize(45);
        w->setVisible(true);
    }
    if (auto* w = Helper::seekWidgetByName(m_widget, fmt("Image_playerPlane_%d", r))) w->setPositionX(622);
}

// Looks at the first two places only, since those have gold. With kinds {0, 3, 0, 0}, seat 1
// holding colour 2 and colour 2 first, the picture and label of place 0 are hidden; a kind of 1
// keeps its gold.
void NetFlyEndLayer::setPlayerOverType(const int kindsBySeat[4], const int colourBySeat[4]) {
    for (int s = 0; s < 4; ++s) {
        if (kindsBySeat[s] <= 1) continue;
        for (int k = 0; k < 2; ++k) {
            // A seat without a colour would otherwise match an empty place, as both are -1.
            if (colourBySeat[s] < 0 || m_order[k] != colourBySeat[s]) continue;
            if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_gold_%d", k))) w->setVisible(false);
            if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Label_addGold_%d", k))) w->setVisible(false);
        }
    }
}
