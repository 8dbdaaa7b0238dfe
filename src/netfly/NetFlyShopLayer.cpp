/*
 * Builds one page of the shop and turns touches on it into buy, use and exchange requests.
 * createLayer runs initWithMode and initUI; on an article page, showShopGoods then lays out the
 * buttons from the catalogue in UserInfoManager and refreshOwnGoods marks the owned ones. A
 * button's tag gives its position, and goodsIdAt turns the position into a goods id, so layout,
 * touch and refresh must share the same formulas. Balances and ownership are only read here; they
 * change in the store when the server answers, and the refresh methods then show them. Switching
 * page puts a new layer in place of this one.
 */
#include "netfly/NetFlyShopLayer.h"

#include <algorithm>
#include <new>

#include "common/PUB_String.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetMsgManager.h"
#include "netfly/UserInfoManager.h"
#include "shell/AudioHelper.h"
#include "shell/MyUserHelper.h"
#include "shell/SceneRegistry.h"
#include "shell/XMLFileUnit.h"

namespace {

const char kLayerName[] = "Net_fly_shop_layer";
const char kWidgetName[] = "shop_layer_widget";
const char kPopupName[] = "shop_popup_layer";
const char kWaitName[] = "go_game_cant_touch_layer";
const char kContentTable[] = "NetFlyContent.xml";
// The wait layer has to lie above the popup, so that it also covers the popup's buttons while a
// request is under way.
const int kPopupZ = 8;
const int kWaitZ = 10;
const float kLeftColumnX = 150;
const float kRightColumnX = 445;
const float kRowPitch = 290;
const float kFirstRowBelowTop = 170;

// Accepts a null root, so the callers need no check of their own when a layout or a popup could
// not be loaded.
engine::ui::Widget* seek(engine::Node* root, const char* name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

void setText(engine::Node* root, const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(seek(root, name.c_str()))) label->setString(text);
}

// Loads the table anew on each call, so fetch a text once before a loop rather than inside it.
std::string content(const char* key) {
    XMLFileUnit table;
    table.init(kContentTable);
    return table.getStringByKey(key);
}

// Modes 2, 3 and 4 give types 0, 1 and 2. A goods id divided by PAGE_SIZE is compared with this
// type to tell which page an article belongs to.
int goodsType(int mode) { return mode - NetFlyShopLayer::MODE_PLANE; }

bool isArticlePage(int mode) { return mode >= NetFlyShopLayer::MODE_PLANE && mode <= NetFlyShopLayer::MODE_HEAD_FRAME; }

}  // namespace

// Row i belongs to the button with tag TAG_FIRST_GOLD_OFFER + i and to the label
// Label_diamondNum_i, so the order of the rows must follow the layout.
const int NetFlyShopLayer::kGoldOffers[GOLD_OFFER_COUNT][2] = {
    {10, 1000}, {50, 5500}, {150, 17000}, {300, 35000}, {500, 60000}, {1000, 130000},
};

NetFlyShopLayer* NetFlyShopLayer::createLayer(int mode) {
    auto* layer = new (std::nothrow) NetFlyShopLayer();
    if (!layer) return nullptr;
    // Until autorelease is called the layer belongs to this function, so a failed init deletes it
    // directly.
    if (!layer->initWithMode(mode)) {
        delete layer;
        return nullptr;
    }
    layer->setName(kLayerName);
    layer->autorelease();
    return layer;
}

NetFlyShopLayer::~NetFlyShopLayer() = default;

