/*
 * Defines the shared constants and the geometry too long for the header. The functions work on
 * plain values and return new ones, leaving their operands as they were. Rectangles are handled
 * through their min and max edges, which presumes sizes that aren't negative.
 */
#include "engine/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The constructors are constexpr with constant arguments, so these constants are set before any
// dynamic initialization and static objects elsewhere can use them.
const Vec2 Vec2::ZERO(0.f, 0.f);
const Vec2 Vec2::ONE(1.f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.f, 0.f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.f, 1.f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.f, 0.f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.f);
const Size Size::ZERO(0.f, 0.f);
const Rect Rect::ZERO(0.f, 0.f, 0.f, 0.f);

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::GRAY(166, 166, 166);
const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);
const Color4B Color4B::YELLOW(255, 255, 0, 255);
const Color4B Color4B::GRAY(166, 166, 166, 255);
const Color4F Color4F::WHITE(1.f, 1.f, 1.f, 1.f);
const Color4F Color4F::BLACK(0.f, 0.f, 0.f, 1.f);
const Color4F Color4F::RED(1.f, 0.f, 0.f, 1.f);
const Color4F Color4F::GREEN(0.f, 1.f, 0.f, 1.f);
const Color4F Color4F::BLUE(0.f, 0.f, 1.f, 1.f);
const Color4F Color4F::YELLOW(1.f, 1.f, 0.f, 1.f);
// Near the byte GRAY but not equal to it: 166 / 255 is about 0.651, so a converted Color4B::GRAY
// doesn't compare equal to this.
const Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1.f);

const AffineTransform AffineTransform::IDENTITY{};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
const BlendFunc BlendFunc::ADDITIVE{0x0302, 1};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

Vec2 Vec2::getNormalized() const {
    // The zero vector has no direction and comes back unchanged, which avoids dividing by zero.
    // (3, 4) has length 5 and gives (0.6, 0.8).
    float len = length();
    if (len == 0.f) return *this;
    return {x / len, y / len};
}

float Vec2::getAngle() const { return std::atan2(y, x); }

bool Vec2::equals(const Vec2& o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

bool Size::equals(const Size& o, float epsilon) const {
    return std::fabs(width - o.width) <= epsilon && std::fabs(height - o.height) <= epsilon;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Rectangles are apart only when one ends before the other begins. Touching edges count as
    // meeting: 0 to 10 and 10 to 20 intersect, since 10 < 10 is false.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

// An empty rectangle still counts by its position: (10, 10, 5, 5) joined with Rect::ZERO gives (0,
// 0, 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool Rect::equals(const Rect& r, float epsilon) const {
    return origin.equals(r.origin, epsilon) && size.equals(r.size, epsilon);
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since a rotation or a flip can make any of them the outermost.
    // With a = -1, x from 0 to 10 becomes -10 to 0, and the width stays positive.
    Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // then(this(p)): the matrix product t * this.
    AffineTransform r;
    r.a = t.a * a + t.c * b;
    r.b = t.b * a + t.d * b;
    r.c = t.a * c + t.c * d;
    r.d = t.b * c + t.d * d;
    // This transform's translation passes through t as well, so order matters. Moving by 10 and
    // then scaling by 2 gives tx 20; scaling first and then moving gives 10.
    r.tx = t.a * tx + t.c * ty + t.tx;
    r.ty = t.b * tx + t.d * ty + t.ty;
    return r;
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    if (det == 0.f) return IDENTITY;  // a zero scale has no inverse; callers get no movement
    float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The translation is undone after the inverse scale and rotation. For a = d = 2 and tx = 10,
    // det is 4 and this gives -5: x = 10 maps to 30, and 30 * 0.5 - 5 is 10 again.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

}  // namespace engine
