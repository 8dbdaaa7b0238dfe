/*
 * Lets one thread end the network waits of another through a list of registered items.
 * NetCancelScope sets the thread-local group, and NetCancelRegistration picks it up, adds its item
 * and removes it on destruction. One mutex guards both the list and the cancelled flag.
 */
#include "netlib/NetCancel.h"

#include <algorithm>

namespace {
thread_local NetCancelGroup* t_group = nullptr;
}

void NetCancelGroup::CancelAll()
{
    // Cancel runs under the lock, so that Remove waits for it and no item goes mid-cancel.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_cancelled = true;
    for (NetCancellable* item : m_items)
        item->Cancel();
}

void NetCancelGroup::Reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_cancelled = false;
}

bool NetCancelGroup::Cancelled()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_cancelled;
}

bool NetCancelGroup::Add(NetCancellable* item)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Testing the flag and adding under one lock means an item is either in the list when
    // CancelAll walks it or refused here.
    if (m_cancelled)
        return false;
    m_items.push_back(item);
    return true;
}

void NetCancelGroup::Remove(NetCancellable* item)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

NetCancelGroup* NetCancelGroup::Current()
{
    return t_group;
}

NetCancelScope::NetCancelScope(NetCancelGroup* group) : m_previous(t_group)
{
    t_group = group;
}

NetCancelScope::~NetCancelScope()
{
    t_group = m_previous;
}

NetCancelRegistration::NetCancelRegistration(NetCancellable* item) : m_item(item), m_group(NetCancelGroup::Current())
{
    if (m_group && !m_group->Add(item)) {
        // Dropping the group keeps the destructor from removing an item that was never added.
        m_refused = true;
        m_group = nullptr;
    }
}

NetCancelRegistration::~NetCancelRegistration()
{
    if (m_group)
        m_group->Remove(m_item);
}