bool NetFlyShopLayer::initWithMode(int mode) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 150))) return false;
    // Set before initUI, which picks the layout and the kind of content by the mode.
    m_mode = mode;
    initUI();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches that no widget of the page takes end here, so they do not reach the lobby
    // underneath.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        m_touchStartX = m_touchX = touch->getLocation().x;
        m_touchStartY = m_touchY = touch->getLocation().y;
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        m_touchX = touch->getLocation().x;
        m_touchY = touch->getLocation().y;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void NetFlyShopLayer::initUI() {
    const char* layout = m_mode == MODE_GOLD ? "NetFlyShoppingLayer_gold.json" : "NetFlyShoppingLayer_piece.json";
    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layout);
    // Without a layout the layer still counts as created, only empty. The other methods reach
    // widgets through seek, which copes with the null root.
    if (!m_root) return;
    m_root->setName(kWidgetName);
    addChild(m_root);
    auto hook = [this](int tag) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(m_root, tag)))
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchButton(sender, type); });
    };
    // These tags are looked up before any article button exists. Dice articles use tags 130 to
    // 159, which include TAG_OTHER_PAGE (152), so a later search could meet an article instead.
    for (int tag : {int(TAG_CLOSE), 63, 65, 66, 67, int(TAG_OTHER_PAGE)}) hook(tag);
    if (m_mode == MODE_GOLD) {
        for (int i = 0; i < GOLD_OFFER_COUNT; ++i) {
            hook(TAG_FIRST_GOLD_OFFER + i);
            setText(m_root, PUB_strformat("Label_diamondNum_%d", i), PUB_strformat("%d", kGoldOffers[i][0]));
        }
    } else {
        // The buttons must exist before refreshOwnGoods, which finds them by tag and changes their
        // children.
        showShopGoods();
        refreshOwnGoods();
    }
    refreshUserMoney(UserInfoManager::GetInstance()->getUserGameInfo());
}

// The unit words come from the content table. For example 150000000 gives "1.50" and the larger
// unit, 25000 gives "2.50" and the smaller one, and 9999 stays a plain number. The cast to int
// sees no value above 9999.
std::string NetFlyShopLayer::formatGold(long long gold) {
    if (gold > 99999999) return PUB_strformat("%.2f %s", gold / 100000000.0, content("go_gold_num_yi").c_str());
    if (gold > 9999) return PUB_strformat("%.2f %s", gold / 10000.0, content("go_gold_num_wan").c_str());
    return PUB_strformat("%d", static_cast<int>(gold));
}

void NetFlyShopLayer::refreshUserMoney(const user_gamesinfo* wealth) {
    // With no wealth record the labels keep what they show.
    if (!wealth) return;
    setText(m_root, "Label_goldNum", formatGold(wealth->gold));
    setText(m_root, "Label_diamondNum", PUB_strformat("%d", static_cast<int>(wealth->diamonds)));
}

// Plane skins are not shown in id order: position 0 is id 1, positions 1 to 3 are ids 8 to 10, and
// position 4 starts again at id 2. The other pages run straight on from their block of 30, so dice
// position 0 is id 31 and head frame position 0 is id 61.
int NetFlyShopLayer::goodsIdAt(int mode, int position) {
    if (mode == MODE_PLANE) {
        if (position == 0) return 1;
        return position <= 3 ? position + 7 : position - 2;
    }
    return goodsType(mode) * PAGE_SIZE + position + 1;
}

// Pictures are numbered by position, not by goods id. Plane position 1 uses imgBuyPlane_0 because
// position 0 has a picture of its own, while head frame files count from 1.
std::string NetFlyShopLayer::articlePicture(int mode, int position) {
    switch (mode) {
        case MODE_PLANE:
            return position == 0 ? "NetFlyShoppingLayer/imgBuyPiece_0.png"
                                 : PUB_strformat("NetFlyShoppingLayer/imgBuyPlane_%d.png", position - 1);
        case MODE_DICE:
            return position == 0 ? "NetFlyGameLayer/dice_6.png" : PUB_strformat("dice/%d/dice_6.png", position);
        default:
            return PUB_strformat("common/headFrame/%d.png", position + 1);
    }
}

