#pragma once
// Action bases. An action is started on its target (startWithTarget), stepped once a frame by the
// action manager (step(dt)) and stopped when done or removed (stop). Containers (sequences,
// spawns, repeats, eases) drive their inner actions through startWithTarget / update(t) / stop
// only, so a subclass puts its effect in update(t), t from 0 to 1 (eases may overshoot).
// Every action is cloneable; reverse() is null where an action has no reverse.
#include "engine/Ref.h"

namespace engine {

class Node;

// Time comparisons tolerate float accumulation of many frame times.
constexpr float kActionTimeEpsilon = 1e-4f;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    // A new, autoreleased copy, not started.
    virtual Action* clone() const = 0;
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Ends the action; its target becomes null.
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float m_duration = 0.f;
};

// An action over a duration. The first step after the start already advances by its dt, so an
// action of D seconds finishes in the frame in which D seconds have elapsed; a zero duration
// finishes in its first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    float getElapsed() const { return m_elapsed; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    float m_elapsed = 0.f;
    bool m_done = false;
};

// An action without duration: its effect runs in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool m_done = false;
};

}  // namespace engine
