/*
 * Keeps running actions in two views of the same shared records: m_records in start order for the
 * frame pass, and m_byTarget for lookups by node. Removal takes a record out of the node view at
 * once but only marks it in m_records, where compact erases it when no pass is running. That lets
 * a step add or remove actions, its own included, while update walks the list by index.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Record {
    Action* action = nullptr;  // retained until removed
    Node* target = nullptr;
    bool paused = false;
    bool removed = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // A record marked removed has already given up its reference in removeRecord, so releasing it
    // here would drop one reference too many.
    for (const auto& r : m_records)
        if (!r->removed) r->action->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end()) {
        // Duplicates are looked for on this node only; the same action on another node is not
        // noticed here.
        for (const auto& r : it->second)
            if (r->action == action) {
                log("ActionManager: the action is already running on this node");
                return;
            }
    }
    auto record = std::make_shared<Record>();
    record->action = action;
    record->target = target;
    record->paused = paused;
    action->retain();
    m_records.push_back(record);
    m_byTarget[target].push_back(record);
    // Starting comes last, when both views hold the record, so code run by the start can already
    // find or remove the action.
    action->startWithTarget(target);
}

void ActionManager::removeRecord(const RecordPtr& record, bool callStop) {
    if (record->removed) return;
    // Set before anything else so that a stop() which calls back into a remove function returns at
    // the check above. Without it the action would be stopped and released twice.
    record->removed = true;
    m_removedSome = true;
    auto it = m_byTarget.find(record->target);
    if (it != m_byTarget.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), record), list.end());
        // Empty lists are dropped, so a node missing from the map is a node without actions, which
        // the lookups rely on.
        if (list.empty()) m_byTarget.erase(it);
    }
    // A pass that is stepping this action holds its own reference, so this never frees an action
    // in the middle of its step.
    if (callStop) record->action->stop();
    record->action->release();
    compact();
}

void ActionManager::compact() {
    // Erasing would shift later records under the index of a running pass. The depth is a counter,
    // not a flag, so a nested update can't end the protection of the outer one.
    if (m_passDepth > 0 || !m_removedSome) return;
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const RecordPtr& r) { return r->removed; }),
                    m_records.end());
    m_removedSome = false;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Lookup goes by the node the action itself reports; if that is not the node it was added for,
    // nothing is removed.
    auto it = m_byTarget.find(action->getOriginalTarget());
    if (it == m_byTarget.end()) return;
    for (const auto& r : it->second)
        if (r->action == action) {
            // removeRecord erases from the list that r refers into, so it needs its own pointer.
            // The loop can't go on after that either, hence the return.
            RecordPtr keep = r;
            removeRecord(keep, true);
            return;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (const auto& r : it->second)
        if (r->action->getTag() == tag) {
            RecordPtr keep = r;
            removeRecord(keep, true);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    // Walks a copy because removeRecord shrinks this list and may delete its map entry. Actions
    // added by a stop() on the way are not in the copy and stay.
    std::vector<RecordPtr> records = it->second;
    for (const auto& r : records)
        if (r->action->getTag() == tag) removeRecord(r, true);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    std::vector<RecordPtr> records = it->second;
    for (const auto& r : records) removeRecord(r, true);
}

void ActionManager::dropAllActionsFromTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    std::vector<RecordPtr> records = it->second;
    for (const auto& r : records) removeRecord(r, false);
}

void ActionManager::removeAllActions() {
    std::vector<RecordPtr> records = m_records;
    for (const auto& r : records) removeRecord(r, true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (const auto& r : it->second)
        if (r->action->getTag() == tag) return r->action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? 0 : it->second.size();
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [tag](const RecordPtr& r) { return r->action->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    // Marks only the actions present now; one added later follows its own paused argument.
    for (const auto& r : it->second) r->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (const auto& r : it->second) r->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return false;
    for (const auto& r : it->second)
        if (r->paused) return true;
    return false;
}

void ActionManager::update(float dt) {
    compact();
    ++m_passDepth;
    // Actions started during the pass are appended and take their first step next frame; nothing
    // leaves the list before the pass ends (compact waits), so an index walk needs no copy.
    const size_t count = m_records.size();
    for (size_t i = 0; i < count; ++i) {
        // The raw pointer stays good even if a step adds actions and m_records reallocates,
        // because the record itself lives on the heap.
        Record* r = m_records[i].get();
        if (r->removed || r->paused) continue;
        Node* target = r->target;
        Action* action = r->action;
        // Both stay alive through the step even if the step removes the node or stops the action.
        target->retain();
        action->retain();
        action->step(dt);
        // The step may have removed the action already, so that is checked first. The pointer is
        // copied because stop() may add actions and reallocate m_records, which would leave a
        // reference to the element dangling.
        if (!r->removed && action->isDone()) removeRecord(RecordPtr(m_records[i]), true);
        action->release();
        target->release();
    }
    --m_passDepth;
    compact();
}

}  // namespace engine
