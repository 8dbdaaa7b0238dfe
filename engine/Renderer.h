#pragma once
// The drawing back end over cairo. A Renderer draws onto a caller's cairo context: the world
// rectangle (0, 0, worldSize) - the design area, y up - lands on a device rectangle of the
// surface (pixels, origin top left, y down), at any size, so the same scene fills a snapshot at
// the design resolution or a window scaled to fit.
//
// Node::visit walks the tree in drawing order and calls draw(renderer, nodeToWorld) on each
// node; a node's draw sets its transform (setTransform) and then draws in its own space, y up,
// with the calls below.
#include <string>
#include <vector>

#include "engine/TextLayout.h"
#include "engine/Types.h"

typedef struct _cairo cairo_t;

namespace engine {

class Node;
class Texture2D;

class Renderer {
public:
    // `cr` is borrowed; its state is saved here and restored by the destructor.
    Renderer(cairo_t* cr, const Size& worldSize, const Rect& deviceRect);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The device rectangle that shows the whole world at one scale, centred in the surface.
    static Rect fitRect(const Size& worldSize, const Size& surfaceSize);
    // The host's call: the director's running scene at its design size, fitted into a surface of
    // `surfaceSize` pixels; the bars around it are black. Nothing but black without a scene.
    static void drawRunningScene(cairo_t* cr, const Size& surfaceSize);

    // Fills the device rectangle with `background`, then draws the scene.
    void drawScene(Node* scene, const Color4F& background = Color4F(0, 0, 0, 1));
    // Draws a node's subtree where it stands in the world (its ancestors' transforms applied).
    void drawNode(Node* node);

    cairo_t* getContext() const { return m_cr; }
    const Size& getWorldSize() const { return m_worldSize; }
    const Rect& getDeviceRect() const { return m_deviceRect; }
    // Device pixels per world point.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // A world point in device pixels.
    Vec2 worldToDevice(const Vec2& world) const;

    // ---- for the nodes' draw(): coordinates in the node's space, y up ----
    // False when the transform collapses the node (a zero scale): then draw nothing.
    bool setTransform(const AffineTransform& nodeToWorld);
    void fillRect(const Rect& rect, const Color4F& color);
    void fillPolygon(const std::vector<Vec2>& points, const Color4F& color);
    void strokePolyline(const std::vector<Vec2>& points, bool closed, float width, const Color4F& color);
    void fillCircle(const Vec2& center, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // `textureRect` in texture pixels, origin top left; a rotated rectangle is stored a quarter
    // turn clockwise in the texture (its block is height x width). It is drawn onto `dest`.
    // A placeholder texture, or one whose pixels can't be decoded, draws as a placeholder box.
    void drawTexture(Texture2D* texture, const Rect& textureRect, bool rotated, const Rect& dest, bool flipX,
                     bool flipY, const Color3B& tint, float opacity);
    // A box in a colour derived from the name, with the name's base name written in it and a
    // corner mark that shows the flips.
    void drawPlaceholder(const std::string& name, const Rect& dest, bool flipX, bool flipY, const Color3B& tint,
                         float opacity);
    // Text laid out in the box (0, 0, box) of the node.
    void drawText(const std::string& text, const TextStyle& style, const Size& box, const Color4F& color);

    // Clips what follows (until popClip) to a polygon of the current node space.
    void pushClipPolygon(const std::vector<Vec2>& points);
    void popClip();
    // Draws what follows (until endMask) through a mask made of world-space polygons: inside
    // their union, or outside it when inverted.
    void beginMask(const std::vector<std::vector<Vec2>>& worldPolygons, bool inverted);
    void endMask();

    // The colour a placeholder of that name gets (before tint and opacity).
    static Color4F placeholderColor(const std::string& name);

private:
    void pathPolygon(const std::vector<Vec2>& points);

    cairo_t* m_cr;
    Size m_worldSize;
    Rect m_deviceRect;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    bool m_drawable = true;
    int m_clipDepth = 0;
    struct Mask {
        std::vector<std::vector<Vec2>> worldPolygons;
        bool inverted;
        bool clipped;  // by a clip path, not through a group
    };
    std::vector<Mask> m_masks;
};

}  // namespace engine
