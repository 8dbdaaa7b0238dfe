/*
 * Gives widgets touch handling, a size set by content or caller, and renderers kept apart from
 * ordinary children. A touch passes from the listener to the onTouch methods, which update the
 * highlight, offer the event to the parent widgets and call the callbacks. Size changes end in the
 * virtual onSizeChanged(), where a subclass places its renderer. Since renderers live in
 * m_protected and not among the node's children, entering, leaving, drawing, opacity and colour
 * are forwarded to them here.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/ClippingNode.h"

namespace engine {
namespace ui {

Widget::Widget() = default;

Widget* Widget::create() { return createInstance<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Widget::~Widget() {
    // The listener's lambdas hold a bare pointer to this widget, so the listener has to go first.
    // The releases below balance the retain() in addProtectedChild().
    unregisterTouchListener();
    for (ProtectedEntry& entry : m_protected) entry.node->release();
    m_protected.clear();
}

// ---------------------------------------------------------------- touch

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (enabled)
        registerTouchListener();
    else
        unregisterTouchListener();
}

void Widget::registerTouchListener() {
    // Drops an earlier listener, so that one touch is not handled twice.
    unregisterTouchListener();
    // A fresh listener each time: the dispatcher takes a listener once.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(m_swallowTouches);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    // Kept so that the listener can be removed later and so that setSwallowTouches() can reach it.
    m_touchListener.reset(listener);
}

void Widget::unregisterTouchListener() {
    if (!m_touchListener) return;
    m_eventDispatcher->removeEventListener(m_touchListener.get());
    m_touchListener.reset();
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    if (m_bright) {
        // Without this reset, setBrightStyle() would see NORMAL as already set and return, leaving
        // the disabled look in place.
        m_brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (m_brightStyle == style) return;
    m_brightStyle = style;
    if (style == BrightStyle::HIGHLIGHT)
        onPressStateChangedToPressed();
    else if (style == BrightStyle::NORMAL)
        onPressStateChangedToNormal();
}

// The flag is kept even while the widget is dim, when only the disabled look is shown, because
// onTouchEnded() reads it to tell a click from a cancel.
void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    if (m_bright)
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    else
        onPressStateChangedToDisabled();
}

// Tests in the widget's own space, so rotation and scale are covered. With a scale of 2 and the
// lower-left corner at the world origin, world point (150, 80) becomes (75, 40), which is inside a
// 100 x 50 widget.
bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform t = getNodeToWorldTransform();
    // A node scaled to nothing covers no point (and its transform cannot be inverted).
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return false;
    Vec2 p = t.invert().apply(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(p);
}

// Walks all ancestors, plain nodes included, since either a clipping widget or a ClippingNode can
// hide the point. One that excludes it is enough to refuse the touch.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isClippingChildren() && !w->hitTest(worldPoint)) return false;
        auto* clip = dynamic_cast<ClippingNode*>(n);
        if (clip && !clip->containsWorldPoint(worldPoint)) return false;
    }
    return true;
}

// The walk ends at the first parent that is not a Widget, because getWidgetParent() gives null
// there.
bool Widget::isAncestorsEnabled() const {
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled()) return false;
    return true;
}

bool Widget::isTouchableAt(const Vec2& worldPoint) const {
    return m_enabled && isVisibleWithAncestors() && isAncestorsEnabled() && hitTest(worldPoint) &&
           isClippingParentContainsPoint(worldPoint);
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Cleared first, so that a refused touch does not leave the flag from an earlier one.
    // Returning false leaves the touch unclaimed.
    m_hitted = false;
    if (!touch || !m_touchEnabled) return false;
    Vec2 location = touch->getLocation();
    if (!isTouchableAt(location)) return false;
    RefPtr<Widget> keep(this);  // a callback may remove this widget
    m_hitted = true;
    m_touchBeganPosition = location;
    m_touchMovePosition = location;
    setHighlighted(true);
    if (m_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    RefPtr<Widget> keep(this);
    m_touchMovePosition = touch->getLocation();
    // Sliding off the widget, or out of a clipping ancestor's area, removes the highlight; sliding
    // back restores it.
    setHighlighted(hitTest(m_touchMovePosition) && isClippingParentContainsPoint(m_touchMovePosition));
    // After our own highlight: a scroll view above may take the touch over and unhighlight us.
    if (m_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touch) return;
    RefPtr<Widget> keep(this);
    m_touchEndPosition = touch->getLocation();
    if (m_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the ancestors have seen the event and before the highlight is cleared. If one of
    // them removed the highlight, the release counts as a cancel and no click follows.
    bool inside = m_highlighted;
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    // A cancel may come without a touch. The position and the parents are then skipped, but the
    // highlight is still cleared and the callback still told.
    if (touch) m_touchEndPosition = touch->getLocation();
    if (m_propagateTouchEvents && touch) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
}

// By default the event only climbs from parent to parent. A subclass that overrides this sees the
// touches of widgets below it, and has to call the base version to pass them on.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::pushDownEvent() {
    if (m_touchCallback) m_touchCallback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    if (m_touchCallback) m_touchCallback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    // The touch callback gets ENDED before the click callback runs, and a cancelled touch reaches
    // only the first of them.
    if (m_touchCallback) m_touchCallback(this, TouchEventType::ENDED);
    if (m_clickCallback) m_clickCallback(this);
}

void Widget::cancelUpEvent() {
    if (m_touchCallback) m_touchCallback(this, TouchEventType::CANCELED);
}

// ---------------------------------------------------------------- size

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
    // Goes to Node::setContentSize() directly, because the widget's own version would overwrite
    // m_customSize.
    if (ignore)
        Node::setContentSize(getVirtualRendererSize());
    else
        Node::setContentSize(m_customSize);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // Stored even while the content decides the size. A 200 x 50 set then has no visible effect
    // until ignoreContentAdaptWithSize(false) applies it.
    m_customSize = size;
    Node::setContentSize(m_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

Size Widget::getVirtualRendererSize() const { return Size::ZERO; }

// For subclasses to call after their renderer has changed. Under a custom size the widget keeps
// that size, but onSizeChanged() still runs so that the renderer is fitted again.
void Widget::updateContentSizeWithRendererSize(const Size& rendererSize) {
    Node::setContentSize(m_ignoreSize ? rendererSize : m_customSize);
    onSizeChanged();
}

void Widget::onSizeChanged() {}

void Widget::fitRenderer(Node* renderer, const Size& naturalSize) const {
    if (!renderer) return;
    renderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    renderer->setPosition(m_contentSize.width * 0.5f, m_contentSize.height * 0.5f);
    // A natural size of 100 x 20 in a 200 x 50 widget gives scales of 2 and 2.5, so proportions
    // may change. An empty renderer keeps scale 1, which also avoids dividing by zero.
    if (m_ignoreSize || naturalSize.width <= 0.f || naturalSize.height <= 0.f) {
        renderer->setScale(1.f, 1.f);
    } else {
        renderer->setScale(m_contentSize.width / naturalSize.width,
                           m_contentSize.height / naturalSize.height);
    }
}

Rect Widget::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// ---------------------------------------------------------------- renderers

void Widget::addProtectedChild(Node* child, int localZOrder) {
    if (!child) return;
    child->retain();
    ProtectedEntry entry{child, localZOrder, m_protectedArrival++};
    // Finds the place after entries of equal z, so renderers with the same z are drawn in the
    // order they were added: adding 0 to 0, 0, 1 puts it third.
    auto at = std::upper_bound(m_protected.begin(), m_protected.end(), entry,
                               [](const ProtectedEntry& a, const ProtectedEntry& b) { return a.z < b.z; });
    m_protected.insert(at, entry);
    // The child missed earlier updates, so it is given the current values now. In the same way it
    // must enter here if the widget is already running.
    child->updateDisplayedOpacity(m_displayedOpacity);
    child->updateDisplayedColor(m_displayedColor);
    if (m_running) child->onEnter();
}

void Widget::removeProtectedChild(Node* child) {
    auto it = std::find_if(m_protected.begin(), m_protected.end(),
                           [child](const ProtectedEntry& e) { return e.node == child; });
    // A node that is not a renderer of this widget, or null, is ignored.
    if (it == m_protected.end()) return;
    if (m_running) child->onExit();
    child->cleanup();
    m_protected.erase(it);
    // Comes last, since it may destroy the child. By then the list no longer refers to it.
    child->release();
}

void Widget::removeAllProtectedChildren() {
    while (!m_protected.empty()) removeProtectedChild(m_protected.back().node);
}

// Applies the widget's current opacity and colour to one renderer again, without passing through
// the whole tree.
void Widget::refreshRendererDisplay(Node* renderer) const {
    if (!renderer) return;
    renderer->updateDisplayedOpacity(m_displayedOpacity);
    renderer->updateDisplayedColor(m_displayedColor);
}

// The pointers are in drawing order and carry no extra reference, so they stay valid only while
// the renderers are held elsewhere.
std::vector<Node*> Widget::getProtectedChildren() const {
    std::vector<Node*> out;
    out.reserve(m_protected.size());
    for (const ProtectedEntry& e : m_protected) out.push_back(e.node);
    return out;
}

void Widget::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    visitContent(renderer, parentToWorld);
}

void Widget::visitContent(Renderer* renderer, const AffineTransform& parentToWorld) {
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    // Renderers are visited before the ordinary children and so lie behind them, whatever their z.
    // They take this widget's world transform, while Node::visit() is given the parent's.
    for (const ProtectedEntry& e : m_protected) e.node->visit(renderer, toWorld);
    Node::visit(renderer, parentToWorld);
}

void Widget::onEnter() {
    Node::onEnter();
    for (const ProtectedEntry& e : m_protected) e.node->onEnter();
}

void Widget::onExit() {
    // The reverse of onEnter(): renderers leave before the widget does.
    for (const ProtectedEntry& e : m_protected) e.node->onExit();
    Node::onExit();
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first because it works out m_displayedOpacity, which the renderers then
    // take as their parent value. The colour update below follows the same order.
    Node::updateDisplayedOpacity(parentOpacity);
    for (const ProtectedEntry& e : m_protected) e.node->updateDisplayedOpacity(m_displayedOpacity);
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (const ProtectedEntry& e : m_protected) e.node->updateDisplayedColor(m_displayedColor);
}

void Widget::describeField(std::string& out, const char* key, const std::string& value) {
    // The space goes in only between fields, so the first one starts the string. Two calls give
    // text="Hi" font="a.ttf"; quotes inside a value are not escaped.
    if (!out.empty()) out += ' ';
    out += key;
    out += "=\"";
    out += value;
    out += '"';
}

std::string Widget::describe() const {
    std::string out;
    // "dim" is reported only for an enabled widget, as disabling also turns brightness off. A
    // disabled widget that takes touches gives "disabled touch".
    if (!m_enabled) out += out.empty() ? "disabled" : " disabled";
    else if (!m_bright) out += out.empty() ? "dim" : " dim";
    if (m_touchEnabled) out += out.empty() ? "touch" : " touch";
    return out;
}

}  // namespace ui
}  // namespace engine
