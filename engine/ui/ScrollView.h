#pragma once
// A scrolled panel: a view (this widget, clipping on) over an inner container at least as big
// as the view. Children added to the scroll view go into the inner container. Dragging moves
// the container along the allowed direction, held inside its bounds (no bounce, no inertia),
// whether the drag starts on the view or on a widget inside it: once a drag has gone further
// than getDragThreshold() from where it started, the widget under the finger loses the touch
// (its touch ends as CANCELED) and the view scrolls. Timed scrolls advance with the frames.
//
// Bounds: the container's x lies in [view width - inner width, 0] and its y in
// [view height - inner height, 0]. Vertical percent 0 is the top, 100 the bottom; horizontal
// percent 0 is the left edge, 100 the right.
#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        AUTOSCROLL_ENDED,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    ScrollView();
    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return m_direction; }

    Layout* getInnerContainer() const { return m_innerContainer; }
    // Grown to the view size where smaller. The distance of the container's top from the view's
    // top is kept (so a freshly sized container shows its top-left corner).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Held inside the bounds.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // ---- scrolling in code: `seconds` 0 jumps; attenuated eases out instead of moving evenly ----
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    bool isAutoScrolling() const { return m_autoScrolling; }
    void stopAutoScroll();

    void addEventListener(const ccScrollViewCallback& callback) { m_scrollCallback = callback; }
    // How far a drag goes before the view takes it over (points).
    static float getDragThreshold() { return 10.f; }
    bool isDragging() const { return m_dragging; }

    // ---- the children live in the inner container ----
    // (The node's other addChild forms end up here.)
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // These hide the node's own: they answer for the inner container's children.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    std::string getDescription() const override { return "ScrollView"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;

    // The drag, whoever received the touch.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // Moves the container by delta along the allowed axes, inside the bounds.
    void moveInnerContainer(const Vec2& delta);
    // Sets the container's position (clamped) and tells the listeners what happened.
    void placeInnerContainer(const Vec2& position);
    Vec2 clampPosition(const Vec2& position) const;
    Vec2 minPosition() const;  // the most negative corner of the bounds
    void startAutoScrollTo(const Vec2& target, float seconds, bool attenuated);
    void autoScrollStep(float dt);
    virtual void onAutoScrollEnded();
    void dispatchEvent(EventType type);

    Layout* m_innerContainer = nullptr;  // an ordinary child
    Direction m_direction = Direction::VERTICAL;
    ccScrollViewCallback m_scrollCallback;

    bool m_dragging = false;
    bool m_pressed = false;
    Vec2 m_dragStart;
    Vec2 m_dragLast;

    bool m_autoScrolling = false;
    bool m_autoAttenuated = false;
    float m_autoDuration = 0.f;
    float m_autoElapsed = 0.f;
    Vec2 m_autoStart;
    Vec2 m_autoTarget;
};

}  // namespace ui
}  // namespace engine
