#pragma once
// Shows part of a sprite's picture by a percentage: radial (a sweep from twelve o'clock about the
// midpoint, clockwise, or anticlockwise when reversed) or bar (a rectangle that grows from the
// midpoint along the bar change rate's axes). Its content size is the sprite's.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    Sprite* getSprite() const { return m_sprite; }
    void setSprite(Sprite* sprite);
    // 0..1 of the content: the centre of the sweep, or where the bar starts growing.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // For bars: 1 on an axis that grows with the percentage, 0 on one that stays whole.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverseDirection = reverse; }
    void setReverseProgress(bool reverse) { m_reverseDirection = reverse; }
    bool isReverseDirection() const { return m_reverseDirection; }

    // The shown part as a polygon of the node's space; empty at 0 %, the whole content at 100 %.
    std::vector<Vec2> shownPolygon() const;

    // type=radial|bar percentage=P [reverse] sprite=FILE
    std::string describe() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    Sprite* m_sprite = nullptr;  // retained
    Type m_type = Type::RADIAL;
    float m_percentage = 0.f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 1.f};
    bool m_reverseDirection = false;
};

}  // namespace engine
