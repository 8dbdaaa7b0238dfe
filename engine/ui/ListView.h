#pragma once
// A scroll view whose children are items laid out one after another: top to bottom (vertical,
// the default) or left to right (horizontal), `itemsMargin` apart, placed across by the gravity.
// The inner container grows with the items. A widget added as a child becomes an item.
// A touch on an item tells the listener ON_SELECTED_ITEM_START and, when it ends without a
// drag, ON_SELECTED_ITEM_END; getCurSelectedIndex() is that item's index.
#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    ListView();
    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    // At `index` (0 to the item count).
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    // Null outside 0 to count - 1.
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const;
    // -1 when not an item.
    ssize_t getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return m_gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }
    void setDirection(Direction direction) override;
    // Lays the items out again (after an item changed its size).
    void refreshView() { doLayout(); }
    void doLayout();

    ssize_t getCurSelectedIndex() const { return m_curSelectedIndex; }
    // Hides the scroll view's: a list view tells its own events.
    void addEventListener(const ccListViewCallback& callback) { m_listCallback = callback; }

    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    std::string getDescription() const override { return "ListView"; }

protected:
    void onSizeChanged() override;
    // The item that holds `widget` (itself or an ancestor), or null.
    Widget* itemHolding(Widget* widget) const;
    // Forgets the items that left the inner container by other ways (removeFromParent).
    void pruneItems() const;

    // Children of the inner container, in list order; held so that one removed behind the
    // list's back is never a dangling pointer here.
    mutable std::vector<RefPtr<Widget>> m_itemRefs;
    mutable std::vector<Widget*> m_items;
    Gravity m_gravity = Gravity::CENTER_HORIZONTAL;
    float m_itemsMargin = 0.f;
    ssize_t m_curSelectedIndex = -1;
    ccListViewCallback m_listCallback;
    bool m_layingOut = false;
};

}  // namespace ui
}  // namespace engine
