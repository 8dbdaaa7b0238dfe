/*
 * Records drawing calls as primitives and replays them whenever the node is drawn. The many draw
 * methods reduce to four kinds: rectangles, circle outlines and curves become LINES through
 * drawPoly, while solid shapes become POLYGON through drawPolygon. Two readers walk the recorded
 * list: draw sends it to the renderer with the node's opacity applied, and coveragePolygons turns
 * it into plain polygons. Primitives pile up until clear is called, so code that redraws a
 * changing shape has to clear first.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine {

namespace {

const float kPi = 3.14159265358979f;
const int kCircleSteps = 32;

// The 32 vertices are 11.25 degrees apart, counter-clockwise, and the first isn't repeated at the
// end. They lie on the circle, so the polygon is slightly smaller: with r = 100 the middle of an
// edge is about 99.5 from the centre.
std::vector<Vec2> circlePolygon(const Vec2& c, float r) {
    std::vector<Vec2> out;
    for (int i = 0; i < kCircleSteps; ++i) {
        float a = 2 * kPi * float(i) / kCircleSteps;
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return out;
}

// A segment with round ends of the given radius.
std::vector<Vec2> capsulePolygon(const Vec2& a, const Vec2& b, float r) {
    Vec2 d = b - a;
    float len = d.length();
    // Ends that coincide give no direction to build the sides from, so the shape becomes a full
    // circle.
    if (len < 1e-6f) return circlePolygon(a, r);
    // Both half circles turn counter-clockwise, so their ends join into one outline of 34 points.
    // For a = (0, 0), b = (10, 0), r = 2, the end at b runs (10, -2), (12, 0), (10, 2) and the end
    // at a runs (0, 2), (-2, 0), (0, -2). The straight sides are the edges between the two.
    float base = std::atan2(d.y, d.x);
    std::vector<Vec2> out;
    const int half = kCircleSteps / 2;
    for (int i = 0; i <= half; ++i) {  // round end at b
        float t = base - kPi / 2 + kPi * float(i) / half;
        out.emplace_back(b.x + r * std::cos(t), b.y + r * std::sin(t));
    }
    for (int i = 0; i <= half; ++i) {  // round end at a
        float t = base + kPi / 2 + kPi * float(i) / half;
        out.emplace_back(a.x + r * std::cos(t), a.y + r * std::sin(t));
    }
    return out;
}

}  // namespace

DrawNode* DrawNode::create() { return createInstance<DrawNode>(); }

DrawNode::DrawNode() = default;

bool DrawNode::init() { return Node::init(); }

// A dot with a radius of zero or less is still recorded and counted, but coveragePolygons leaves
// it out.
void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    Primitive p;
    p.kind = Kind::DOT;
    p.points = {position};
    p.radius = radius;
    p.color = color;
    m_primitives.push_back(p);
}

// pointSize is the full width of the point, so a size of 5 gives a radius of 2.5.
void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    drawDot(point, pointSize * 0.5f, color);
}

void DrawNode::drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color) {
    if (!points) return;
    for (unsigned int i = 0; i < count; ++i) drawPoint(points[i], pointSize, color);
}

// The thickness is twice the radius; the line width setting plays no part here.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive p;
    p.kind = Kind::SEGMENT;
    p.points = {from, to};
    p.radius = radius;
    p.color = color;
    m_primitives.push_back(p);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Primitive p;
    p.kind = Kind::LINES;
    p.points = {origin, destination};
    p.color = color;
    // The width is copied into the primitive, so a later setLineWidth affects only lines recorded
    // after it.
    p.lineWidth = m_lineWidth;
    m_primitives.push_back(p);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners follow the outline: (0, 0) and (4, 3) give (0, 0), (4, 0), (4, 3), (0, 3). Any
    // other order would make the sides cross.
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    Vec2 points[4] = {p1, p2, p3, p4};
    drawPoly(points, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(points, 4, color);
}

// The points are copied, so the caller's array may go away after the call. Fewer than two points
// record nothing.
void DrawNode::drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color) {
    if (!points || count < 2) return;
    Primitive p;
    p.kind = Kind::LINES;
    p.points.assign(points, points + count);
    p.color = color;
    p.closed = closePolygon;
    p.lineWidth = m_lineWidth;
    m_primitives.push_back(p);
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // The signed count also turns away negative values, and an empty vector passed to the overload
    // below ends here.
    if (!points || count < 3) return;
    Primitive p;
    p.kind = Kind::POLYGON;
    p.points.assign(points, points + count);
    p.color = fillColor;
    p.borderWidth = borderWidth > 0 ? borderWidth : 0.f;
    p.borderColor = borderColor;
    m_primitives.push_back(p);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    drawPolygon(points.data(), int(points.size()), fillColor, borderWidth, borderColor);
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color) {
    drawPolygon(points, int(count), color, 0.f, Color4F(0, 0, 0, 0));
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    Vec2 points[3] = {p1, p2, p3};
    drawSolidPoly(points, 3, color);
}

// The loop includes i == segments, which repeats the first vertex and closes the ring by itself.
// With 4 segments, angle 0 and radius r, the offsets from the centre are (r, 0), (0, r), (-r, 0),
// (0, -r), (r, 0). The optional centre point then adds one radius from the start vertex, and
// closing the polyline as well would only retrace it.
void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
    // Three is the smallest closed shape, and this also keeps a count of zero out of the division.
    if (segments < 3) segments = 3;
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments) + angle;
        points.emplace_back(center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY);
    }
    if (drawLineToCenter) points.push_back(center);
    drawPoly(points.data(), unsigned(points.size()), false, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.f, 1.f, color);
}

// The first vertex isn't repeated, as a polygon closes itself. The scales are applied after the
// angle, so an ellipse keeps its axes along x and y and the angle only shifts where the vertices
// fall.
void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (segments < 3) segments = 3;
    std::vector<Vec2> points;
    for (unsigned int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments) + angle;
        points.emplace_back(center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY);
    }
    drawSolidPoly(points.data(), unsigned(points.size()), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.f, 1.f, color);
}

// Points are taken at equal steps of t, with both ends included, so the curve starts and finishes
// on the given points. At t = 0.5 the weights are 0.25, 0.5 and 0.25: (0, 0), (10, 20), (20, 0)
// pass through (10, 10).
void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                              unsigned int segments, const Color4F& color) {
    if (segments < 1) segments = 1;
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments), u = 1 - t;
        points.push_back(origin * (u * u) + control * (2 * u * t) + destination * (t * t));
    }
    drawPoly(points.data(), unsigned(points.size()), false, color);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments, const Color4F& color) {
    // One segment gives a straight line from origin to destination; zero would divide by zero.
    if (segments < 1) segments = 1;
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments), u = 1 - t;
        points.push_back(origin * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) +
                         destination * (t * t * t));
    }
    drawPoly(points.data(), unsigned(points.size()), false, color);
}

void DrawNode::clear() { m_primitives.clear(); }

// The polygons may overlap, as neighbouring strips of a line share a round joint. A polygon's
// border isn't included.
std::vector<std::vector<Vec2>> DrawNode::coveragePolygons() const {
    std::vector<std::vector<Vec2>> out;
    for (const Primitive& p : m_primitives) {
        switch (p.kind) {
            case Kind::DOT:
                if (p.radius > 0) out.push_back(circlePolygon(p.points[0], p.radius));
                break;
            case Kind::SEGMENT: out.push_back(capsulePolygon(p.points[0], p.points[1], std::max(p.radius, 0.5f))); break;
            case Kind::POLYGON: out.push_back(p.points); break;
            case Kind::LINES: {
                // Even a hairline covers a strip one unit wide; a line width of 4 gives a radius
                // of 2.
                float r = std::max(p.lineWidth * 0.5f, 0.5f);
                for (size_t i = 0; i + 1 < p.points.size(); ++i)
                    out.push_back(capsulePolygon(p.points[i], p.points[i + 1], r));
                // With only two points the closing strip would repeat the one already added.
                if (p.closed && p.points.size() > 2) out.push_back(capsulePolygon(p.points.back(), p.points.front(), r));
                break;
            }
        }
    }
    return out;
}

std::string DrawNode::describe() const { return "primitives=" + std::to_string(m_primitives.size()); }

// Nothing is drawn when the renderer refuses the transform.
void DrawNode::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (m_primitives.empty() || !renderer->setTransform(nodeToWorld)) return;
    float opacity = m_displayedOpacity / 255.f;
    // Takes the colour by value, so fading never changes the recorded primitive. Only alpha is
    // scaled: 0.5 at opacity 128 becomes about 0.25.
    auto faded = [&](Color4F c) {
        c.a *= opacity;
        return c;
    };
    for (const Primitive& p : m_primitives) {
        switch (p.kind) {
            case Kind::DOT: renderer->fillCircle(p.points[0], p.radius, faded(p.color)); break;
            case Kind::SEGMENT: renderer->drawSegment(p.points[0], p.points[1], p.radius, faded(p.color)); break;
            case Kind::POLYGON:
                renderer->fillPolygon(p.points, faded(p.color));
                // The border goes over the fill, and borderWidth is half of the stroke's width: 3
                // is passed on as 6.
                if (p.borderWidth > 0) renderer->strokePolyline(p.points, true, p.borderWidth * 2, faded(p.borderColor));
                break;
            case Kind::LINES: renderer->strokePolyline(p.points, p.closed, p.lineWidth, faded(p.color)); break;
        }
    }
}

}  // namespace engine
