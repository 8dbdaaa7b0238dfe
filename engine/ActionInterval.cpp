/*
 * Implements the timed actions and the containers that combine them. Actions that change a node
 * read its state in startWithTarget() and compute the value for t from that start, rather than
 * adding up frame steps. Sequence, Spawn and Repeat turn t back into seconds and hand each inner
 * action its own fraction; RepeatForever has no end and works in step() instead. Containers retain
 * their inner actions and release them in the destructor. Since running an inner action can stop
 * its container, they test m_target after such calls before going on.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
// Allocates without throwing, runs init, autoreleases; null when either fails.
template <typename T, typename Init>
T* make(Init&& init) {
    T* action = new (std::nothrow) T();
    if (action && init(action)) {
        action->autorelease();
        return action;
    }
    // Init can fail before an inner action is set, which is why the destructors of Repeat and
    // RepeatForever test m_inner for null.
    delete action;
    return nullptr;
}

// Lets callers pass lists with null entries; the containers then run only the real actions and
// need no null tests later.
std::vector<FiniteTimeAction*> nonNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions)
        if (a) out.push_back(a);
    return out;
}

// Rounds to the nearest value and limits it to 0 to 255. Overshooting eases and large tint deltas
// go past that range, and a plain cast would wrap 260 to 4.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::lround(std::min(255.f, std::max(0.f, v)))); }

// One coordinate of a cubic Bezier curve with end points a and d and control points b and c. The
// weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return make<Sequence>([&](Sequence* s) { return s->initWithActions(actions); });
}

// Fails on an empty list before anything is retained, so the destructor has nothing to release.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = nonNull(actions);
    if (list.empty()) {
        log("Sequence: no actions");
        return false;
    }
    float total = 0.f;
    for (FiniteTimeAction* a : list) {
        a->retain();
        m_actions.push_back(a);
        total += a->getDuration();
        // Running end time of each action, in seconds from the start of the sequence. Durations 1,
        // 0 and 2 give 1, 1 and 3, so an instant action ends where it starts.
        m_ends.push_back(total);
    }
    return ActionInterval::initWithDuration(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

// Copies each inner action too, because a shared one would mix the running state of two sequences.
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : m_actions) copies.push_back(a->clone());
    return create(copies);
}

// Reverses each action and also their order, so the last step is undone first.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One action without a reverse makes the whole sequence irreversible; skipping it would
        // give a different motion.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// Only resets the position in the list. The first inner action starts in update(), so each one
// reads the node as its predecessor left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Only the current action can be running: earlier ones were stopped as they finished and later
    // ones have not started. After the last one m_current equals the size, hence the range test.
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// Catches up with the time t stands for, finishing as many actions as have ended. With durations
// 1, 0 and 2 and now = 1, the first two both finish in this call and the third starts with
// fraction 0. Finished actions are not revisited if an ease moves t back.
void Sequence::update(float t) {
    const float now = t * m_duration;
    while (m_current < m_actions.size()) {
        // An inner action may stop this sequence (a call-function that stops it or removes the
        // node); nothing more runs then.
        if (!m_target) return;
        FiniteTimeAction* action = m_actions[m_current];
        if (!m_currentStarted) {
            // Set before the start call, because starting can stop this sequence and stop() must
            // then find the action marked as running.
            m_currentStarted = true;
            action->startWithTarget(m_target);
            if (!m_target) return;
        }
        const float start = m_current == 0 ? 0.f : m_ends[m_current - 1];
        const float end = m_ends[m_current];
        if (now + kActionTimeEpsilon >= end) {
            // Each inner action finishes exactly once, in order.
            action->update(1.f);
            if (!m_target) return;
            action->stop();
            // Advance only after the inner stop, and clear the flag so the next pass starts the
            // following action in the same frame.
            ++m_current;
            m_currentStarted = false;
            continue;
        }
        const float length = end - start;
        // Position inside the current action alone: with start 1, end 3 and now = 2 it gets 0.5.
        // The length test avoids dividing by zero.
        action->update(length > 0.f ? (now - start) / length : 1.f);
        return;
    }
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return make<Spawn>([&](Spawn* s) { return s->initWithActions(actions); });
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = nonNull(actions);
    if (list.empty()) {
        log("Spawn: no actions");
        return false;
    }
    float longest = 0.f;
    for (FiniteTimeAction* a : list) {
        a->retain();
        m_actions.push_back(a);
        // The spawn lasts as long as its longest action; shorter ones finish earlier on their own.
        longest = std::max(longest, a->getDuration());
    }
    // One flag per action, at the same index as in m_actions; true means it has been stopped and
    // must not run again in this round.
    m_finished.assign(m_actions.size(), false);
    return ActionInterval::initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : m_actions) copies.push_back(a->clone());
    return create(copies);
}

// Keeps the order, since all actions start together. A reversed short action therefore also runs
// at the beginning, not at the end.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : m_actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start so that the spawn can run again, for example inside a Repeat.
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* a : m_actions) {
        // Starting one action may stop the spawn, and the remaining ones must then not be started.
        if (!m_target) return;
        a->startWithTarget(m_target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) {
            // Marked before the call, so a nested stop() does not stop the same action twice.
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    ActionInterval::stop();
}

// Gives each unfinished action its fraction of its own duration. With durations 1 and 3 and t =
// 0.5, now is 1.5: the first finishes with 1 and the second gets 0.5.
void Spawn::update(float t) {
    const float now = t * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_target) return;
        if (m_finished[i]) continue;
        FiniteTimeAction* action = m_actions[i];
        const float length = action->getDuration();
        if (now + kActionTimeEpsilon >= length) {
            // Set before update(1) so that the final update happens once. If that update stops the
            // spawn, stop() skips this action.
            m_finished[i] = true;
            action->update(1.f);
            if (!m_target) return;
            action->stop();
        } else {
            // With now at 0 or above, a zero length has already taken the branch above, so this
            // does not divide by zero.
            action->update(now / length);
        }
    }
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return make<Repeat>([&](Repeat* r) { return r->initWithAction(action, times); });
}

// Zero times is allowed and gives a duration of 0; the inner action is then neither started nor
// stopped.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    m_times = times;
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

// Running the reversed action the same number of times retraces all rounds, so only the inner
// action has to be reversible.
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // While rounds remain, the inner action is running and needs its stop; after the last round
    // update() has already stopped it.
    if (m_completed < m_times) m_inner->stop();
    // Counts the remaining rounds as done, so a second stop() or a late update() leaves the inner
    // action alone.
    m_completed = m_times;
    ActionInterval::stop();
}

// Finishes every round that has ended by now, then places the inner action within the current one.
// With length 0.5, 3 times and t = 0.8, now is 1.2: two rounds complete and the third gets (1.2 -
// 1.0) / 0.5 = 0.4.
void Repeat::update(float t) {
    const float now = t * m_duration;
    const float length = m_inner->getDuration();
    while (m_completed < m_times) {
        if (!m_target) return;
        // A round without length is over at once, so an instant action runs all its times within
        // the first update.
        const bool roundOver = length <= 0.f ||
                               now + kActionTimeEpsilon >= length * static_cast<float>(m_completed + 1);
        if (!roundOver) break;
        m_inner->update(1.f);
        if (!m_target) return;
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times) {
            // A fresh start makes relative actions build on the end of the last round: a MoveBy of
            // 10 run 3 times moves 30 in all.
            m_inner->startWithTarget(m_target);
            if (!m_target) return;
        }
    }
    // The loop is left with rounds remaining only when length is above 0, so the division is
    // valid.
    if (m_completed < m_times && m_target)
        m_inner->update((now - length * static_cast<float>(m_completed)) / length);
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return make<RepeatForever>([&](RepeatForever* r) { return r->initWithAction(action); });
}

// Sets no duration of its own; the rounds are timed by the inner action alone.
bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

// Steps the inner action with real frame time and restarts it whenever it is done, so unlike the
// other containers it relies on the inner elapsed time.
void RepeatForever::step(float dt) {
    if (!m_target) return;
    if (m_inner->isDone()) {
        // The last round ended in an earlier frame with no time left over.
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (!m_target) return;
    }
    m_inner->step(dt);
    if (!m_target || !m_inner->isDone()) return;
    // Time by which the round overran. An inner duration of 1 s at 0.95 s that gets a 0.1 s frame
    // leaves 0.05 s, which the next round starts with, so the loop does not drift.
    const float over = m_inner->getElapsed() - m_inner->getDuration();
    // A zero-length action always overruns and is kept to one round per frame. A rest within the
    // tolerance is dropped, and the restart waits for the next frame.
    if (m_inner->getDuration() > 0.f && over > kActionTimeEpsilon) {
        // The rest of this frame's time goes to the next round; one restart per frame at most.
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (!m_target) return;
        m_inner->step(over);
    }
}

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float duration) {
    return make<DelayTime>([&](DelayTime* d) { return d->initWithDuration(duration); });
}
DelayTime* DelayTime::clone() const { return create(m_duration); }
// Waiting is the same in both directions, so the reverse is a plain copy.
DelayTime* DelayTime::reverse() const { return create(m_duration); }

// ---------------------------------------------------------------- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return make<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    m_delta = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }
MoveBy* MoveBy::reverse() const { return create(m_duration, -m_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update() sees no outside movement unless something moves the
    // node in between.
    m_startPosition = m_previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Another action that moved the node since the last update shifts this path along.
    Vec2 current = m_target->getPosition();
    // Lets several moves on one node add up. If this action last set (50, 0) and another moved the
    // node to (50, 10), the start shifts by (0, 10) and the path goes on from there.
    m_startPosition += current - m_previousPosition;
    Vec2 position = m_startPosition + m_delta * t;
    m_target->setPosition(position);
    m_previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return make<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, position); });
}

// Stores only the goal; the distance depends on where the node stands and is worked out at each
// start.
bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    m_endPosition = position;
    return ActionInterval::initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(m_duration, m_endPosition); }
MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Turns the goal into an offset, after which the inherited update() does the rest. A node at
    // 30 with goal 100 gets a delta of 70.
    m_delta = m_endPosition - target->getPosition();
}

// ---------------------------------------------------------------- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return make<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }
ScaleTo* ScaleTo::reverse() const { return nullptr; }

// Fixes the difference once, so update() interpolates from the start scale and overwrites scale
// changes made by others meanwhile.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return make<ScaleBy>([&](ScaleBy* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

ScaleBy* ScaleBy::clone() const { return create(m_duration, m_endX, m_endY); }

// Undoes a factor by its reciprocal, so 2 becomes 0.5. A factor of 0 has none, and the result is
// null.
ScaleBy* ScaleBy::reverse() const {
    if (m_endX == 0.f || m_endY == 0.f) return nullptr;
    return create(m_duration, 1.f / m_endX, 1.f / m_endY);
}

// Here m_endX and m_endY are factors, so the deltas from the base class are replaced. A start
// scale of 2 with factor 3 gives 2 * 3 - 2 = 4 and ends at 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

// ---------------------------------------------------------------- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    return make<RotateTo>([&](RotateTo* a) { return a->initWithDuration(duration, degrees); });
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    m_end = degrees;
    return ActionInterval::initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }
RotateTo* RotateTo::reverse() const { return nullptr; }

// Takes the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
// node turns forward to 370, the same heading as 10.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.f);
    m_diff = std::fmod(m_end - m_start, 360.f);
    // After fmod the difference lies between -360 and 360, so one correction brings it to at most
    // half a turn either way.
    if (m_diff > 180.f) m_diff -= 360.f;
    if (m_diff < -180.f) m_diff += 360.f;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return make<RotateBy>([&](RotateBy* a) { return a->initWithDuration(duration, deltaDegrees); });
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    m_delta = deltaDegrees;
    return ActionInterval::initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_delta); }
RotateBy* RotateBy::reverse() const { return create(m_duration, -m_delta); }

// Keeps the start angle and the delta unreduced, so a delta of 720 really makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

// ---------------------------------------------------------------- fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return make<FadeTo>([&](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    m_to = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_to); }
FadeTo* FadeTo::reverse() const { return nullptr; }

// Starts from the node's present opacity, so a fade that interrupts another one continues without
// a jump.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(clampByte(m_from + (static_cast<float>(m_to) - m_from) * t));
}

// A FadeTo with goal 255. It does not set the opacity to 0 first, so a node that is already opaque
// shows no change.
FadeIn* FadeIn::create(float duration) {
    return make<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration, 255); });
}
FadeIn* FadeIn::clone() const { return create(m_duration); }
// Fades to 0 rather than to the opacity the node had before, which is not recorded.
FadeTo* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    return make<FadeOut>([&](FadeOut* a) { return a->initWithDuration(duration, 0); });
}
FadeOut* FadeOut::clone() const { return create(m_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(m_duration); }

// ---------------------------------------------------------------- tints

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return make<TintTo>([&](TintTo* a) { return a->initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    m_to = color;
    return ActionInterval::initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(m_duration, m_to); }
TintTo* TintTo::reverse() const { return nullptr; }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

// Moves each channel on its own and clamps it, so an overshooting ease stays at the limit instead
// of wrapping to another colour.
void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(clampByte(m_from.r + (static_cast<float>(m_to.r) - m_from.r) * t),
                               clampByte(m_from.g + (static_cast<float>(m_to.g) - m_from.g) * t),
                               clampByte(m_from.b + (static_cast<float>(m_to.b) - m_from.b) * t)));
}

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    return make<TintBy>(
        [&](TintBy* a) { return a->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue); });
}

bool TintBy::initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return ActionInterval::initWithDuration(duration);
}

TintBy* TintBy::clone() const { return create(m_duration, m_deltaR, m_deltaG, m_deltaB); }

// Negates the deltas. If the forward run was clamped, this does not lead back to the first colour:
// 200 + 100 stops at 255, and 255 - 100 gives 155.
TintBy* TintBy::reverse() const {
    return create(m_duration, static_cast<short>(-m_deltaR), static_cast<short>(-m_deltaG),
                  static_cast<short>(-m_deltaB));
}

// Keeps the start channels apart from the node's colour, so clamping in one update() does not
// carry over into the next.
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B& c = target->getColor();
    m_fromR = c.r;
    m_fromG = c.g;
    m_fromB = c.b;
}

void TintBy::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(clampByte(m_fromR + m_deltaR * t), clampByte(m_fromG + m_deltaG * t),
                               clampByte(m_fromB + m_deltaB * t)));
}

// ---------------------------------------------------------------- jumps

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return make<JumpBy>([&](JumpBy* a) { return a->initWithDuration(duration, delta, height, jumps); });
}

// Rejects a negative count; zero jumps is valid and gives a straight move, because the arc term
// stays 0.
bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 0) return false;
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return ActionInterval::initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(m_duration, m_delta, m_height, m_jumps); }
JumpBy* JumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Progress within the current hop, 0 to 1. With 2 jumps, t = 0.25 gives 0.5, the top of the
    // first hop, and t = 0.5 gives 0, the landing between the two.
    float frac = std::fmod(t * static_cast<float>(m_jumps), 1.f);
    if (t >= 1.f) frac = 0.f;  // lands exactly on the end point
    // The parabola 4 * f * (1 - f) is 0 at both ends of a hop and 1 in its middle, so height is
    // the peak above the straight line to the end point.
    float y = m_height * 4.f * frac * (1.f - frac) + m_delta.y * t;
    float x = m_delta.x * t;
    Vec2 current = m_target->getPosition();
    // Takes up movement by other actions in the same way as MoveBy::update().
    m_startPosition += current - m_previousPosition;
    Vec2 position = m_startPosition + Vec2(x, y);
    m_target->setPosition(position);
    m_previousPosition = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return make<JumpTo>([&](JumpTo* a) {
        // Kept apart from m_delta, which each start overwrites; clone() needs the goal as it was
        // given.
        a->m_endPosition = position;
        return a->initWithDuration(duration, position, height, jumps);
    });
}

JumpTo* JumpTo::clone() const { return create(m_duration, m_endPosition, m_height, m_jumps); }
JumpTo* JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the absolute position that init put into m_delta with the offset from the node's
    // present place.
    m_delta = m_endPosition - target->getPosition();
}

// ---------------------------------------------------------------- Blink

Blink* Blink::create(float duration, int blinks) {
    return make<Blink>([&](Blink* a) { return a->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, int blinks) {
    // At least one blink is needed, since update() divides by the count.
    if (blinks <= 0) return false;
    m_times = blinks;
    return ActionInterval::initWithDuration(duration);
}

Blink* Blink::clone() const { return create(m_duration, m_times); }
Blink* Blink::reverse() const { return create(m_duration, m_times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Saved so that the end of the action, early or regular, can bring back the visibility the
    // node began with.
    m_originalVisible = target->isVisible();
}

void Blink::stop() {
    // Has to come before the base stop, which clears m_target. Without it, a blink stopped in a
    // dark phase would leave the node hidden.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    float slice = 1.f / static_cast<float>(m_times);
    // Each slice is hidden in its first half and visible in its second. With 2 blinks a slice is
    // 0.5: t = 0.1 hides the node, t = 0.3 shows it and t = 0.6 hides it again.
    float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2.f);
}

// ---------------------------------------------------------------- Bezier

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return make<BezierBy>([&](BezierBy* a) { return a->initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    m_config = config;
    return ActionInterval::initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return create(m_duration, m_config); }

// Runs the same curve from its far end, so the control points swap and become relative to that
// end. For x values 10, 80 and end 100, the result is -20, -90 and end -100.
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -m_config.endPosition;
    r.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
    r.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
    return create(m_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_target) return;
    // The curve starts at 0 because all points are offsets from the start position, which is added
    // below.
    float x = bezierAt(0.f, m_config.controlPoint_1.x, m_config.controlPoint_2.x, m_config.endPosition.x, t);
    float y = bezierAt(0.f, m_config.controlPoint_1.y, m_config.controlPoint_2.y, m_config.endPosition.y, t);
    Vec2 current = m_target->getPosition();
    // Shifts the whole curve along when something else has moved the node, as MoveBy does.
    m_startPosition += current - m_previousPosition;
    Vec2 position = m_startPosition + Vec2(x, y);
    m_target->setPosition(position);
    m_previousPosition = position;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return make<BezierTo>([&](BezierTo* a) {
        // The absolute points stay here untouched, while m_config is recomputed at each start;
        // clone() copies from these.
        a->m_toConfig = config;
        return a->initWithDuration(duration, config);
    });
}

BezierTo* BezierTo::clone() const { return create(m_duration, m_toConfig); }
BezierTo* BezierTo::reverse() const { return nullptr; }

// Turns the absolute points into offsets from the node's present position, so the inherited
// update() can be used. A restart from another place bends the curve anew but ends at the same
// point.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 start = target->getPosition();
    m_config.controlPoint_1 = m_toConfig.controlPoint_1 - start;
    m_config.controlPoint_2 = m_toConfig.controlPoint_2 - start;
    m_config.endPosition = m_toConfig.endPosition - start;
}

}  // namespace engine