// Counts the page's articles first, because the height of the scrolled area must be set before
// showGoods places buttons measured from its top.
void NetFlyShopLayer::showShopGoods() {
    auto* view = dynamic_cast<engine::ui::ScrollView*>(seek(m_root, "ScrollView_layer"));
    if (!view) return;
    UserInfoManager* store = UserInfoManager::GetInstance();
    int count = 0;
    for (int i = 0; i < store->getGoodCount(); ++i) {
        const goods_info* good = store->getGoodInfoByIndex(i);
        if (good && good->goodsId / PAGE_SIZE == goodsType(m_mode)) ++count;
    }
    const int rows = (count + 1) / 2;
    const engine::Size viewSize = view->getContentSize();
    // Two articles share a row. Ten articles make 5 rows, so the height is 170 + 290 * 4 + 145 =
    // 1475, unless the view itself is taller. The max with 0 keeps an empty page from getting a
    // negative row count.
    const float height = std::max(viewSize.height, kFirstRowBelowTop + kRowPitch * std::max(rows - 1, 0) + kRowPitch / 2);
    view->setInnerContainerSize(engine::Size(viewSize.width, height));
    m_shownCount = 0;
    for (int p = 0; p < count; ++p) {
        const goods_info* good = store->findGoodByID(goodsIdAt(m_mode, p));
        // An id missing from the catalogue leaves its place on the page empty and is not counted
        // as shown.
        if (!good) continue;
        showGoods(p, good);
        ++m_shownCount;
    }
    view->jumpToTop();
    auto* slider = dynamic_cast<engine::ui::Slider*>(seek(m_root, "Slider_goods"));
    // The slider is optional: without it the goods are already in place and the view still
    // scrolls.
    if (!slider) return;
    slider->setPercent(0);
    // The view and the slider drive each other: scrolling moves the slider, and dragging the
    // slider moves the view. Each side reacts to a single event type.
    view->addEventListener([view, slider](engine::Ref*, engine::ui::ScrollView::EventType type) {
        if (type == engine::ui::ScrollView::EventType::SCROLLING)
            slider->setPercent(static_cast<int>(view->getScrolledPercentVertical()));
    });
    slider->addEventListener([view, slider](engine::Ref*, engine::ui::Slider::EventType type) {
        if (type == engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED)
            view->jumpToPercentVertical(static_cast<float>(slider->getPercent()));
    });
}

// Creates the button in its unowned look, with price and currency icon. The names given to the
// children here are the ones refreshOwnGoods searches for, so both must change together.
void NetFlyShopLayer::showGoods(int position, const goods_info* good) {
    auto* view = dynamic_cast<engine::ui::ScrollView*>(seek(m_root, "ScrollView_layer"));
    if (!view || !good) return;
    engine::ui::Button* button = engine::ui::Button::create("NetFlyShoppingLayer/imgbuyBottom.png");
    if (!button) return;
    const float top = view->getInnerContainerSize().height;
    // Plane articles get tags from 100, dice from 130 and head frames from 160. touchShopButton
    // and refreshOwnGoods rebuild the same sum.
    button->setTag(goodsType(m_mode) * PAGE_SIZE + ARTICLE_TAG_BASE + position);
    // Even positions go left and odd ones right. Position 3 is in the right column of the second
    // row, at top - 170 - 290; y grows upwards, so lower rows subtract more.
    button->setPosition(engine::Vec2(position % 2 == 0 ? kLeftColumnX : kRightColumnX,
                                     top - kFirstRowBelowTop - kRowPitch * (position / 2)));
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchShopButton(sender, type); });
    const engine::Size box = button->getContentSize();
    engine::Sprite* picture = engine::Sprite::create(articlePicture(m_mode, position));
    if (picture) {
        picture->setPosition(engine::Vec2(box.width / 2, box.height * 0.6f));
        if (m_mode == MODE_DICE) picture->setScale(0.9f);
        button->addChild(picture, 1);
    }
    // Currency 2 means a price in diamonds; any other value is treated as gold, here and in
    // touchShopButton.
    engine::Sprite* icon = engine::Sprite::create(good->currency == 2 ? "NetFlyShoppingLayer/imgOneDiamond.png"
                                                                      : "NetFlyShoppingLayer/imgGold.png");
    if (icon) {
        icon->setName("img_goods_money");
        icon->setPosition(engine::Vec2(box.width * 0.3f, box.height * 0.15f));
        button->addChild(icon, 1);
    }
    engine::ui::Text* price = engine::ui::Text::create(PUB_strformat("%d", good->price), "", 26);
    if (price) {
        price->setName("text_need_money_num");
        price->setPosition(engine::Vec2(box.width * 0.6f, box.height * 0.15f));
        button->addChild(price, 1);
    }
    engine::Sprite* using_ = engine::Sprite::create("NetFlyShoppingLayer/imgUsing.png");
    if (using_) {
        using_->setName("img_good_using");
        using_->setPosition(engine::Vec2(box.width * 0.8f, box.height * 0.85f));
        // Hidden until refreshOwnGoods finds the article in use.
        using_->setVisible(false);
        button->addChild(using_, 2);
    }
    view->addChild(button, 1);
}

