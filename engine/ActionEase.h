/*
 * Declares the time curves that can be laid over an interval action. ActionEase holds the inner
 * action and forwards start, stop and update to it, while a concrete class adds only its curve in
 * ease() and its own create, clone and reverse. EaseRateAction sits between them for curves that
 * need an exponent. The repetitive class bodies come from two macros that are undefined again at
 * the end.
 */
#pragma once
// Eases: wrap an interval action and reshape its time curve. Each maps 0 to 0 and 1 to 1;
// back and elastic eases overshoot in between.
#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;
    ActionInterval* getInnerAction() const { return m_inner; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The curve.
    virtual float ease(float t) const = 0;

protected:
    // Held by one retain from a successful initWithAction() until the destructor. Start, stop,
    // update and clone use it without a null test, so init must have succeeded first.
    ActionInterval* m_inner = nullptr;
};

// Power curves with a rate.
class EaseRateAction : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return m_rate; }

protected:
    // Exponent of the curve; 1 makes the curves linear.
    float m_rate = 2.f;
};

#define ENGINE_DECLARE_EASE(NAME)                           \
    class NAME : public ActionEase {                        \
    public:                                                 \
        static NAME* create(ActionInterval* action);        \
        NAME* clone() const override;                       \
        ActionEase* reverse() const override;               \
        float ease(float t) const override;                 \
    };

// A class declared here also needs its line in the .cpp file, which defines create, clone and
// reverse, plus an ease() of its own.
#define ENGINE_DECLARE_RATE_EASE(NAME)                              \
    class NAME : public EaseRateAction {                            \
    public:                                                         \
        static NAME* create(ActionInterval* action, float rate);    \
        NAME* clone() const override;                               \
        EaseRateAction* reverse() const override;                   \
        float ease(float t) const override;                         \
    };

ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;  // null
    float ease(float t) const override;

private:
    // Length of one oscillation as a fraction of the whole run, so a smaller value swings more
    // often.
    float m_period = 0.3f;
};

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE

}  // namespace engine
