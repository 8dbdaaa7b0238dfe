/*
 * Keeps a tree of nodes in which a parent holds one reference to each child, and passes placement,
 * opacity, colour and life-cycle events down that tree. Additions end in insertChild and removals
 * in detachChild, so ordering, listener counts and ownership are kept in those two and their
 * callers. Displayed opacity and colour are stored and pushed down on change, while transforms are
 * computed afresh on request. Schedules and actions live in shared managers; the node records
 * whether it has used them and hands over its paused state.
 */
#include "engine/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {
// One counter for the whole process, raised before use: the first insertion gets 1, so 0 means
// that a node was never inserted anywhere.
unsigned long long g_nextArrival = 0;
// Compared for change, not for size: whoever keeps an order of listeners taken from the tree must
// rebuild it when this differs from the value it saw.
unsigned long long g_treeGeneration = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

// The three managers are fetched once and kept as plain pointers, so they must outlive the node,
// whose destructor still calls them.
Node::Node()
    : m_scheduler(Director::getInstance()->getScheduler()),
      m_actionManager(Director::getInstance()->getActionManager()),
      m_eventDispatcher(Director::getInstance()->getEventDispatcher()) {}

Node* Node::create() { return createInstance<Node>(); }

bool Node::init() { return true; }

// Runs neither onExit nor cleanup for the children: they are just let go, and the managers are
// told to forget this node.
Node::~Node() {
    for (Node* child : m_children) {
        // A child retained elsewhere outlives this node, so its back pointer is cleared before the
        // reference is given up; otherwise it would point at freed memory.
        child->m_parent = nullptr;
        child->release();
    }
    // The subtree held nodes with listeners, so an order that still lists them is out of date.
    if (m_listenedNodes > 0) ++g_treeGeneration;
    m_children.clear();
    if (m_userObject) m_userObject->release();
    if (m_usedActions) m_actionManager->dropAllActionsFromTarget(this);
    if (m_usedScheduler) m_scheduler->unscheduleAllForTarget(this);
    // There is no "used" flag for listeners as there is for actions and schedules, so the
    // dispatcher is asked each time.
    m_eventDispatcher->removeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- hierarchy

void Node::addChild(Node* child) {
    // Uses the z-order the child already carries. Removal does not reset it, so a node taken out
    // at z 5 comes back at z 5.
    if (child) addChild(child, child->m_localZOrder);
}

// The tag is stored before the insertion because a running parent calls the child's onEnter during
// it, and that code may look at the tag.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    // Set first for the same reason as the tag above: onEnter can already run inside the next
    // call.
    child->setName(name);
    addChild(child, localZOrder);
}

// The other overloads all end here, so a subclass that overrides this one sees every addition. The
// order matters: own the child, place it, link it to the parent, refresh the inherited values, and
// enter last, when the child can rely on all of that.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    // A node has one parent at a time, so it must be removed from the old one first. Adding a node
    // to itself would make the walks up the parent chain endless; it is refused with the same
    // message.
    if (child == this || child->m_parent) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // This reference belongs to m_children; detachChild or the destructor gives it back.
    child->retain();
    insertChild(child, localZOrder);
    child->setParent(this);
    // The child brings its whole subtree's count: with 2 listened nodes below or in it, this node
    // and each ancestor up to the root go up by 2.
    if (child->m_listenedNodes > 0)
        for (Node* n = this; n; n = n->m_parent) n->m_listenedNodes += child->m_listenedNodes;
    // Must follow setParent, since the parentCascade functions read m_parent. The call also
    // refreshes everything below the child.
    child->updateDisplayedOpacity(child->parentCascadeOpacity());
    child->updateDisplayedColor(child->parentCascadeColor());
    // Under a parent that is not running the child just waits: the parent's own onEnter will enter
    // it later.
    if (m_running) {
        child->onEnter();
        // While this node's transition is still going on, the child gets this call later, together
        // with its siblings, from onEnterTransitionDidFinish.
        if (m_transitionFinished && child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

unsigned long long Node::getTreeGeneration() { return g_treeGeneration; }

// A delta of -1 becomes the largest unsigned value, and unsigned addition wraps: with 32 bits, 3 +
// 4294967295 gives 2. The walk includes this node, since the count covers the node itself.
void Node::addListenedNodes(int delta) {
    for (Node* n = this; n; n = n->m_parent) n->m_listenedNodes += static_cast<unsigned>(delta);
    ++g_treeGeneration;
}

// Places the child but neither retains it nor sets its parent: addChild does both, and
// reorderChild needs neither. The list must already be sorted by z-order for the binary search.
// Inserting z 0 into -1, 0, 0, 2 gives index 3, behind the equal ones.
void Node::insertChild(Node* child, int localZOrder) {
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++g_nextArrival;
    // A subtree without listeners cannot change the order among listeners, so it leaves the
    // generation alone.
    if (child->m_listenedNodes > 0) ++g_treeGeneration;
    // After every child of a lower or equal z-order: equal z-orders keep their arrival order.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->m_localZOrder; });
    m_children.insert(pos, child);
}

// A linear search. INVALID_TAG is also the tag of a node that was never given one, so asking for
// it finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

// Each child's whole subtree is searched before its next sibling, so a match deep under an earlier
// child wins over a later direct child.
Node* Node::findChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
        if (Node* found = child->findChildByName(name)) return found;
    }
    return nullptr;
}

