#pragma once
// Runs the actions of every node once a frame, in the order they were started. It holds each
// action (retained) but not its node: a node that goes away drops its actions.
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget) and keeps it until done or removed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // the first with the tag
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // For a target being destroyed: forgets its actions without stopping them (stop() may
    // reach into the target, whose derived part is already gone).
    void dropAllActionsFromTarget(Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One step of every action that was running when the pass began.
    void update(float dt);

private:
    struct Record;
    using RecordPtr = std::shared_ptr<Record>;
    void removeRecord(const RecordPtr& record, bool callStop);
    void compact();

    std::vector<RecordPtr> m_records;  // start order
    std::unordered_map<const Node*, std::vector<RecordPtr>> m_byTarget;
    int m_passDepth = 0;
    bool m_removedSome = false;
};

}  // namespace engine
