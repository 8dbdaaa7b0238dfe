/*
 * Draws a sprite's picture through two nested clips: the content box, then a polygon worked out
 * from the percentage, the type, the midpoint and the direction. The sprite is held by a reference
 * and drawn with this node's transform, with its own colour and opacity multiplied into the
 * node's. The two actions move the percentage linearly between a start and an end on each update.
 * They find the timer by dynamic_cast, so another kind of target is left alone.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ActionProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
const float kPi = 3.14159265358979f;
}

ProgressTimer::ProgressTimer() { m_anchorPoint = Vec2::ANCHOR_MIDDLE; }

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

// A timer whose init fails is deleted directly, because the pool has not been given its reference
// yet.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

// The new sprite is retained before the old one is released, so an object that only the old sprite
// kept alive survives the swap. A null sprite sets a zero content size, for which shownPolygon
// returns nothing.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

// The clamp also covers actions that overshoot: 130 is stored as 100 and -5 as 0.
void ProgressTimer::setPercentage(float percentage) { m_percentage = std::max(0.f, std::min(100.f, percentage)); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = Vec2(std::max(0.f, std::min(1.f, midpoint.x)), std::max(0.f, std::min(1.f, midpoint.y)));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = Vec2(std::max(0.f, std::min(1.f, rate.x)), std::max(0.f, std::min(1.f, rate.y)));
}

std::vector<Vec2> ProgressTimer::shownPolygon() const {
    float w = m_contentSize.width, h = m_contentSize.height;
    float alpha = m_percentage / 100.f;
    if (alpha <= 0.f || w <= 0 || h <= 0) return {};
    std::vector<Vec2> whole = {Vec2(0, 0), Vec2(w, 0), Vec2(w, h), Vec2(0, h)};
    if (m_type == Type::BAR) {
        // The shown fraction of each axis: the percentage on a changing axis, all of a fixed one.
        float fx = 1.f - m_barChangeRate.x + alpha * m_barChangeRate.x;
        float fy = 1.f - m_barChangeRate.y + alpha * m_barChangeRate.y;
        // Both edges move away from the midpoint in proportion to the room on their side. With w =
        // 200, midpoint x 0.5, rate x 1 and 25 %, fx is 0.25 and the bar runs from 75 to 125; with
        // midpoint x 0 it would run from 0 to 50.
        float x0 = (m_midpoint.x - fx * m_midpoint.x) * w, x1 = (m_midpoint.x + fx * (1 - m_midpoint.x)) * w;
        float y0 = (m_midpoint.y - fy * m_midpoint.y) * h, y1 = (m_midpoint.y + fy * (1 - m_midpoint.y)) * h;
        return {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
    }
    // A full turn would start and end on the same ray, so the plain rectangle stands in for the
    // wedge.
    if (alpha >= 1.f) return whole;
    // A wedge from twelve o'clock about the midpoint, long enough to pass every corner, then cut
    // to the content by the clip the drawing sets up.
    Vec2 c(m_midpoint.x * w, m_midpoint.y * h);
    // Twice the sum of the sides is well beyond the diagonal, so even the chords between arc
    // points pass outside the corners from any midpoint.
    float reach = 2.f * (w + h);
    float sweep = alpha * 2 * kPi;
    std::vector<Vec2> wedge = {c};
    // One step covers at most 1/64 of a turn, with at least two steps for small percentages: 25 %
    // gives 16 steps, 1 % gives 2.
    int steps = std::max(2, int(std::ceil(sweep / (2 * kPi) * 64)));
    for (int i = 0; i <= steps; ++i) {
        float a = sweep * float(i) / float(steps);
        // The angle is measured from straight up, so sine gives x and cosine gives y. A positive x
        // goes right, which is clockwise with y up; negating it mirrors the sweep.
        float x = std::sin(a) * (m_reverseDirection ? -1.f : 1.f);
        wedge.emplace_back(c.x + x * reach, c.y + std::cos(a) * reach);
    }
    return wedge;
}

std::string ProgressTimer::describe() const {
    char buf[64];
    snprintf(buf, sizeof buf, "type=%s percentage=%g", m_type == Type::RADIAL ? "radial" : "bar", m_percentage);
    std::string out = buf;
    if (m_reverseDirection) out += " reverse";
    if (m_sprite) out += " sprite=" + m_sprite->getPictureName();
    return out;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // setTransform has to come before the clips, whose points are read in node space. When it
    // refuses a collapsed transform nothing has been pushed yet, so returning here leaves the clip
    // stack balanced.
    if (!m_sprite || m_percentage <= 0.f || !renderer->setTransform(nodeToWorld)) return;
    std::vector<Vec2> shown = shownPolygon();
    if (shown.empty()) return;
    float w = m_contentSize.width, h = m_contentSize.height;
    renderer->pushClipPolygon({Vec2(0, 0), Vec2(w, 0), Vec2(w, h), Vec2(0, h)});
    renderer->pushClipPolygon(shown);
    // Channels multiply as fractions of 255 and round down: 128 with 128 gives 64, and 255 leaves
    // the other value unchanged.
    Color3B tint(uint8_t(m_displayedColor.r * m_sprite->getColor().r / 255),
                 uint8_t(m_displayedColor.g * m_sprite->getColor().g / 255),
                 uint8_t(m_displayedColor.b * m_sprite->getColor().b / 255));
    m_sprite->drawPicture(renderer, tint, (m_displayedOpacity / 255.f) * (m_sprite->getOpacity() / 255.f));
    renderer->popClip();
    renderer->popClip();
}

// ---------------------------------------------------------------- actions

ProgressTo* ProgressTo::create(float duration, float percent) {
    ProgressTo* action = new (std::nothrow) ProgressTo();
    if (action && action->initWithDuration(duration, percent)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const { return create(m_duration, m_to); }
// The start percentage is known only once a target is given, so there is no reverse to build and
// callers must expect null.
ProgressTo* ProgressTo::reverse() const { return nullptr; }

// The start is read when the action starts, not when it is created, so a rerun continues from the
// timer's percentage at that moment.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    m_from = timer ? timer->getPercentage() : 0.f;
}

// From 20 to 80, t = 0.5 sets 50. A t outside 0..1 extrapolates, and setPercentage clamps the
// result.
void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    ProgressFromTo* action = new (std::nothrow) ProgressFromTo();
    if (action && action->initWithDuration(duration, fromPercentage, toPercentage)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_from = fromPercentage;
    m_to = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }
// Both ends were given at creation, so swapping them is enough and no target is needed.
ProgressFromTo* ProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

}  // namespace engine
