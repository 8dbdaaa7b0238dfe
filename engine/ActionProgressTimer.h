#pragma once
// Actions on a progress timer's percentage. On any other target they only take time.
#include "engine/ActionInterval.h"

namespace engine {

// From the timer's percentage when it starts to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_to = 0.f;
    float m_from = 0.f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;  // from the end back to the start
    void update(float t) override;

private:
    float m_from = 0.f;
    float m_to = 0.f;
};

}  // namespace engine
