/*
 * Implements actions that take effect in a single update() call and ignore its t. The create
 * functions build an autoreleased object through make(), and clone() goes through create() again
 * with the stored arguments. An effect on a node is applied only while m_target is set, so an
 * update after stop() leaves the node alone. State is read or changed at the moment the action
 * runs, not when it is created.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {
namespace {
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
// Init step for the actions without arguments; any action pointer converts to void*, so one
// function serves them all.
bool noInit(void*) { return true; }
}  // namespace

Show* Show::create() { return make<Show>(noInit); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(noInit); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return make<ToggleVisibility>(noInit); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the first state, so the reverse is simply another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    // Reads the visibility when run, so the result depends on what earlier actions left behind.
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    return make<Place>([&](Place* a) { return a->initWithPosition(position); });
}
bool Place::initWithPosition(const Vec2& position) {
    m_position = position;
    return true;
}
Place* Place::clone() const { return create(m_position); }
// The position before the move is not stored, so there is nothing to go back to.
Place* Place::reverse() const { return nullptr; }
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return make<RemoveSelf>([&](RemoveSelf* a) { return a->init(cleanup); });
}
bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }
RemoveSelf* RemoveSelf::reverse() const { return nullptr; }
void RemoveSelf::update(float) {
    // Must stay the last step: the removal can stop this action, and no member is read after it.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return make<CallFunc>([&](CallFunc* a) { return a->initWithFunction(function); });
}
bool CallFunc::initWithFunction(const std::function<void()>& function) {
    // Keeps its own copy of the function. Pointers or references captured in it must stay valid
    // until the action and its clones have run.
    m_function = function;
    return true;
}
CallFunc* CallFunc::clone() const { return create(m_function); }
// A call cannot be undone, so a reversed sequence calls the same function at the mirrored place.
CallFunc* CallFunc::reverse() const { return create(m_function); }
void CallFunc::update(float) { execute(); }
// Needs no target, so it can also be called directly; an empty function is skipped, since calling
// it would throw.
void CallFunc::execute() {
    if (m_function) m_function();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return make<CallFuncN>([&](CallFuncN* a) { return a->initWithFunction(function); });
}
bool CallFuncN::initWithFunction(const std::function<void(Node*)>& function) {
    m_function = function;
    return true;
}
CallFuncN* CallFuncN::clone() const { return create(m_function); }
CallFuncN* CallFuncN::reverse() const { return create(m_function); }
void CallFuncN::update(float) {
    // Unlike CallFunc this does nothing without a target, so the function can count on a non-null
    // node.
    if (m_function && m_target) m_function(m_target);
}

}  // namespace engine