Node* Node::findChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
        if (Node* found = child->findChildByTag(tag)) return found;
    }
    return nullptr;
}

// Starts with the node itself and returns the nearest Scene above it. The const_cast lets a const
// node hand out a scene that can be changed.
Scene* Node::getScene() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (auto* scene = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(scene);
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

// The parent may hold the last reference, so this node can be destroyed by the call and must not
// be touched after it.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// The pointer is only compared until it is found in the list, so a node that is not a child here
// is ignored without being read.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

// The index must be the child's current place in m_children. The list's reference is kept until
// the last line, so the child stays alive through the callbacks, and m_parent stays set so that
// they can still reach the parent and the scene.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Out of the list first, so that a callback below that removes it again finds nothing to do.
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->m_listenedNodes > 0) {
        ++g_treeGeneration;
        // The child keeps its own count, ready to be added again under another parent.
        for (Node* n = this; n; n = n->m_parent) n->m_listenedNodes -= child->m_listenedNodes;
    }
    // A running child exits before cleanup and before it loses its parent, the reverse of the way
    // it came in.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and schedules stay registered, paused by onExit, and go on when
    // the node enters again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    // With no parent nothing is passed down: 255 and white make the displayed values equal the
    // node's own.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    // Gives back the reference taken in addChild; the child may be destroyed here.
    child->release();
}

// Takes out the first match alone; other children with the same tag stay.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Works from the back, where erasing moves no other element. The list is read again each round
// because exit callbacks may change it; a child they add is removed as well.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

// The child stays owned and running: its reference remains with the list, and no enter or exit
// calls are made. Null or a stranger is not found and is ignored.
void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    insertChild(child, localZOrder);
}

// Under a parent this always goes through reorderChild, even for an unchanged value, so it also
// moves the node behind its siblings of equal z-order.
void Node::setLocalZOrder(int localZOrder) {
    if (m_parent)
        m_parent->reorderChild(this, localZOrder);
    else
        m_localZOrder = localZOrder;
}

// ---------------------------------------------------------------- identity

void Node::setUserObject(Ref* object) {
    // Retain before release: when the same object is set again, releasing first could destroy it.
    if (object) object->retain();
    if (m_userObject) m_userObject->release();
    m_userObject = object;
}

// typeid on *this gives the type of the actual object, so subclasses need no override. With the
// usual mangling, N6engine4NodeE becomes engine::Node and then Node.
std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence free as the deleter. On failure the raw
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    const std::string prefix = "engine::";
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

std::string Node::describe() const { return std::string(); }

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) { m_position = position; }

// Either pointer may be null when the caller wants one coordinate.
void Node::getPosition(float* x, float* y) const {
    if (x) *x = m_position.x;
    if (y) *y = m_position.y;
}

