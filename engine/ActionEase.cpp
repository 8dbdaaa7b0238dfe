/*
 * Plays an inner interval action along a bent time curve. The wrapper takes over the inner
 * action's duration, so the t that arrives at update() covers the inner action's whole run; it
 * goes through ease() and the result is handed to the inner update(). The inner action is started
 * and stopped with the wrapper but not stepped, so its own elapsed time plays no part. Copies and
 * reversals wrap a copied or reversed inner action, since an inner action holds the state of one
 * run.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

// A failed init deletes the object at once, so the destructor must cope with a null m_inner. On
// success the autorelease pool owns the reference, and a caller that keeps the action must retain
// it.
template <typename T, typename Init>
T* make(Init&& init) {
    T* action = new (std::nothrow) T();
    if (action && init(action)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

float bounceTime(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

// A null action fails before anything is retained; otherwise the reference taken here is the one
// the destructor releases.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_target) m_inner->update(ease(t));
}

// The base call takes the inner action and its duration; only the exponent is kept here.
bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::initWithAction(action);
}

// Reversing needs a reversible inner action, else the result is null. EaseIn and EaseOut pass the
// reciprocal rate, so a curve of t^2 becomes t^0.5; EaseInOut keeps its rate.
#define ENGINE_RATE_EASE_COMMON(NAME, REVERSE_NAME, REVERSE_RATE)                         \
    NAME* NAME::create(ActionInterval* action, float rate) {                              \
        return make<NAME>([&](NAME* a) { return a->initWithAction(action, rate); });      \
    }                                                                                     \
    NAME* NAME::clone() const { return create(m_inner->clone(), m_rate); }                \
    EaseRateAction* NAME::reverse() const {                                               \
        ActionInterval* r = m_inner->reverse();                                           \
        return r ? REVERSE_NAME::create(r, REVERSE_RATE) : nullptr;                       \
    }

// REVERSE_NAME must be the curve 1 - ease(1 - t), so that the reversed action retraces the same
// motion backwards. Sine in gives sine out this way, and sine in-out is its own mirror.
#define ENGINE_EASE_COMMON(NAME, REVERSE_NAME)                                            \
    NAME* NAME::create(ActionInterval* action) {                                          \
        return make<NAME>([&](NAME* a) { return a->initWithAction(action); });            \
    }                                                                                     \
    NAME* NAME::clone() const { return create(m_inner->clone()); }                        \
    ActionEase* NAME::reverse() const {                                                   \
        ActionInterval* r = m_inner->reverse();                                           \
        return r ? REVERSE_NAME::create(r) : nullptr;                                     \
    }

ENGINE_RATE_EASE_COMMON(EaseIn, EaseIn, 1.f / m_rate)
ENGINE_RATE_EASE_COMMON(EaseOut, EaseOut, 1.f / m_rate)
ENGINE_RATE_EASE_COMMON(EaseInOut, EaseInOut, m_rate)
ENGINE_EASE_COMMON(EaseSineIn, EaseSineOut)
ENGINE_EASE_COMMON(EaseSineOut, EaseSineIn)
ENGINE_EASE_COMMON(EaseSineInOut, EaseSineInOut)
ENGINE_EASE_COMMON(EaseBackIn, EaseBackOut)
ENGINE_EASE_COMMON(EaseBackOut, EaseBackIn)
ENGINE_EASE_COMMON(EaseExponentialIn, EaseExponentialOut)
ENGINE_EASE_COMMON(EaseExponentialOut, EaseExponentialIn)

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }
float EaseOut::ease(float t) const { return std::pow(t, 1.f / m_rate); }
// Each half is a power curve scaled to half height. With rate 2, t = 0.25 gives 0.5 * 0.5^2 =
// 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float EaseInOut::ease(float t) const {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, m_rate);
    return 1.f - 0.5f * std::pow(2.f - t, m_rate);
}
float EaseSineIn::ease(float t) const { return t >= 1.f ? 1.f : 1.f - std::cos(t * kPi / 2.f); }
float EaseSineOut::ease(float t) const { return t >= 1.f ? 1.f : std::sin(t * kPi / 2.f); }
float EaseSineInOut::ease(float t) const { return t >= 1.f ? 1.f : -0.5f * (std::cos(kPi * t) - 1.f); }
// Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
float EaseBackIn::ease(float t) const {
    return t >= 1.f ? 1.f : t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}
float EaseBackOut::ease(float t) const {
    if (t >= 1.f) return 1.f;
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}
// The bare formula gives 2^-10 at t = 0, not 0, so both ends are set by hand.
float EaseExponentialIn::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return std::pow(2.f, 10.f * (t - 1.f));
}
float EaseExponentialOut::ease(float t) const { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return make<EaseBounceOut>([&](EaseBounceOut* a) { return a->initWithAction(action); });
}
EaseBounceOut* EaseBounceOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBounceOut::reverse() const { return nullptr; }
float EaseBounceOut::ease(float t) const { return t >= 1.f ? 1.f : bounceTime(t); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return make<EaseElasticOut>([&](EaseElasticOut* a) {
        // ease() divides by the period, so zero or a negative value falls back to 0.3.
        a->m_period = period > 0.f ? period : 0.3f;
        return a->initWithAction(action);
    });
}
EaseElasticOut* EaseElasticOut::clone() const { return create(m_inner->clone(), m_period); }
ActionEase* EaseElasticOut::reverse() const { return nullptr; }
float EaseElasticOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0. With period
    // 0.3, t = 0.15 gives 2^-1.5 * 1 + 1, about 1.35.
    float s = m_period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / m_period) + 1.f;
}

}  // namespace engine
