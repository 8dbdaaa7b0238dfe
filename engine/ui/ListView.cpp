/*
 * Keeps an ordered list of item widgets inside the scroll view's inner container and places them
 * in a line. m_itemRefs owns the items and their order; m_items is a raw-pointer mirror that
 * insertions clear and pruneItems() rebuilds, so code must prune before reading it. Changes of
 * items, gravity, margin, direction or size end in doLayout(), which sizes the container and then
 * positions the items. interceptTouchEvent() lets the scroll view act first, then maps the touched
 * widget to its item and tells the listener.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

ListView::ListView() = default;

ListView* ListView::create() { return createInstance<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    // A list runs one way.
    if (direction == Direction::BOTH || direction == Direction::NONE) direction = Direction::VERTICAL;
    ScrollView::setDirection(direction);
    // A gravity of the other axis turns into centring: TOP from a horizontal list becomes
    // CENTER_HORIZONTAL once the list is vertical.
    if (direction == Direction::VERTICAL &&
        (m_gravity == Gravity::TOP || m_gravity == Gravity::BOTTOM || m_gravity == Gravity::CENTER_VERTICAL))
        m_gravity = Gravity::CENTER_HORIZONTAL;
    if (direction == Direction::HORIZONTAL &&
        (m_gravity == Gravity::LEFT || m_gravity == Gravity::RIGHT || m_gravity == Gravity::CENTER_HORIZONTAL))
        m_gravity = Gravity::CENTER_VERTICAL;
    doLayout();
}

void ListView::pruneItems() const {
    bool gone = false;
    for (const RefPtr<Widget>& item : m_itemRefs)
        if (item->getParent() != m_innerContainer) gone = true;
    // The sizes differ after an insertion, which clears m_items while m_itemRefs holds at least
    // one item, so the mirror is rebuilt even though nothing left.
    if (!gone && m_items.size() == m_itemRefs.size()) return;
    std::vector<RefPtr<Widget>> kept;
    for (const RefPtr<Widget>& item : m_itemRefs)
        if (item->getParent() == m_innerContainer) kept.push_back(item);
    m_itemRefs.swap(kept);
    m_items.clear();
    for (const RefPtr<Widget>& item : m_itemRefs) m_items.push_back(item.get());
}

const std::vector<Widget*>& ListView::getItems() const {
    pruneItems();
    return m_items;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<ssize_t>(getItems().size()));
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // A widget that already has a parent is ignored without notice; detach it first.
    if (!item || item->getParent()) return;
    pruneItems();
    // Out-of-range indexes are clamped: with three items, 10 appends at 3 and -2 inserts at 0.
    index = std::max<ssize_t>(0, std::min<ssize_t>(index, static_cast<ssize_t>(m_itemRefs.size())));
    m_itemRefs.insert(m_itemRefs.begin() + index, RefPtr<Widget>(item));
    m_innerContainer->addChild(item);
    m_items.clear();  // rebuilt by the prune
    doLayout();
}

void ListView::addChild(Node* child, int localZOrder) {
    auto* item = dynamic_cast<Widget*>(child);
    // Plain nodes and widgets that already have a parent go to the scroll view and get no place in
    // the list.
    if (!item || item->getParent()) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    pruneItems();
    m_itemRefs.push_back(RefPtr<Widget>(item));
    m_innerContainer->addChild(item, localZOrder);
    m_items.clear();
    doLayout();
}

void ListView::removeItem(ssize_t index) {
    if (Widget* item = getItem(index)) removeChild(item, true);
}

void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(getItems().size()) - 1); }

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

void ListView::removeChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);
    // The index is looked up before the removal, since afterwards the prune would have dropped the
    // item. For a child that is not an item, -1 can only match -1, which changes nothing.
    if (getIndex(dynamic_cast<Widget*>(child)) == m_curSelectedIndex) m_curSelectedIndex = -1;
    ScrollView::removeChild(child, cleanup);
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    m_curSelectedIndex = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    pruneItems();
    if (index < 0 || index >= static_cast<ssize_t>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
    if (!item) return -1;
    pruneItems();
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : it - m_items.begin();
}

void ListView::setGravity(Gravity gravity) {
    m_gravity = gravity;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    m_itemsMargin = margin;
    doLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    doLayout();
}

void ListView::doLayout() {
    // A call that arrives while a pass is running returns at once, so a size change set off by the
    // pass can't start another. The null check covers calls made before the inner container
    // exists.
    if (m_layingOut || !m_innerContainer) return;
    m_layingOut = true;
    pruneItems();
    const bool vertical = m_direction != Direction::HORIZONTAL;
    float total = 0.f;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Size& s = m_items[i]->getContentSize();
        // Scale counts by magnitude, so an item mirrored with a negative scale still takes up
        // room. Margins go between items only: heights 40, 60 and 50 with margin 10 make 170.
        total += vertical ? s.height * std::fabs(m_items[i]->getScaleY()) : s.width * std::fabs(m_items[i]->getScaleX());
        if (i + 1 < m_items.size()) total += m_itemsMargin;
    }
    setInnerContainerSize(vertical ? Size(m_contentSize.width, total) : Size(total, m_contentSize.height));
    // Placement uses the size the container reports, not the requested total, so the first
    // vertical item hangs from the real top edge even if the two differ.
    const Size inner = getInnerContainerSize();
    float cursor = vertical ? inner.height : 0.f;  // the top of the next item, or its left edge
    for (Widget* item : m_items) {
        const Size& cs = item->getContentSize();
        const float w = cs.width * std::fabs(item->getScaleX());
        const float h = cs.height * std::fabs(item->getScaleY());
        const Vec2& a = item->getAnchorPoint();
        Vec2 pos;
        if (vertical) {
            // y grows upwards, so the item's bottom is cursor - h and the anchor offset is added
            // to that. With cursor 170, height 40, anchor 0.5 and margin 10, y is 150 and the next
            // top is 120.
            pos.y = cursor - h + h * a.y;
            switch (m_gravity) {
                case Gravity::LEFT: pos.x = w * a.x; break;
                case Gravity::RIGHT: pos.x = inner.width - w + w * a.x; break;
                default: pos.x = (inner.width - w) * 0.5f + w * a.x; break;
            }
            cursor -= h + m_itemsMargin;
        } else {
            pos.x = cursor + w * a.x;
            switch (m_gravity) {
                case Gravity::TOP: pos.y = inner.height - h + h * a.y; break;
                case Gravity::BOTTOM: pos.y = h * a.y; break;
                default: pos.y = (inner.height - h) * 0.5f + h * a.y; break;
            }
            cursor += w + m_itemsMargin;
        }
        item->setPosition(pos);
    }
    m_layingOut = false;
}

Widget* ListView::itemHolding(Widget* widget) const {
    for (Node* n = widget; n; n = n->getParent()) {
        // Climbs until the node sits directly in this list's container. getIndex() then rejects a
        // child that was never entered as an item.
        if (n->getParent() != m_innerContainer) continue;
        auto* item = dynamic_cast<Widget*>(n);
        return getIndex(item) >= 0 ? item : nullptr;
    }
    return nullptr;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Holds the list through the listener calls, which may drop the last other reference to it.
    RefPtr<ListView> keep(this);
    // Read before the scroll view handles the event, because its handling of a release may reset
    // the flag.
    bool wasDragging = m_dragging;
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (!m_touchEnabled || type == TouchEventType::MOVED) return;
    Widget* item = itemHolding(sender);
    if (!item) return;
    if (type == TouchEventType::BEGAN) {
        // Stored before the callback, so the listener can ask getCurSelectedIndex() for the
        // touched item.
        m_curSelectedIndex = getIndex(item);
        if (m_listCallback) m_listCallback(this, EventType::ON_SELECTED_ITEM_START);
    } else if (type == TouchEventType::ENDED && !wasDragging) {
        m_curSelectedIndex = getIndex(item);
        if (m_listCallback) m_listCallback(this, EventType::ON_SELECTED_ITEM_END);
    }
}

}  // namespace ui
}  // namespace engine
