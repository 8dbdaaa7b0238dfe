#pragma once
// Cancelling the network waits of a worker thread from another thread (the exit path). A worker
// binds a group to itself for a while (NetCancelScope); each client, connection or request made
// on that thread meanwhile registers with the group and leaves it when it ends. Cancelling the
// group closes the sockets of what is registered, so every wait ends at once, and makes every
// later request of the group fail at once until the group is reset.
#include <mutex>
#include <vector>

class NetCancellable {
public:
    // Ends the wait: called from another thread, while the owner may still be waiting.
    virtual void Cancel() = 0;

protected:
    ~NetCancellable() = default;
};

class NetCancelGroup {
public:
    // Cancels what is registered now and everything registered later, until Reset.
    void CancelAll();
    void Reset();
    bool Cancelled();

    // False (and nothing registered) when the group is cancelled: the caller gives up at once.
    bool Add(NetCancellable* item);
    // Returns once no Cancel of item runs, so that the item may go.
    void Remove(NetCancellable* item);

    // The group bound to the calling thread, or null.
    static NetCancelGroup* Current();

private:
    friend class NetCancelScope;
    std::mutex m_mutex;
    std::vector<NetCancellable*> m_items;
    bool m_cancelled = false;
};

// Binds a group to the calling thread for the scope's life.
class NetCancelScope {
public:
    explicit NetCancelScope(NetCancelGroup* group);
    ~NetCancelScope();
    NetCancelScope(const NetCancelScope&) = delete;
    NetCancelScope& operator=(const NetCancelScope&) = delete;

private:
    NetCancelGroup* m_previous;
};

// Registers item with the calling thread's group for the registration's life.
class NetCancelRegistration {
public:
    explicit NetCancelRegistration(NetCancellable* item);
    ~NetCancelRegistration();
    NetCancelRegistration(const NetCancelRegistration&) = delete;
    NetCancelRegistration& operator=(const NetCancelRegistration&) = delete;

    // The group was cancelled before the item could register.
    bool Refused() const { return m_refused; }

private:
    NetCancellable* m_item;
    NetCancelGroup* m_group;
    bool m_refused = false;
};