// Can be called again after each answer from the server: an icon already removed is simply not
// found, and text and mark are set from the current record. Owned articles show the "use" text
// instead of a price, and the one in use shows the mark and no text.
void NetFlyShopLayer::refreshOwnGoods() {
    auto* view = dynamic_cast<engine::ui::ScrollView*>(seek(m_root, "ScrollView_layer"));
    if (!view) return;
    UserInfoManager* store = UserInfoManager::GetInstance();
    const std::string useText = content("net_fly_click_use");
    for (int i = 0; i < store->getOwnGoodCount(); ++i) {
        const goods_using_info* own = store->getOwnGoodInfoByIndex(i);
        if (!own || own->goodsId / PAGE_SIZE != goodsType(m_mode)) continue;
        for (int p = 0; p < PAGE_SIZE; ++p) {
            // Searches for the position by running goodsIdAt forwards, since the plane order has
            // no simple inverse. The first match wins: plane id 8 comes from position 1 and again
            // from position 10, and position 1 is taken.
            if (goodsIdAt(m_mode, p) != own->goodsId) continue;
            engine::Node* button = view->getChildByTag(goodsType(m_mode) * PAGE_SIZE + ARTICLE_TAG_BASE + p);
            if (!button) break;
            // In use by the received record of this article, whatever its place in the list.
            const bool inUse = own->inUse == 1;
            if (engine::Node* icon = button->getChildByName("img_goods_money")) icon->removeFromParent();
            if (auto* price = dynamic_cast<engine::ui::Text*>(button->getChildByName("text_need_money_num")))
                price->setString(inUse ? "" : useText);
            if (engine::Node* mark = button->getChildByName("img_good_using")) mark->setVisible(inUse);
            break;
        }
    }
}

// An owned article is put in use, an affordable one opens the confirm popup, and one short of gold
// opens the popup that leads to the gold page. When diamonds are short nothing happens.
void NetFlyShopLayer::touchShopButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !isArticlePage(m_mode)) return;
    const int first = goodsType(m_mode) * PAGE_SIZE + ARTICLE_TAG_BASE;
    // The inverse of the tag built in showGoods: on the dice page tag 135 gives position 5, and so
    // goods id 36.
    const int position = button->getTag() - first;
    if (position < 0 || position >= PAGE_SIZE) return;
    const int goodsId = goodsIdAt(m_mode, position);
    UserInfoManager* store = UserInfoManager::GetInstance();
    if (store->isOwnGood(goodsId)) {
        // No request goes out for an article that is already in use.
        if (!store->isUsingGood(goodsId)) send(NetFlyProtocol::MSG_USE_GOODS, NetFlyProtocol::EncodeUseGoods(store->getUserID(), goodsId));
        return;
    }
    const goods_info* good = store->findGoodByID(goodsId);
    if (!good) return;
    const bool inDiamonds = good->currency == 2;
    const int balance = inDiamonds ? store->getUserDiamond() : store->getUserGold();
    if (balance >= good->price) {
        // Nothing is bought yet. The id waits here until the popup's confirm button sends it or a
        // button of the popup clears it.
        m_chosenGoods = goodsId;
        openPopup("GoShoppingPopupLayer.json");
        engine::Node* popup = getChildByName(kPopupName);
        if (auto* picture = dynamic_cast<engine::ui::ImageView*>(seek(popup, "Image_goods")))
            picture->loadTexture(articlePicture(m_mode, position));
        if (auto* icon = dynamic_cast<engine::ui::ImageView*>(seek(popup, "Image_twoDiamond")))
            icon->loadTexture(inDiamonds ? "NetFlyShoppingLayer/imgOneDiamond.png" : "NetFlyShoppingLayer/imgGold.png");
        setText(popup, "Label_moneyNum", PUB_strformat("%d", good->price));
    } else if (!inDiamonds) {
        // Tells the confirm button in touchButton to open the gold page instead of sending a
        // purchase.
        m_pendingPage = 1;
        openPopup("GoShoppingPopupLayer_diamond.json");
    }
}

void NetFlyShopLayer::openPopup(const char* layout) {
    // One popup at a time: the old one goes first, so that a later search by name finds the new
    // one.
    removeChildByName(kPopupName);
    engine::ui::Widget* popup = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layout);
    if (!popup) return;
    popup->setName(kPopupName);
    // The search stays inside the popup, so its tags need not differ from those of the page's
    // widgets.
    for (int tag : {int(TAG_POPUP_CLOSE), int(TAG_POPUP_CONFIRM)})
        if (auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(popup, tag)))
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchButton(sender, type); });
    addChild(popup, kPopupZ);
}

