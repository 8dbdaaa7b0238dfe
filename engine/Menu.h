#pragma once
// A menu: a full-window layer of menu items with its own one-by-one touch listener, which
// swallows the touches it claims. A touch that begins on an enabled, visible item selects it;
// moving onto another item selects that one instead (off every item: none); releasing activates
// the item selected then. Nothing is claimed while the menu is disabled or it or an ancestor is
// hidden.
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };
    static const int kDefaultPadding = 5;

    static Menu* create();
    // Menu::create(a, b, nullptr): nulls are skipped.
    template <typename... Rest>
    static Menu* create(MenuItem* first, Rest... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    Menu();
    bool init() override;
    // Centred in the window, the items added with z-order 0, 1, ...; the listener bound.
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    State getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // The topmost enabled, visible item whose rectangle holds the touch (in the item's own
    // space, so turned and scaled items hit where they are drawn); null when none.
    virtual MenuItem* getItemForTouch(Touch* touch);
    MenuItem* getItemForWorldPoint(const Vec2& worldPoint);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void removeChild(Node* child, bool cleanup = true) override;

    std::string describe() const override;

protected:
    // The listener the menu registered (retained by the dispatcher); subclasses may adjust it.
    EventListenerTouchOneByOne* m_touchListener = nullptr;
    State m_state = State::WAITING;
    MenuItem* m_selectedItem = nullptr;
    bool m_enabled = false;
};

}  // namespace engine
