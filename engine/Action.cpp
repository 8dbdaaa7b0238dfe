/*
 * Runs an action's life on a node: startWithTarget binds the target and rewinds, step turns
 * elapsed time into update calls ending with 1, and isDone reports the end. The base action does
 * nothing and is done at once.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(duration, 0.f);
    m_elapsed = 0.f;
    m_done = false;
    return true;
}

bool ActionInterval::isDone() const { return m_done; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.f;
    m_done = false;
}

void ActionInterval::step(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    // With a duration of 2, steps of 1.5 and 1 give update(0.75), then update(1), not 1.25. A zero
    // duration ends here before the division.
    if (m_elapsed + kActionTimeEpsilon >= m_duration) {
        m_done = true;
        update(1.f);
    } else {
        update(m_elapsed / m_duration);
    }
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    if (m_done) return;
    m_done = true;
    update(1.f);
}

}  // namespace engine
