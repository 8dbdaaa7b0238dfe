/*
 * Moves an inner container behind a clipping view and reports the movement through one callback.
 * Drags and scrolls in code meet in placeInnerContainer, which clamps the position, sets it and
 * sends the events. Touches come in either through the view's own handlers or through
 * interceptTouchEvent for a widget inside, and both feed the same press, move and release steps.
 * Scrolls in code go through startAutoScrollTo, which jumps or schedules autoScrollStep for the
 * frames to come. Most methods use the inner container without a null check, so init must have
 * succeeded before they are called.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace engine {
namespace ui {
namespace {
// One key per view: startAutoScrollTo schedules under it and stopAutoScroll unschedules by it, so
// the two must use the same string.
const char* const kAutoScrollKey = "ui.ScrollView.autoScroll";
// Frame times add up with float error; a scroll of D seconds ends in the frame that reaches D.
constexpr float kTimeEpsilon = 1e-4f;

std::string directionName(ScrollView::Direction d) {
    switch (d) {
        case ScrollView::Direction::NONE: return "none";
        case ScrollView::Direction::VERTICAL: return "vertical";
        case ScrollView::Direction::HORIZONTAL: return "horizontal";
        case ScrollView::Direction::BOTH: return "both";
    }
    // Reached only by a value outside the enum; it gives every path a return value.
    return "vertical";
}

// %g drops trailing zeros, so 300.0 prints as "300" and 12.5 as "12.5".
std::string number(float v) {
    char buf[32];
    snprintf(buf, sizeof(buf), "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() { return createInstance<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_innerContainer = Layout::create();
    if (!m_innerContainer) return false;
    // The bounds arithmetic takes the container's position to be its lower left corner; another
    // anchor would shift the results of minPosition and clampPosition.
    m_innerContainer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    m_innerContainer->setPosition(0, 0);
    // The base call is deliberate: this class's own addChild forwards to the inner container,
    // which would then be added to itself.
    Layout::addChild(m_innerContainer, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// The container stays where it is. Drags obey the direction, while the scrollTo and jumpTo calls
// move along their axis whatever it is.
void ScrollView::setDirection(Direction direction) { m_direction = direction; }

// ---------------------------------------------------------------- the inner container

const Size& ScrollView::getInnerContainerSize() const { return m_innerContainer->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return m_innerContainer->getPosition(); }

// Sets the position directly instead of through placeInnerContainer, so a resize sends no scroll
// events. Example: view height 100, container 300 high at y -150, so its top is 50 above the
// view's. Growing it to 400 gives y = 100 - 400 + 50 = -250, and the top is again 50 above.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = m_contentSize;
    // A copy, since the container's size is changed below while the old height is still needed for
    // the offset.
    Size old = m_innerContainer->getContentSize();
    Vec2 pos = m_innerContainer->getPosition();
    // How far the container's top sits above the view's top (0 when aligned).
    float topOffset = std::min(0.f, view.height - (pos.y + old.height));
    // A container smaller than the view would leave room that belongs to no content, so each side
    // is raised to the view's.
    Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    m_innerContainer->setContentSize(fitted);
    pos.y = view.height - fitted.height - topOffset;
    m_innerContainer->setPosition(clampPosition(pos));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The container exists only once init has created it; a size change before that has nothing to
    // refit. Passing its present size lets setInnerContainerSize grow it to the new view and clamp
    // its position again.
    if (m_innerContainer) setInnerContainerSize(m_innerContainer->getContentSize());
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { placeInnerContainer(position); }

// A view 200 wide over a container 500 wide gives x -300. Where the container is no larger than
// the view the result is 0, which pins that axis.
Vec2 ScrollView::minPosition() const {
    const Size& inner = m_innerContainer->getContentSize();
    return Vec2(std::min(0.f, m_contentSize.width - inner.width),
                std::min(0.f, m_contentSize.height - inner.height));
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    Vec2 lo = minPosition();
    return Vec2(std::max(lo.x, std::min(0.f, position.x)), std::max(lo.y, std::min(0.f, position.y)));
}

// Drops the part of the delta along a locked axis; with NONE both parts become 0 and
// placeInnerContainer returns without an event.
void ScrollView::moveInnerContainer(const Vec2& delta) {
    Vec2 d = delta;
    if (m_direction == Direction::VERTICAL || m_direction == Direction::NONE) d.x = 0;
    if (m_direction == Direction::HORIZONTAL || m_direction == Direction::NONE) d.y = 0;
    placeInnerContainer(m_innerContainer->getPosition() + d);
}

// The common path for drags, timed steps and jumps. An unchanged position after clamping ends it
// early, so pushing against an edge sends nothing.
void ScrollView::placeInnerContainer(const Vec2& position) {
    Vec2 old = m_innerContainer->getPosition();
    Vec2 now = clampPosition(position);
    if (now == old) return;
    m_innerContainer->setPosition(now);
    // A listener may release the last outside reference to this view, and members are still read
    // after the first event.
    RefPtr<ScrollView> keep(this);
    dispatchEvent(EventType::SCROLLING);
    // Read after SCROLLING went out, because that listener may have resized the container. Exact
    // comparison with the bounds works because clamping returns the bound itself.
    Vec2 lo = minPosition();
    // Reaching an edge, not resting on it, is what the listeners hear.
    if (now.y == lo.y && old.y != lo.y && lo.y < 0) dispatchEvent(EventType::SCROLL_TO_TOP);
    // When the content fits, both bounds are 0. The lo < 0 tests on the top and right events keep
    // such an axis from reporting two opposite edges at once.
    if (now.y == 0 && old.y != 0) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    if (now.x == 0 && old.x != 0) dispatchEvent(EventType::SCROLL_TO_LEFT);
    if (now.x == lo.x && old.x != lo.x && lo.x < 0) dispatchEvent(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::dispatchEvent(EventType type) {
    if (m_scrollCallback) m_scrollCallback(this, type);
}

// ---------------------------------------------------------------- scrolling in code

float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    // Nothing to scroll on this axis: the answer is 0, and the division by lo is avoided. With lo
    // -200 and y -150 the result is 50 / 200 * 100 = 25.
    if (lo >= 0) return 0.f;
    return (m_innerContainer->getPositionY() - lo) / -lo * 100.f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    if (lo >= 0) return 0.f;
    // Both values are zero or negative, so the quotient is not negative: x -75 with lo -300 gives
    // 25.
    return m_innerContainer->getPositionX() / lo * 100.f;
}

// A new scroll replaces the running one. The target is clamped first, so the easing covers only
// the distance that can be travelled. A jump sends the movement events but does not reach
// onAutoScrollEnded; a timed scroll reaches it even when the start and the target are the same.
void ScrollView::startAutoScrollTo(const Vec2& target, float seconds, bool attenuated) {
    stopAutoScroll();
    Vec2 goal = clampPosition(target);
    if (seconds <= 0.f) {
        placeInnerContainer(goal);
        return;
    }
    m_autoScrolling = true;
    m_autoAttenuated = attenuated;
    m_autoDuration = seconds;
    m_autoElapsed = 0.f;
    m_autoStart = m_innerContainer->getPosition();
    m_autoTarget = goal;
    schedule([this](float dt) { autoScrollStep(dt); }, kAutoScrollKey);
}

// Computes the position from the start, the target and the elapsed time rather than adding up
// small moves, so uneven frames do not shift the end point.
void ScrollView::autoScrollStep(float dt) {
    if (!m_autoScrolling) return;
    m_autoElapsed += dt;
    float t = std::min(1.f, m_autoElapsed / m_autoDuration);
    if (m_autoElapsed + kTimeEpsilon >= m_autoDuration) t = 1.f;
    // Cubic ease-out: fast at first, slow at the end. Half the time (t 0.5) already covers 1 -
    // 0.125 = 0.875 of the way.
    float eased = m_autoAttenuated ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
    RefPtr<ScrollView> keep(this);
    placeInnerContainer(m_autoStart.lerp(m_autoTarget, eased));
    if (t >= 1.f) {
        // Stopped before the hook runs, so that a listener can start another scroll from
        // AUTOSCROLL_ENDED; in the other order this stop would cancel the new one.
        stopAutoScroll();
        onAutoScrollEnded();
    }
}

// Leaves the container where it is and sends no event, so an interrupted scroll does not report
// AUTOSCROLL_ENDED.
void ScrollView::stopAutoScroll() {
    if (!m_autoScrolling) return;
    m_autoScrolling = false;
    unschedule(kAutoScrollKey);
}

// A virtual hook, which PageView overrides to do its own work when a turn ends.
void ScrollView::onAutoScrollEnded() { dispatchEvent(EventType::AUTOSCROLL_ENDED); }

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    // y grows upwards, so the lowest allowed y is the one that lines up the container's top with
    // the view's.
    startAutoScrollTo(Vec2(m_innerContainer->getPositionX(), minPosition().y), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScrollTo(Vec2(m_innerContainer->getPositionX(), 0), seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    startAutoScrollTo(Vec2(0, m_innerContainer->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    startAutoScrollTo(Vec2(minPosition().x, m_innerContainer->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    float p = std::max(0.f, std::min(100.f, percent)) / 100.f;
    startAutoScrollTo(Vec2(m_innerContainer->getPositionX(), minPosition().y * (1.f - p)), seconds,
                      attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    float p = std::max(0.f, std::min(100.f, percent)) / 100.f;
    // No 1 - p here, because horizontal percent 0 is the left edge, where x is 0.
    startAutoScrollTo(Vec2(minPosition().x * p, m_innerContainer->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
    float px = std::max(0.f, std::min(100.f, percent.x)) / 100.f;
    float py = std::max(0.f, std::min(100.f, percent.y)) / 100.f;
    Vec2 lo = minPosition();
    startAutoScrollTo(Vec2(lo.x * px, lo.y * (1.f - py)), seconds, attenuated);
}

// With 0 seconds startAutoScrollTo places the container at once, so the attenuated flag has no
// effect in these jumps.
void ScrollView::jumpToTop() { scrollToTop(0, false); }
void ScrollView::jumpToBottom() { scrollToBottom(0, false); }
void ScrollView::jumpToLeft() { scrollToLeft(0, false); }
void ScrollView::jumpToRight() { scrollToRight(0, false); }
void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
void ScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    scrollToPercentBothDirection(percent, 0, false);
}

// ---------------------------------------------------------------- children

void ScrollView::addChild(Node* child, int localZOrder) { m_innerContainer->addChild(child, localZOrder); }

// A request to remove the inner container itself is ignored, since the other methods rely on it.
// Children placed directly on the view still go through Layout.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == m_innerContainer)
        m_innerContainer->removeChild(child, cleanup);
    else if (child != m_innerContainer)
        Layout::removeChild(child, cleanup);
}

// Empties the inner container but keeps it, so the view can be filled again.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_innerContainer->removeAllChildrenWithCleanup(cleanup);
}

const std::vector<Node*>& ScrollView::getChildren() const { return m_innerContainer->getChildren(); }

size_t ScrollView::getChildrenCount() const { return m_innerContainer->getChildrenCount(); }

Node* ScrollView::getChildByTag(int tag) const { return m_innerContainer->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const {
    return m_innerContainer->getChildByName(name);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) { m_innerContainer->removeChildByTag(tag, cleanup); }

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    m_innerContainer->removeChildByName(name, cleanup);
}

// ---------------------------------------------------------------- touches

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool claimed = Layout::onTouchBegan(touch, event);
    // The press starts only when the base class has marked the touch as a hit; without a press,
    // later moves are ignored.
    if (m_hitted) handlePressLogic(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    // Callbacks run by the base class may drop the last reference, and handleMoveLogic still needs
    // the members.
    RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch ends the drag just like a release; otherwise the pressed state would
    // outlast the touch.
    handleReleaseLogic(touch);
}

// Receives touches that belong to a widget inside the view. When the view takes no touches, the
// call goes on to Layout instead.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!m_touchEnabled || !touch) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED:
            handleMoveLogic(touch);
            // The drag is ours now: the widget under the finger will not see a release.
            if (m_dragging && sender != this) sender->setHighlighted(false);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic(touch);
            break;
    }
}

void ScrollView::handlePressLogic(Touch* touch) {
    // A running scroll would overwrite the dragged position on the next frame, so the finger stops
    // it where it is.
    stopAutoScroll();
    m_pressed = true;
    m_dragging = false;
    m_dragStart = touch->getLocation();
    m_dragLast = m_dragStart;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!m_pressed) return;
    Vec2 location = touch->getLocation();
    if (!m_dragging) {
        Vec2 travel = location - m_dragStart;
        // Only travel along the allowed axis counts: in a vertical view a move of (30, 8) measures
        // 8 and starts no drag, leaving the touch to the widget.
        if (m_direction == Direction::VERTICAL) travel.x = 0;
        if (m_direction == Direction::HORIZONTAL) travel.y = 0;
        if (m_direction == Direction::NONE || travel.length() <= getDragThreshold()) return;
        m_dragging = true;
    }
    // Until the drag starts, m_dragLast stays at the press point. The first delta therefore holds
    // the whole distance, and the content catches up with the finger instead of lagging by the
    // threshold.
    Vec2 delta = location - m_dragLast;
    // Advances even when the container is held at an edge, so turning the finger back moves the
    // content at once, without first retracing the overshoot.
    m_dragLast = location;
    moveInnerContainer(delta);
}

// The container stays where the last move put it. PageView overrides this to choose a page.
void ScrollView::handleReleaseLogic(Touch*) {
    m_pressed = false;
    m_dragging = false;
}

std::string ScrollView::describe() const {
    const Size& inner = getInnerContainerSize();
    const Vec2& pos = getInnerContainerPosition();
    std::string out = "direction=" + directionName(m_direction) + " inner=" + number(inner.width) + "x" +
                      number(inner.height) + " at (" + number(pos.x) + ", " + number(pos.y) + ")";
    std::string base = Layout::describe();
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
