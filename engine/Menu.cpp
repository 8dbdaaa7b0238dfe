/*
 * Builds a window-sized layer of items, lays them out in a column or row, and turns touches into
 * selection and activation. The listener's callbacks drive a two-state machine: a touch that
 * begins on an item moves it from WAITING to TRACKING_TOUCH, and the end or cancellation of that
 * touch moves it back. Hit testing goes through getItemForTouch both at the start and on each
 * move, so an override of it affects both. m_selectedItem is a plain pointer to a child and has to
 * be cleared when that child leaves.
 */
#include "engine/Menu.h"

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

Menu::Menu() = default;

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    m_enabled = true;
    Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    // With the anchor ignored, the position places the layer's origin, so child coordinate (0, 0)
    // falls on the window's centre. The align methods lay items out around that point.
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        if (!item) continue;
        addChild(item, z++);
    }
    m_selectedItem = nullptr;
    m_state = State::WAITING;
    // The listener captures this and is registered once; running init again on the same menu must
    // not add a second one.
    if (!m_touchListener) {
        auto* listener = EventListenerTouchOneByOne::create();
        if (!listener) return false;
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        m_touchListener = listener;
    }
    return true;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgetting the item here ends the tracking too, so later move and end events do not reach a
    // removed child.
    if (child == m_selectedItem) {
        m_selectedItem = nullptr;
        m_state = State::WAITING;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the one surplus gap the loop adds. Three items 40 high with
    // padding 5 give -5 + 3 * 45 = 130, so y starts at 65 and the centres land at 45, 0 and -45.
    float height = -padding;
    for (Node* child : m_children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* child : m_children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2.f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : m_children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.f;
    for (Node* child : m_children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.f, 0));
        x += w + padding;
    }
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    return touch ? getItemForWorldPoint(touch->getLocation()) : nullptr;
}

MenuItem* Menu::getItemForWorldPoint(const Vec2& worldPoint) {
    // Walks the children backwards so that, where items overlap, the later one in the list wins.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(worldPoint);
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local) &&
            ClippingNode::isWorldPointVisibleThroughClipping(item, worldPoint))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (m_state != State::WAITING || !m_enabled || !isVisibleWithAncestors()) return false;
    m_selectedItem = getItemForTouch(touch);
    if (!m_selectedItem) return false;
    m_state = State::TRACKING_TOUCH;
    m_selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (m_state != State::TRACKING_TOUCH) return;
    // Sliding off every item yields null but keeps tracking, so sliding back onto an item selects
    // it again.
    MenuItem* current = getItemForTouch(touch);
    if (current == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = current;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (m_state != State::TRACKING_TOUCH) return;
    RefPtr<Menu> keep(this);  // an item's callback may remove the menu
    RefPtr<MenuItem> item(m_selectedItem);
    // The state is reset before the callback runs, so the menu is ready for a new touch whatever
    // the callback does. The local reference keeps the item alive through unselected() and
    // activate().
    m_selectedItem = nullptr;
    m_state = State::WAITING;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (m_state != State::TRACKING_TOUCH) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_state = State::WAITING;
}

std::string Menu::describe() const {
    std::string out = "items=" + std::to_string(m_children.size());
    if (!m_enabled) out += " disabled";
    return out;
}

}  // namespace engine
