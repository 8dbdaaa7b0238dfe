#pragma once
// The scene-graph node. Children are kept in drawing order: local z-order, then order of arrival.
// A node's schedules, actions and event listeners only run while the node is running (between
// onEnter and onExit) and not paused; cleanup() stops its actions and schedules for good.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;  // the drawing back end; defined by the renderer
class Scene;
class Touch;

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- hierarchy ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // First direct child (in drawing order) with the tag / name; null when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const { return static_cast<T>(getChildByName(name)); }
    template <typename T>
    T getChildByTag(int tag) const { return static_cast<T>(getChildByTag(tag)); }
    // Depth-first search of all descendants (this node excluded); null when none.
    Node* findChildByName(const std::string& name) const;
    Node* findChildByTag(int tag) const;
    // In drawing order.
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // The scene this node is in (itself for a scene); null when detached.
    Scene* getScene() const;

    void removeFromParent();  // with cleanup
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();  // with cleanup
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child to the new z-order; it becomes the last arrival among equals.
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return m_localZOrder; }

    // ---- identity ----
    virtual void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    virtual void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject; }
    // The class name without the engine's namespace (for dumps and the renderer's log).
    std::string getClassName() const;
    // Extra text for the scene dump (the picture, the text...); empty for a plain node.
    virtual std::string describe() const;

    // ---- geometry (in the parent's space) ----
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void getPosition(float* x, float* y) const;
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    // Normalised (0..1) point of the content that `position` places.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return m_scaleX; }  // the x scale when they differ
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // When set, `position` places the bottom-left corner instead of the anchor point
    // (scale and rotation still turn about the anchor).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    // The content rectangle (0, 0, content size) in the parent's space.
    Rect getBoundingBox() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point rather than the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // ---- visibility, opacity, colour ----
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // Visible itself and every ancestor visible.
    bool isVisibleWithAncestors() const;

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    // Own opacity times the displayed opacity of a cascading parent.
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColorEnabled; }

    // ---- life cycle (overrides call the base) ----
    // Entering: the node, then its children, start running; schedules, actions and listeners resume.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Leaving: the node stops running and pauses, then its children exit.
    virtual void onExit();
    // Stops actions and schedules of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // ---- actions ----
    // Starts the action on this node (it is first stepped in the next action pass); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);       // the first running one with the tag
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- schedules ----
    // Per-frame update(dt); lower priority runs first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    void schedule(const SchedulerFunc& callback, const std::string& key);  // every frame
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    // Fires repeat + 1 times (Scheduler::REPEAT_FOREVER for ever), the first after `delay`.
    void schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    void schedule(SEL_SCHEDULE selector);  // every frame
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;

    void unscheduleAllCallbacks();  // the update too

    // Pauses / resumes this node's schedules, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_paused; }

    // ---- drawing ----
    // Draws the subtree: children below z 0, this node, the rest. Invisible subtrees are skipped.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    // Draws this node alone; a plain node draws nothing.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }

    // Public for createInstance; make nodes with create().
    Node();

    // Moves on whenever the drawing order among nodes with event listeners may have changed (main
    // thread): a subtree holding such a node is added, removed or reordered, or a node gains its
    // first listener or loses its last. Other changes of the tree (a spark added, a label removed)
    // leave it, so an order of the listeners taken from the tree stays good across them.
    static unsigned long long getTreeGeneration();

protected:
    friend class EventDispatcher;
    // The dispatcher counts a node in when it gains its first scene-graph listener (+1) and out
    // when it loses its last (-1).
    void addListenedNodes(int delta);
    void setParent(Node* parent) { m_parent = parent; }
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    // Opacity / colour a cascading parent passes down (255 / white otherwise).
    uint8_t parentCascadeOpacity() const;
    Color3B parentCascadeColor() const;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;  // retained, drawing order
    unsigned m_listenedNodes = 0;  // nodes with event listeners in this subtree, this one included
    int m_localZOrder = 0;
    unsigned long long m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_ignoreAnchorPointForPosition = false;

    bool m_visible = true;
    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    Color3B m_realColor;
    Color3B m_displayedColor;
    bool m_cascadeOpacityEnabled = false;
    bool m_cascadeColorEnabled = false;

    bool m_running = false;
    bool m_paused = true;  // until it enters
    bool m_transitionFinished = false;
    // Set once the node used the scheduler / action manager, so a destructor skips the lookups otherwise.
    bool m_usedScheduler = false;
    bool m_usedActions = false;

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;
};

}  // namespace engine
