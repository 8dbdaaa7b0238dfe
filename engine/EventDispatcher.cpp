/*
 * Delivers touches, keys and named events to registered listeners in a fixed order. Each dispatch
 * raises m_dispatchDepth, walks a snapshot from orderedListeners, asks isHeard just before a
 * handler may run, then lowers the depth and calls compact. Handlers may therefore add or remove
 * listeners freely: a removal during a dispatch only sets a flag, and the listener is released
 * once the outermost dispatch ends. For touches, the listeners that accept the beginning claim the
 * id, and later phases go to those claimants alone. m_byNode mirrors the node-bound listeners so
 * that a node's own can be found and the nodes that listen can be counted.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

// Drawing order of the tree's nodes: children below z 0, the node, the other children. Subtrees
// without a node that listens are left out: only the listeners' nodes need an order.
void EventDispatcher::numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, size_t>& order) {
    // The first loop stops at the first child with z of 0 or more, so it relies on the children
    // being sorted by z. If all of them listen, a node with children at z -1, 0 and 2 gets number
    // 1, and the children get 0, 2 and 3.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (children[i]->m_listenedNodes > 0) numberInDrawingOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i)
        if (children[i]->m_listenedNodes > 0) numberInDrawingOrder(children[i], order);
}

// The first call sets all three positions alike, so a new touch has no movement. After (10, 0),
// (12, 0) and (15, 0), the start is 10, the previous position 12 and the current one 15.
void Touch::setTouchInfo(int id, const Vec2& location) {
    m_id = id;
    if (!m_started) {
        m_started = true;
        m_start = m_previous = m_location = location;
        return;
    }
    m_previous = m_location;
    m_location = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createInstance<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createInstance<EventListenerKeyboard>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return createInstance<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    m_eventName = eventName;
    m_callback = callback;
    return true;
}

EventDispatcher::EventDispatcher() = default;

// Gives back the one retain that registerListener took for each entry in the list.
EventDispatcher::~EventDispatcher() {
    for (EventListener* l : m_listeners) l->release();
}

// Returns false, with nothing changed, for a listener that is already registered or a touch
// listener that has no onTouchBegan. Callers that keep their own records must check the result
// first.
bool EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    if (listener->m_registered) {
        log("EventDispatcher: the listener is already registered");
        return false;
    }
    if (listener->m_type == EventListener::Type::TOUCH_ONE_BY_ONE &&
        !static_cast<EventListenerTouchOneByOne*>(listener)->onTouchBegan) {
        log("EventDispatcher: a touch listener needs onTouchBegan");
        return false;
    }
    // Read before the flags are reset. A listener that was removed and added again within one
    // dispatch keeps its place in the list; a second entry and retain would make it run twice.
    const bool pendingRemoval = listener->m_removed;
    listener->m_registered = true;
    listener->m_removed = false;
    listener->m_node = node;
    listener->m_fixedPriority = fixedPriority;
    // The arrival number breaks ties in the ordering. A listener that is registered again counts
    // as the newest.
    listener->m_arrival = ++m_nextArrival;
    // A listener removed during this dispatch is still in the list (and still retained).
    if (!pendingRemoval) {
        listener->retain();
        m_listeners.push_back(listener);
    }
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (!registerListener(listener, node, 0)) return;
    std::vector<EventListener*>& listeners = m_byNode[node];
    // The node is counted once, at its first listener, however many follow. numberInDrawingOrder
    // uses this count to skip subtrees where nobody listens.
    if (listeners.empty()) node->addListenedNodes(1);
    listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    // Zero is turned away because node-bound listeners are stored with that value and sit between
    // the negative and positive priorities.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene-graph band; not registered");
        return;
    }
    registerListener(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 places the listener after the node-bound ones.
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Calling this for a listener that isn't registered does nothing. Outside a dispatch, compact
// drops the list's reference at once, so the listener may be gone on return; during one, it stays
// in the list, flagged, until the dispatch is over.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    listener->m_registered = false;
    listener->m_removed = true;
    if (listener->m_node) {
        auto it = m_byNode.find(listener->m_node);
        if (it != m_byNode.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            if (list.empty()) {
                m_byNode.erase(it);
                // Balances the single count added with the node's first listener.
                listener->m_node->addListenedNodes(-1);
            }
        }
    }
    if (listener->m_type == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->m_claimed.clear();
    m_removedSome = true;
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = m_byNode.find(node);
    if (it != m_byNode.end()) {
        // A copy is needed because each removal shrinks the node's vector, and the last one erases
        // the map entry that holds it.
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* l : listeners) removeEventListener(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Iterates over a copy, as removal may rebuild m_listeners.
    std::vector<EventListener*> listeners = m_listeners;
    for (EventListener* l : listeners)
        if (l->m_type == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l)->m_eventName == eventName)
            removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> listeners = m_listeners;
    for (EventListener* l : listeners) removeEventListener(l);
    // Later phases of touches still in progress now find no entry and are ignored.
    m_touches.clear();
}

// Listeners flagged during a running dispatch are left out, although they are still in the list.
size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                             [](const EventListener* l) { return !l->m_removed; }));
}

void EventDispatcher::compact() {
    // A nested dispatch gets here with the depth still above zero, so the outer loop's snapshot
    // never holds a released listener.
    if (m_dispatchDepth > 0 || !m_removedSome) return;
    std::vector<EventListener*> keep;
    std::vector<EventListener*> gone;
    for (EventListener* l : m_listeners) (l->m_removed ? gone : keep).push_back(l);
    // The list is complete again before any release, since a release may run a destructor that
    // calls back into the dispatcher.
    m_listeners.swap(keep);
    m_removedSome = false;
    for (EventListener* l : gone) {
        // With the flag reset, a listener that someone else still holds can be registered again as
        // a new entry, with a new retain.
        l->m_removed = false;
        l->m_node = nullptr;
        l->release();
    }
}

// Evaluated right before delivery, because an earlier handler in the same dispatch may have
// disabled, removed or paused the listener. One with a fixed priority has no node to check.
bool EventDispatcher::isHeard(const EventListener* l) const {
    if (l->m_removed || !l->m_enabled) return false;
    if (!l->m_node) return true;
    return l->m_node->isRunning() && !l->m_node->isPaused();
}

// Returns a snapshot in three bands: negative priorities, node-bound listeners, then positive
// ones. With priorities -5, -1, 1 and 3 and nodes numbered 4 and 9, the order is -5, -1, node 9,
// node 4, 1, 3. A listener registered by a handler isn't in the snapshot and waits for the next
// event.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<EventListener*> below, graph, above;
    for (EventListener* l : m_listeners) {
        if (l->m_removed || l->m_type != type) continue;
        if (l->m_node)
            graph.push_back(l);
        else
            (l->m_fixedPriority < 0 ? below : above).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority != b->m_fixedPriority ? a->m_fixedPriority < b->m_fixedPriority
                                                        : a->m_arrival < b->m_arrival;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);

    std::vector<EventListener*> out = below;
    if (!graph.empty()) {
        Scene* scene = Director::getInstance()->getRunningScene();
        // The numbering is kept between events and rebuilt only when the scene or the tree
        // generation has changed. Without a running scene it stays empty, which removes all
        // node-bound listeners below.
        if (scene != m_orderedScene || Node::getTreeGeneration() != m_orderedGeneration || !scene) {
            m_drawingOrder.clear();
            if (scene) numberInDrawingOrder(scene, m_drawingOrder);
            m_orderedScene = scene;
            m_orderedGeneration = Node::getTreeGeneration();
        }
        const std::unordered_map<const Node*, size_t>& order = m_drawingOrder;
        // Listeners of nodes outside the running scene are not heard at all.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const EventListener* l) { return order.count(l->m_node) == 0; }),
                    graph.end());
        // Topmost (drawn last) first; on one node, the earlier registration first.
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            size_t oa = order.at(a->m_node), ob = order.at(b->m_node);
            return oa != ob ? oa > ob : a->m_arrival < b->m_arrival;
        });
        out.insert(out.end(), graph.begin(), graph.end());
    }
    out.insert(out.end(), above.begin(), above.end());
    return out;
}

// Returns true when at least one listener claimed the touch. Several can claim the same touch as
// long as none of them swallows it.
bool EventDispatcher::dispatchTouchBegan(int id, const Vec2& worldPoint) {
    // A new touch with the id of an unfinished one: the old claims are void.
    for (EventListener* l : m_listeners)
        if (l->m_type == EventListener::Type::TOUCH_ONE_BY_ONE) {
            auto& claims = static_cast<EventListenerTouchOneByOne*>(l)->m_claimed;
            claims.erase(std::remove(claims.begin(), claims.end(), id), claims.end());
        }
    // The local reference keeps the touch alive through the loop even if a handler clears
    // m_touches.
    RefPtr<Touch> touch(createInstance<Touch>());
    touch->setTouchInfo(id, worldPoint);
    m_touches[id] = touch;
    EventTouch event(EventTouch::EventCode::BEGAN);
    bool claimed = false;
    ++m_dispatchDepth;
    for (EventListener* l : orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        if (!isHeard(l)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
        event.setCurrentTarget(listener->m_node);
        bool took = listener->onTouchBegan(touch.get(), &event);
        // A listener that removed itself in its handler gets no claim, since removal has just
        // cleared its claims and a new one would be left behind.
        if (took && !listener->m_removed) {
            listener->m_claimed.push_back(id);
            claimed = true;
            // Swallowing hides the touch from the listeners after this one, but only once it has
            // been claimed; a refused touch carries on.
            if (listener->m_swallow) break;
        }
        if (event.isStopped()) break;
    }
    --m_dispatchDepth;
    compact();
    return claimed;
}

void EventDispatcher::dispatchTouchPhase(EventTouch::EventCode code, int id, const Vec2& worldPoint) {
    auto found = m_touches.find(id);
    if (found == m_touches.end()) return;  // no touch began with this id
    // The extra reference must be taken before the erase below, which may drop the map's only one.
    RefPtr<Touch> touch = found->second;
    touch->setTouchInfo(id, worldPoint);
    const bool finishing = code != EventTouch::EventCode::MOVED;
    // The entry goes before the handlers run, so a handler that starts a new touch with the same
    // id doesn't have it erased afterwards.
    if (finishing) m_touches.erase(found);
    EventTouch event(code);
    ++m_dispatchDepth;
    for (EventListener* l : orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
        auto& claims = listener->m_claimed;
        auto claim = std::find(claims.begin(), claims.end(), id);
        if (claim == claims.end()) continue;
        // The claim ends with the touch even when the listener is not heard right now.
        if (finishing) claims.erase(claim);
        // A stopped event moves on to the next listener instead of leaving the loop, so the
        // remaining claims on a finished touch are still removed.
        if (!isHeard(l) || event.isStopped()) continue;
        event.setCurrentTarget(listener->m_node);
        switch (code) {
            case EventTouch::EventCode::MOVED:
                if (listener->onTouchMoved) listener->onTouchMoved(touch.get(), &event);
                break;
            case EventTouch::EventCode::ENDED:
                if (listener->onTouchEnded) listener->onTouchEnded(touch.get(), &event);
                break;
            case EventTouch::EventCode::CANCELLED:
                if (listener->onTouchCancelled) listener->onTouchCancelled(touch.get(), &event);
                break;
            case EventTouch::EventCode::BEGAN:
                break;
        }
    }
    --m_dispatchDepth;
    compact();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& worldPoint) {
    dispatchTouchPhase(EventTouch::EventCode::MOVED, id, worldPoint);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& worldPoint) {
    dispatchTouchPhase(EventTouch::EventCode::ENDED, id, worldPoint);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& worldPoint) {
    dispatchTouchPhase(EventTouch::EventCode::CANCELLED, id, worldPoint);
}

// Keys have no claims: a release goes to whichever listeners are heard at that moment, whether or
// not they saw the press.
void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    ++m_dispatchDepth;
    for (EventListener* l : orderedListeners(EventListener::Type::KEYBOARD)) {
        if (!isHeard(l)) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(l);
        event.setCurrentTarget(listener->getAssociatedNode());
        // One listener serves both directions, and a missing handler is simply skipped.
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(code, &event);
        if (event.isStopped()) break;
    }
    --m_dispatchDepth;
    compact();
}

// Handlers run before this returns, so userData may point to a local variable of the caller as
// long as no handler keeps it.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    ++m_dispatchDepth;
    for (EventListener* l : orderedListeners(EventListener::Type::CUSTOM)) {
        auto* listener = static_cast<EventListenerCustom*>(l);
        // The ordering covers the custom listeners of all names; those with another name are
        // passed over here.
        if (listener->m_eventName != eventName || !isHeard(l)) continue;
        event.setCurrentTarget(listener->getAssociatedNode());
        if (listener->m_callback) listener->m_callback(&event);
        if (event.isStopped()) break;
    }
    // The depth has to drop before compact, which does nothing while it is above zero.
    --m_dispatchDepth;
    compact();
}

}  // namespace engine
