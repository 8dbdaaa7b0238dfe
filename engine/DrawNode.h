#pragma once
// A node of drawn primitives: dots, segments, filled polygons (with an optional border) and
// open or closed lines. Each call records a primitive in the node's space; clear() forgets them.
// The filled shapes also give the node its coverage when it serves as a clipping stencil.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    enum class Kind { DOT, SEGMENT, POLYGON, LINES };
    struct Primitive {
        Kind kind = Kind::DOT;
        std::vector<Vec2> points;  // DOT: the centre; SEGMENT: the two ends; POLYGON / LINES: the vertices
        float radius = 0.f;        // DOT, SEGMENT: half the thickness
        Color4F color;             // fill (DOT, SEGMENT, POLYGON) or line colour (LINES)
        float borderWidth = 0.f;   // POLYGON
        Color4F borderColor;       // POLYGON
        bool closed = false;       // LINES
        float lineWidth = 1.f;     // LINES
    };

    static DrawNode* create();
    DrawNode();
    bool init() override;

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Outline of the axis-aligned rectangle with these opposite corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color);
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    // `angle` turns the start of the outline (radians); `segments` sets its smoothness.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    void clear();

    void setLineWidth(float width) { m_lineWidth = width > 0 ? width : 1.f; }
    float getLineWidth() const { return m_lineWidth; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }

    const std::vector<Primitive>& getPrimitives() const { return m_primitives; }
    // The area the primitives cover, as polygons in the node's space (dots and segments
    // approximated; lines as thin strips).
    std::vector<std::vector<Vec2>> coveragePolygons() const;

    // primitives=N
    std::string describe() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    std::vector<Primitive> m_primitives;
    float m_lineWidth = 1.f;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
