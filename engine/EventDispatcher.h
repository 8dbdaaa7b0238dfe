#pragma once
// Input events: touches (one-by-one listeners), keys and custom events by name.
//
// Listener order, for every kind: fixed priorities below 0 (lowest first), then listeners bound
// to nodes in scene-graph order, the node drawn on top first, then fixed priorities above 0.
// A node-bound listener is heard only while its node is running and not paused; it goes away
// with its node.
//
// Touches: onTouchBegan answers true to claim the touch; moved, ended and cancelled then go to
// the claimants only. A claiming listener that swallows stops the touch from reaching the
// listeners after it. Keys and custom events reach every listener unless one stops propagation.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;

class Touch : public Ref {
public:
    Touch() = default;
    bool init() { return true; }
    int getID() const { return m_id; }
    // World (design) points.
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void setTouchInfo(int id, const Vec2& location);  // the first call also sets the start point

private:
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
    bool m_started = false;
};

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;
    Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called (null for a fixed-priority listener).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(EventCode code) : Event(Type::TOUCH), m_code(code) {}
    EventCode getEventCode() const { return m_code; }

private:
    EventCode m_code;
};

class EventKeyboard : public Event {
public:
    // The back and escape keys share code 6; backspace is 7. The others are for the desktop host.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACK = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_ENTER = 9,
        KEY_SPACE = 10,
        KEY_MENU = 11,
        KEY_LEFT_ARROW = 12,
        KEY_RIGHT_ARROW = 13,
        KEY_UP_ARROW = 14,
        KEY_DOWN_ARROW = 15,
    };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), m_code(code), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_code; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_code;
    bool m_pressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), m_name(name) {}
    const std::string& getEventName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_name;
    void* m_userData = nullptr;
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    Type getType() const { return m_type; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The node of a scene-graph listener; null for a fixed-priority one.
    Node* getAssociatedNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;
    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_removed = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long long m_arrival = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;  // required
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    friend class EventDispatcher;
    bool m_swallow = false;
    std::vector<int> m_claimed;  // touch ids
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    const std::string& getEventName() const { return m_eventName; }

    EventListenerCustom() : EventListener(Type::CUSTOM) {}

private:
    friend class EventDispatcher;
    std::string m_eventName;
    std::function<void(EventCustom*)> m_callback;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener is registered once; the dispatcher retains it until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    size_t getListenerCount() const;

    // ---- entry points for the host and the test driver (world points) ----
    // True when some listener claimed the touch.
    bool dispatchTouchBegan(int id, const Vec2& worldPoint);
    void dispatchTouchMoved(int id, const Vec2& worldPoint);
    void dispatchTouchEnded(int id, const Vec2& worldPoint);
    void dispatchTouchCancelled(int id, const Vec2& worldPoint);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

private:
    // Checks and registers the listener (node null for a fixed priority); false when refused.
    bool registerListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<EventListener*> orderedListeners(EventListener::Type type) const;
    static void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, size_t>& order);
    bool isHeard(const EventListener* listener) const;
    void dispatchTouchPhase(EventTouch::EventCode code, int id, const Vec2& worldPoint);
    void compact();

    std::vector<EventListener*> m_listeners;  // retained, registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> m_byNode;
    std::map<int, RefPtr<Touch>> m_touches;
    unsigned long long m_nextArrival = 0;
    // The running scene's nodes numbered in drawing order, kept until the tree changes.
    mutable std::unordered_map<const Node*, size_t> m_drawingOrder;
    mutable const Node* m_orderedScene = nullptr;
    mutable unsigned long long m_orderedGeneration = 0;
    int m_dispatchDepth = 0;
    bool m_removedSome = false;
};

}  // namespace engine
