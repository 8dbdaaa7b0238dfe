/*
 * Drives per-frame updates and interval timers from update(dt), which runs the updates in priority
 * order and then the timers in the order they were added. Every callback lives in an Entry owned
 * by m_updates or m_timers and is also indexed by target in m_byTarget, which the find, pause and
 * unschedule calls use. Removal takes an entry out of the index at once but only flags it in the
 * lists; compact() erases it when no pass is running. Functions posted under the mutex form a
 * separate queue, which update() leaves to runFunctionsInMainThread().
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {
namespace {
// Tolerance of the time comparisons: many float frame times never add up exactly.
constexpr double kTimerEpsilon = 1e-5;
}  // namespace

// Serves all three kinds: updates use priority, keyed timers use key, and selector timers use
// selector with a callback wrapped around it.
struct Scheduler::Entry {
    bool isUpdate = false;
    void* target = nullptr;
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    SchedulerFunc callback;
    int priority = 0;
    float interval = 0.f;
    float delay = 0.f;
    // Counts the calls after the first, so 0 fires once and 2 fires three times.
    unsigned int repeat = 0;
    bool useDelay = false;
    double elapsed = 0.0;
    unsigned int fired = 0;
    bool paused = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::addEntry(const EntryPtr& entry) {
    if (entry->isUpdate) {
        // After every update of a lower or equal priority.
        auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry->priority,
                                    [](int p, const EntryPtr& e) { return p < e->priority; });
        m_updates.insert(pos, entry);
    } else {
        m_timers.push_back(entry);
    }
    m_byTarget[entry->target].push_back(entry);
}

void Scheduler::removeEntry(const EntryPtr& entry) { removeEntry(entry.get()); }

// Accepts null and already removed entries, so callers can pass a find result straight in. Once
// out of the index, the entry no longer blocks a replacement with the same key, even in the middle
// of a pass.
void Scheduler::removeEntry(Entry* entry) {
    if (!entry || entry->removed) return;
    entry->removed = true;
    m_removedSome = true;
    auto it = m_byTarget.find(entry->target);
    if (it != m_byTarget.end()) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [entry](const EntryPtr& e) { return e.get() == entry; }),
                   list.end());
        if (list.empty()) m_byTarget.erase(it);
    }
}

// Erasing during a pass would free entries that update() still points to and shift its timer
// indexes. The depth is a count, so a nested update() can't compact under the outer one.
void Scheduler::compact() {
    if (m_passDepth > 0 || !m_removedSome) return;
    auto dead = [](const EntryPtr& e) { return e->removed; };
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), dead), m_updates.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), dead), m_timers.end());
    m_removedSome = false;
}

// Skips selector timers, so a keyed timer and a selector timer on one target never replace each
// other.
Scheduler::EntryPtr Scheduler::findTimer(const void* target, const std::string& key) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (const auto& e : it->second)
        if (!e->isUpdate && !e->selector && e->key == key) return e;
    return nullptr;
}

Scheduler::EntryPtr Scheduler::findSelector(const void* target, SEL_SCHEDULE selector) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (const auto& e : it->second)
        if (!e->isUpdate && e->selector && e->selector == selector) return e;
    return nullptr;
}

Scheduler::EntryPtr Scheduler::findUpdate(const void* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (const auto& e : it->second)
        if (e->isUpdate) return e;
    return nullptr;
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!callback) return;
    // Scheduling an existing key again starts afresh, with elapsed time and fire count at zero. An
    // empty callback has already returned, leaving the old timer running.
    removeEntry(findTimer(target, key));
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->key = key;
    e->callback = callback;
    e->interval = std::max(interval, 0.f);
    e->repeat = repeat;
    e->delay = std::max(delay, 0.f);
    // Without a positive delay there is no delay phase, and the first call comes after one
    // interval.
    e->useDelay = delay > 0.f;
    e->paused = paused;
    addEntry(e);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused) {
    if (!selector || !target) return;
    removeEntry(findSelector(target, selector));
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->selector = selector;
    // Captures the bare pointer and retains nothing, so the target must be unscheduled before it
    // is destroyed.
    e->callback = [target, selector](float dt) { (target->*selector)(dt); };
    e->interval = std::max(interval, 0.f);
    e->repeat = repeat;
    e->delay = std::max(delay, 0.f);
    e->useDelay = delay > 0.f;
    e->paused = paused;
    addEntry(e);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.f, paused);
}

void Scheduler::scheduleUpdateCallback(const SchedulerFunc& callback, void* target, int priority,
                                       bool paused) {
    if (!callback) return;
    removeEntry(findUpdate(target));
    auto e = std::make_shared<Entry>();
    e->isUpdate = true;
    e->target = target;
    e->callback = callback;
    e->priority = priority;
    e->paused = paused;
    addEntry(e);
}

void Scheduler::unschedule(const std::string& key, void* target) { removeEntry(findTimer(target, key)); }

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    removeEntry(findSelector(target, selector));
}

void Scheduler::unscheduleUpdate(void* target) { removeEntry(findUpdate(target)); }

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    // A copy is needed because removeEntry erases from the indexed list, and drops the list itself
    // with its last entry.
    std::vector<EntryPtr> entries = it->second;
    for (const auto& e : entries) removeEntry(e);
}

// Flags the entries instead of clearing the lists, because a callback may call this during a pass.
void Scheduler::unscheduleAll() {
    for (const auto& e : m_updates) e->removed = true;
    for (const auto& e : m_timers) e->removed = true;
    m_byTarget.clear();
    m_removedSome = true;
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findSelector(target, selector) != nullptr;
}

bool Scheduler::isUpdateScheduled(const void* target) const { return findUpdate(target) != nullptr; }

// Touches only entries that exist now; one scheduled later follows its own paused argument.
void Scheduler::pauseTarget(void* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (const auto& e : it->second) e->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    for (const auto& e : it->second) e->paused = false;
}

// One paused entry is enough, even if the target's others are running.
bool Scheduler::isTargetPaused(const void* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return false;
    for (const auto& e : it->second)
        if (e->paused) return true;
    return false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(function));
}

size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

void Scheduler::runFunctionsInMainThread() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Swapping the queue out lets the functions run without the lock, so they can post more
        // without deadlock; those wait for the next call.
        functions.swap(m_queue);
    }
    for (auto& f : functions) f();
}

// Returns true when the repeat count is used up, and update() then removes the entry.
bool Scheduler::fireTimer(Entry& e, float dt) {
    // Each call reports whether the timer has fired its last time.
    auto fire = [&e](float arg) {
        e.callback(arg);
        ++e.fired;
        return e.repeat != REPEAT_FOREVER && e.fired > e.repeat;
    };
    e.elapsed += dt;
    if (e.useDelay) {
        if (e.elapsed + kTimerEpsilon < e.delay) return false;
        // Time beyond the delay counts towards the interval: with delay 1, interval 0.5 and 1.6
        // elapsed, it fires with 1, then with 0.5, and keeps 0.1.
        e.elapsed -= e.delay;
        e.useDelay = false;
        if (fire(e.delay)) return true;
        if (e.interval <= 0.f) {
            // An every-frame timer fires once in the frame its delay ends.
            e.elapsed = 0.0;
            return false;
        }
    }
    if (e.interval <= 0.f) {
        float arg = static_cast<float>(e.elapsed);
        e.elapsed = 0.0;
        return fire(arg);
    }
    // Catches up after a long frame: interval 0.5 with 1.2 elapsed fires twice and keeps 0.2. The
    // removed test stops the loop when the callback unschedules its own timer.
    while (!e.removed && e.elapsed + kTimerEpsilon >= e.interval) {
        e.elapsed -= e.interval;
        if (fire(e.interval)) return true;
    }
    return false;
}

void Scheduler::update(float dt) {
    compact();
    ++m_passDepth;
    // Snapshots: whatever is scheduled during the pass waits for the next frame. Plain pointers:
    // the lists keep every entry alive until the pass ends (compact waits for it).
    std::vector<Entry*> updates;
    updates.reserve(m_updates.size());
    for (const auto& e : m_updates) updates.push_back(e.get());
    // Timers are only ever appended: an index walk up to the count before the updates run is the
    // snapshot (a timer an update schedules waits for the next frame).
    const size_t timers = m_timers.size();
    for (Entry* e : updates)
        if (!e->removed && !e->paused) e->callback(dt);
    for (size_t i = 0; i < timers; ++i) {
        // Indexed afresh each time because a callback may append a timer and reallocate the
        // vector; the Entry itself doesn't move.
        Entry* e = m_timers[i].get();
        if (e->removed || e->paused) continue;
        if (fireTimer(*e, dt)) removeEntry(e);
    }
    --m_passDepth;
    compact();
}

void Scheduler::clear() {
    // Must come before the lock scope only for the entries; queued functions are then dropped
    // without being run.
    unscheduleAll();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.clear();
}

}  // namespace engine
