/*
 * Declares timed changes to a node and the containers that combine them. What an action shall do
 * is fixed at creation; what depends on the node, such as its starting place or colour, belongs to
 * startWithTarget, which therefore has to run before the first update. After that, update(t) gets
 * the elapsed share of the duration and brings the node to the matching state. RepeatForever has
 * no total duration and takes the raw frame time in step instead. The To classes know only their
 * goal, so they return null from reverse, while the By classes carry a relative change that can be
 * turned round.
 */
#pragma once
// Actions over time, and the containers that combine actions.
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the actions run one after another; nulls are skipped.
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        // The closing nullptr lands in the list as well: create(a, b, nullptr) passes on {a, b,
        // nullptr}. The vector overload therefore has to cope with null entries and can't take the
        // list's size as the number of actions.
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Finishes, in order and once each, every inner action whose end the time has reached.
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> m_actions;  // retained
    // Parallel to m_actions: index i in both belongs to the same action, so they must be filled
    // together, with skipped nulls in neither. Actions lasting 1, 2 and 1 end at 1, 3 and 4.
    std::vector<float> m_ends;                 // cumulative end time of each
    // The position in the list has to survive between updates, since update gets only the time and
    // one long frame can pass several ends.
    size_t m_current = 0;
    bool m_currentStarted = false;
};

class Spawn : public ActionInterval {
public:
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> m_actions;  // retained
    // One flag per action, not a single index as in Sequence, because actions that run side by
    // side can end in any order.
    std::vector<bool> m_finished;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned int m_times = 0;
    unsigned int m_completed = 0;
};

// Restarts its inner action each time it finishes. At most one restart per frame, so an inner
// action of zero length runs once a frame instead of hanging the frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    // ActionManager::update removes an action when isDone returns true, so this one runs until
    // someone removes it. It isn't a FiniteTimeAction either, so the type system keeps it out of
    // Sequence, Spawn and Repeat, which need an end.
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return m_inner; }

private:
    ActionInterval* m_inner = nullptr;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    // Nothing is applied to the node; the action only takes up its duration, which leaves a gap
    // between its neighbours in a Sequence.
    void update(float) override {}
};

// Moves by a distance. Moves that run together on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_startPosition;
    // Needed for moves to add up: a node found away from this place was shifted by something else
    // since the last update, and that shift must be kept. If this holds x = 10 and the node is at
    // 13, then 3 came from elsewhere.
    Vec2 m_previousPosition;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    // Same signature as MoveBy::initWithDuration, which it hides, but the vector is a destination
    // here, not a distance. The function isn't virtual, so a call through a MoveBy pointer picks
    // the distance version.
    bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // The way back leads to wherever the node stood at the start, which isn't known before the
    // action runs. Callers must check for null before using the result.
    MoveTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;

private:
    // Kept apart from m_delta, which depends on where the node starts. For an end of x = 100, a
    // start at 10 needs a delta of 90, and a later start at 40 needs 60.
    Vec2 m_endPosition;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1.f, m_startY = 1.f;
    float m_endX = 1.f, m_endY = 1.f;
    float m_deltaX = 0.f, m_deltaY = 0.f;
};

// Multiplies the scale; reversed by the inverse factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    // A factor becomes an end scale only once the node's scale is known: a node at 2 with factor 3
    // ends at 6. The per-frame work is inherited from ScaleTo::update, so the inherited start, end
    // and delta fields must be ready after this call.
    void startWithTarget(Node* target) override;
};

// Turns to an angle the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The short way means a difference of at most half a turn: from 350 to 10 degrees it is +20,
    // not -340.
    float m_end = 0.f, m_start = 0.f, m_diff = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool initWithDuration(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_delta = 0.f, m_start = 0.f;
};

class FadeTo : public ActionInterval {
public:
    // An opacity outside 0 to 255 wraps when converted to uint8_t, so 256 arrives as 0.
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // Returns the shared base because FadeOut is not yet defined here, and a covariant return type
    // must be a complete class.
    FadeTo* reverse() const override;  // a FadeOut
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);
    TintTo* clone() const override;
    TintTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_to, m_from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    bool initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    short m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
    // Wider than a colour byte so that sums outside 0 to 255 can be held: 200 + 100 is 300 in a
    // short but would wrap to 44 in a uint8_t.
    short m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

// `jumps` hops of the given height while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    float m_height = 0.f;
    int m_jumps = 1;
    Vec2 m_startPosition;
    Vec2 m_previousPosition;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;

private:
    // The absolute goal. The inherited m_delta is a distance from the start, so it has to be
    // worked out again whenever the action starts from another place.
    Vec2 m_endPosition;
};

// Hides and shows the node `blinks` times; the node's visibility is restored when it stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int m_times = 1;
    // The node can be stopped while it is hidden, so the state to return to must be saved at the
    // start. Since stop does the restoring, ActionManager::dropAllActionsFromTarget, which skips
    // stop, leaves the visibility as it is.
    bool m_originalVisible = true;
};

struct BezierConfig {
    // The end comes first, before the control points, which matters when the struct is filled with
    // a braced list. The curve's start isn't stored, as it is the node's own position.
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// A cubic Bezier path; for BezierBy the points are relative to the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig m_config;
    Vec2 m_startPosition;
    Vec2 m_previousPosition;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;

private:
    // Holds the points as given, in absolute terms, while the inherited m_config holds relative
    // ones for BezierBy::update. Converting in place would spoil the goal for a second start.
    BezierConfig m_toConfig;
};

}  // namespace engine
