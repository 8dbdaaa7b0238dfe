#pragma once
// The base of the UI widgets: a node that takes touches through its own one-by-one listener
// (scene-graph priority, so a widget drawn on top hears a touch before the widgets and plain
// listeners under it), with the touch callback (began / moved / ended / cancelled), the click
// callback, enabled and bright states and the pressed state.
//
// A widget's pictures and texts are child Sprite / Label nodes kept apart from the ordinary
// children ("renderers"): they are drawn before the ordinary children, take the widget's
// displayed opacity and colour, and never show up in getChildren(), lookups or dumps.
//
// Hit-testing: a touch reaches a widget only when the widget and all its ancestors are visible,
// the widget and its ancestor widgets are enabled, the point lies in the widget's content
// rectangle, and it lies inside every clipping ancestor (a Layout with clipping on, such as a
// scroll view's view, or a ClippingNode's stencil). A touch that ends outside the widget ends as CANCELED, not ENDED.
//
// Touches also travel up to the parent widgets (interceptTouchEvent), which is how a scroll
// view scrolls when a drag starts on a button inside it; the button's touch then ends as
// CANCELED.
#include <functional>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace engine {
namespace ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture comes from: a file through the search paths, or a sprite frame by name.
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    Widget();
    static Widget* create();
    bool init() override;
    ~Widget() override;

    // ---- touch ----
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // On by default: a claimed touch does not reach the listeners after this widget.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }
    // On by default: touches are passed on to the parent widgets.
    void setPropagateTouchEvents(bool propagate) { m_propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { m_touchCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { m_clickCallback = callback; }

    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // A widget that is not bright shows its disabled look but still takes touches.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return m_brightStyle; }
    // Pressed (a touch is down on it and still inside).
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // The point (world) lies in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The point lies inside every clipping ancestor (clipping Layouts, ClippingNodes).
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    bool isAncestorsEnabled() const;
    // True for a widget that cuts its children off at its edges (a Layout with clipping on).
    virtual bool isClippingChildren() const { return false; }
    // Everything a touch must pass to reach this widget (see the file comment).
    bool isTouchableAt(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A touch of `sender` (this widget or one below it); the base passes it to the parent widget.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    // The parent when it is a widget, else null.
    Widget* getWidgetParent() const;

    // ---- size ----
    // When ignoring (the default for picture and text widgets) the content size follows the
    // picture or text and setContentSize only remembers the custom size; otherwise the custom
    // size is the content size and the pictures are stretched to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setContentSize(const Size& size) override;
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }
    const Size& getCustomSize() const { return m_customSize; }
    // The natural size of the picture or text (zero for a plain widget).
    virtual Size getVirtualRendererSize() const;
    // The main picture or text node (null for a plain widget).
    virtual Node* getVirtualRenderer() { return nullptr; }
    // The content rectangle in world space.
    Rect getWorldBoundingBox() const;

    // Class name used by the layout files ("Button", "Layout"...).
    virtual std::string getDescription() const { return "Widget"; }

    // ---- the node overrides that carry the renderers along ----
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    std::string describe() const override;

    // The renderers, in drawing order.
    std::vector<Node*> getProtectedChildren() const;

protected:
    void addProtectedChild(Node* child, int localZOrder = 0);
    void removeProtectedChild(Node* child);
    void removeAllProtectedChildren();
    // After a renderer's own colour or opacity changed: it takes the widget's on top again.
    void refreshRendererDisplay(Node* renderer) const;
    // Draws the renderers and then the node and its ordinary children; Layout wraps it in a clip.
    void visitContent(Renderer* renderer, const AffineTransform& parentToWorld);

    // Called after the content size changed; widgets place and stretch their renderers here.
    virtual void onSizeChanged();
    // Sets the content size from the natural renderer size when ignoring the custom size.
    void updateContentSizeWithRendererSize(const Size& rendererSize);
    // Stretches (or not) a picture renderer to the content size and centres it.
    void fitRenderer(Node* renderer, const Size& naturalSize) const;

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();

    // Appends ` key="value"` to a describe() text.
    static void describeField(std::string& out, const char* key, const std::string& value);

    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_propagateTouchEvents = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_hitted = false;
    bool m_ignoreSize = false;
    BrightStyle m_brightStyle = BrightStyle::NONE;
    Size m_customSize;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
    ccWidgetTouchCallback m_touchCallback;
    ccWidgetClickCallback m_clickCallback;

private:
    void registerTouchListener();
    void unregisterTouchListener();

    struct ProtectedEntry {
        Node* node;  // retained
        int z;
        unsigned long long arrival;
    };
    std::vector<ProtectedEntry> m_protected;  // drawing order: z, then arrival
    unsigned long long m_protectedArrival = 0;
    RefPtr<EventListenerTouchOneByOne> m_touchListener;
};

}  // namespace ui
}  // namespace engine
