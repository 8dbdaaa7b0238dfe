#pragma once
// The scheduler: per-frame updates (by priority, lower first), then interval timers, once a frame
// on the main thread. Timers accumulate the frame times they see, so an interval timer fires once
// per whole interval elapsed (more than once in a frame when the interval is shorter than the
// frame), never losing or doubling a tick over uneven frames. Anything scheduled during a
// scheduler pass first runs in the next frame's pass.
//
// performFunctionInMainThread is the one call any thread may make: the functions run at the start
// of the next frame, in the order they were handed over.
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

using SchedulerFunc = std::function<void(float)>;
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<::engine::SEL_SCHEDULE>(&_SELECTOR)

class Scheduler {
public:
    static const unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // Priority of engine-internal updates that must run before any node's.
    static const int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer by key (unique per target); scheduling a key again replaces that timer.
    // interval 0 fires every frame; the timer fires repeat + 1 times, the first after `delay`
    // (after `interval` when delay is 0).
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    // A timer by member function (unique per target and function).
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                  float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Per-frame update of a target; one per target, scheduling again changes the priority.
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdateCallback([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void scheduleUpdateCallback(const SchedulerFunc& callback, void* target, int priority,
                                bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);  // timers and update
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Any thread.
    void performFunctionInMainThread(std::function<void()> function);
    size_t pendingMainThreadFunctions() const;

    // ---- called by the director, main thread ----
    // Runs the functions handed over before this call; those handed over meanwhile wait a frame.
    void runFunctionsInMainThread();
    // Updates, then timers.
    void update(float dt);
    // Drops every schedule and every queued function (test reset).
    void clear();

private:
    struct Entry;
    using EntryPtr = std::shared_ptr<Entry>;
    void addEntry(const EntryPtr& entry);
    void removeEntry(const EntryPtr& entry);
    void removeEntry(Entry* entry);
    EntryPtr findTimer(const void* target, const std::string& key) const;
    EntryPtr findSelector(const void* target, SEL_SCHEDULE selector) const;
    EntryPtr findUpdate(const void* target) const;
    void compact();
    static bool fireTimer(Entry& entry, float dt);

    std::vector<EntryPtr> m_updates;  // sorted by priority, then arrival
    std::vector<EntryPtr> m_timers;   // arrival order
    std::unordered_map<const void*, std::vector<EntryPtr>> m_byTarget;
    bool m_removedSome = false;
    int m_passDepth = 0;

    mutable std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_queue;
};

}  // namespace engine