void Node::setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }

// Unscaled: anchor (0.5, 0.5) of a 200 by 100 node is (100, 50) whatever the scale.
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setContentSize(const Size& size) { m_contentSize = size; }

void Node::setScale(float scale) { setScale(scale, scale); }

// The other scale setters end here, so a subclass needs to override just this one to notice a
// change.
void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void Node::setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }
void Node::setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }
void Node::setRotation(float degrees) { m_rotation = degrees; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }

// Covers the node's own content size; children that reach outside it do not count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// For size 100 by 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation: a = d = 2,
// the anchor is (50, 25), tx = 200 - 100 = 100 and ty = 100 - 50 = 50. The local corner (0, 0)
// lands on (100, 50) and the anchor on (200, 100), the position.
AffineTransform Node::getNodeToParentTransform() const {
    // parent = position (+ anchor when the anchor is ignored) + R * S * (local - anchor),
    // R turning clockwise.
    // Most nodes are upright: no trigonometry then (the sine of a zero angle is that zero itself).
    const float rad = m_rotation * kDegToRad;
    const bool upright = m_rotation == 0.f;
    const float cs = upright ? 1.f : std::cos(rad), sn = upright ? rad : std::sin(rad);
    AffineTransform t;
    // (a, b) is where the local x axis goes and (c, d) the y axis. At 90 degrees (a, b) is (0,
    // -1): x points down, a clockwise turn with y up.
    t.a = cs * m_scaleX;
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = m_position;
    // Adding the anchor back puts the bottom-left corner on the position at scale 1 without
    // rotation; at other scales the corner moves, since the anchor is the fixed point.
    if (m_ignoreAnchorPointForPosition) origin += anchor;
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

// Applies the node's own transform first, then each ancestor's up to the root. Nothing is cached,
// so the result is current but costs a walk of the tree's depth.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

// Builds and inverts the whole chain on each call; for many points, take getWorldToNodeTransform
// once and apply it to each.
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// With the anchor at (50, 25), a point at (60, 30) in node space becomes (10, 5).
// convertToWorldSpaceAR adds the anchor back before converting.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// A null touch gives the zero point, which looks the same as a touch exactly there.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// ---------------------------------------------------------------- visibility, opacity, colour

void Node::setVisible(bool visible) { m_visible = visible; }

bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

// Takes the parent's displayed value, which already contains what its own ancestors passed down,
// so one level is enough.
uint8_t Node::parentCascadeOpacity() const {
    return (m_parent && m_parent->m_cascadeOpacityEnabled) ? m_parent->m_displayedOpacity : 255;
}

Color3B Node::parentCascadeColor() const {
    return (m_parent && m_parent->m_cascadeColorEnabled) ? m_parent->m_displayedColor : Color3B::WHITE;
}

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    updateDisplayedOpacity(parentCascadeOpacity());
}

// The product is computed as int, at most 65025, and the division rounds down: 128 under a parent
// at 128 gives 16384 / 255 = 64.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    // Children are refreshed even without cascading; they then receive 255, which undoes a fade
    // passed down earlier.
    uint8_t passed = m_cascadeOpacityEnabled ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(passed);
}

// This node's own displayed opacity stays as it was; the update is for the children, which now
// receive another value.
void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacityEnabled == enabled) return;
    m_cascadeOpacityEnabled = enabled;
    updateDisplayedOpacity(parentCascadeOpacity());
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    updateDisplayedColor(parentCascadeColor());
}