// Serves the buttons of both the page and the popup and tells them apart by tag. Branches that
// remove the layer do so as their last step, because removal can free this object.
void NetFlyShopLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (ns_common::MyUserHelper::getInstance()->GetMusicSwitch() == 1) AudioPlaySound("btnPress.mp3");
    const int tag = button->getTag();
    UserInfoManager* store = UserInfoManager::GetInstance();
    if (tag == TAG_CLOSE) {
        removeFromParentAndCleanup(true);
    } else if (tag == 63 || tag == 65 || tag == 66 || tag == 67) {
        // Tags 63, 65, 66 and 67 minus 63 are exactly the modes 0, 2, 3 and 4. Tag 64 is left out
        // because 1 is not a mode.
        openPage(tag - TAG_FIRST_PAGE);
    } else if (tag >= TAG_FIRST_GOLD_OFFER && tag < TAG_FIRST_GOLD_OFFER + GOLD_OFFER_COUNT) {
        if (m_mode != MODE_GOLD) return;
        const int* offer = kGoldOffers[tag - TAG_FIRST_GOLD_OFFER];
        // offer[0] is the price in diamonds and offer[1] the gold. The third offer, tag 94, needs
        // 150 diamonds and sends +17000 gold and -150 diamonds.
        if (store->getUserDiamond() < offer[0]) return;
        // The message carries changes: the offer's gold in, its diamonds out.
        send(NetFlyProtocol::MSG_WEALTH_CHANGE, NetFlyProtocol::EncodeWealthChange(store->getUserID(), offer[1], -offer[0], 1));
        createProcess();
    } else if (tag == TAG_OTHER_PAGE) {
        openPage(m_mode == MODE_GOLD ? MODE_PLANE : MODE_GOLD);
    } else if (tag == TAG_POPUP_CLOSE) {
        m_chosenGoods = -1;
        removeChildByName(kPopupName);
    } else if (tag == TAG_POPUP_CONFIRM) {
        if (m_pendingPage == 0) {
            // A confirm without a chosen article sends nothing and only closes the popup.
            if (isArticlePage(m_mode) && m_chosenGoods >= 0) {
                createProcess();
                send(NetFlyProtocol::MSG_BUY_GOODS, NetFlyProtocol::EncodeBuyGoods(store->getUserID(), m_chosenGoods, 2));
            }
            m_chosenGoods = -1;
            removeChildByName(kPopupName);
        } else {
            // Cleared before openPage, since this layer may no longer exist when that call
            // returns.
            m_pendingPage = 0;
            openPage(MODE_GOLD);
        }
    }
}

// Pages are separate layers, so a change of page builds a new one beside this one and then removes
// this one. The parent is read first because it is gone after the removal, and nothing may touch
// members after the last line.
void NetFlyShopLayer::openPage(int mode) {
    if (mode == m_mode) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    if (NetFlyShopLayer* page = createLayer(mode)) parent->addChild(page, SHOP_Z);
    removeFromParentAndCleanup(true);
}

// Covers the screen with an invisible layer that takes every touch, so a second request cannot be
// started before the answer. It stays until removeProcess is called, and a repeated call does not
// stack another.
void NetFlyShopLayer::createProcess() {
    if (getChildByName(kWaitName)) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    engine::LayerColor* wait = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (!wait) return;
    wait->setName(kWaitName);
    wait->setContentSize(visible);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    wait->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, wait);
    if (engine::Sprite* turning = engine::Sprite::create("common/process.png")) {
        turning->setName("Go_wait_process");
        turning->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        // One full turn every 1.5 seconds, repeated until the wait layer is removed.
        turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, -360)));
        wait->addChild(turning, 4);
    }
    addChild(wait, kWaitZ);
}

void NetFlyShopLayer::removeProcess() { removeChildByName(kWaitName); }

void NetFlyShopLayer::send(uint16_t id, const std::vector<uint8_t>& body) {
    NetMsgManager::GetInstance()->SendData(id, reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
}

// The host opens the shop's gold page on its own; in the app the lobby opens every page.
REGISTER_SCENE_FACTORY("NetFlyShopLayer", [] {
    engine::Scene* scene = engine::Scene::create();
    if (scene)
        if (NetFlyShopLayer* shop = NetFlyShopLayer::createLayer(NetFlyShopLayer::MODE_GOLD)) scene->addChild(shop, NetFlyShopLayer::SHOP_Z);
    return scene;
});