// Each channel is scaled like the opacity: red 200 under a parent red of 100 shows as 20000 / 255
// = 78.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor.r = static_cast<uint8_t>(m_realColor.r * parentColor.r / 255);
    m_displayedColor.g = static_cast<uint8_t>(m_realColor.g * parentColor.g / 255);
    m_displayedColor.b = static_cast<uint8_t>(m_realColor.b * parentColor.b / 255);
    Color3B passed = m_cascadeColorEnabled ? m_displayedColor : Color3B::WHITE;
    for (Node* child : m_children) child->updateDisplayedColor(passed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColorEnabled == enabled) return;
    m_cascadeColorEnabled = enabled;
    updateDisplayedColor(parentCascadeColor());
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    // Set before the children are visited: a child added by a callback is then entered at once by
    // addChild, and the m_running test in the loop keeps it from entering twice.
    m_running = true;
    m_transitionFinished = false;
    // From here on the schedules and actions registered while the node was outside a running tree
    // can run.
    resume();
    // A copy: an entering child may add or remove siblings.
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    // Copied for the same reason as in onEnter; children that have left or are not running are
    // skipped.
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this && child->m_running) child->onEnterTransitionDidFinish();
}

// Changes no state of its own, just tells the subtree. detachChild calls it directly before
// onExit.
void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

// The node is paused and marked as stopped before its children exit, so a child added by one of
// their callbacks does not enter.
void Node::onExit() {
    pause();
    m_running = false;
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
}

// Works on the subtree whether or not it is running, and leaves event listeners alone; the
// destructor removes those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = m_children;
    for (Node* child : children) child->cleanup();
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action");
        return nullptr;
    }
    // Nothing here clears this flag again, so it means that the node may have actions, not that it
    // has some now.
    m_usedActions = true;
    // A node that has not entered yet is paused, so its action is registered paused and starts
    // moving when onEnter calls resume.
    m_actionManager->addAction(action, this, m_paused);
    return action;
}

void Node::stopAllActions() {
    if (m_usedActions) m_actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (m_usedActions && action) m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (m_usedActions) m_actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (m_usedActions) m_actionManager->removeAllActionsByTag(tag, this);
}

// A node that never ran an action answers without asking the manager; the two counts below do the
// same with 0.
Action* Node::getActionByTag(int tag) const {
    return m_usedActions ? m_actionManager->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return m_usedActions ? m_actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return m_usedActions ? m_actionManager->getNumberOfRunningActionsInTargetByTag(this, tag) : 0;
}

// ---------------------------------------------------------------- schedules

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    m_usedScheduler = true;
    // Like an action, an update scheduled before the node enters waits in the paused state until
    // resume.
    m_scheduler->scheduleUpdate(this, priority, m_paused);
}

void Node::unscheduleUpdate() {
    if (m_usedScheduler) m_scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

// The callback overloads all end here, which is where the flag is set. The key names the schedule
// for unschedule and isScheduled.
void Node::schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    m_usedScheduler = true;
    m_scheduler->schedule(callback, this, interval, repeat, delay, m_paused, key);
}

// Repeat 0 means one call, since a schedule fires repeat + 1 times.
void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (m_usedScheduler) m_scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return m_usedScheduler && m_scheduler->isScheduled(key, this);
}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f, Scheduler::REPEAT_FOREVER, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.f);
}

// The selector overloads end here. They have no key: the selector itself, together with this node,
// identifies the schedule.
void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    m_usedScheduler = true;
    m_scheduler->schedule(selector, this, interval, repeat, delay, m_paused);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
    if (m_usedScheduler) m_scheduler->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return m_usedScheduler && m_scheduler->isScheduled(selector, this);
}

void Node::unscheduleAllCallbacks() {
    if (m_usedScheduler) m_scheduler->unscheduleAllForTarget(this);
}

// The flag is kept even when neither manager has been used, because later schedules and actions
// take their starting state from it.
void Node::pause() {
    m_paused = true;
    if (m_usedScheduler) m_scheduler->pauseTarget(this);
    if (m_usedActions) m_actionManager->pauseTarget(this);
}

void Node::resume() {
    m_paused = false;
    if (m_usedScheduler) m_scheduler->resumeTarget(this);
    if (m_usedActions) m_actionManager->resumeTarget(this);
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    size_t i = 0;
    // The list is sorted, so the first child at z 0 or above ends this loop. With z-orders -2, -1,
    // 0, 3 it stops at index 2; the node draws itself, then the second loop goes on from there.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer*, const AffineTransform&) {}

}  // namespace engine
