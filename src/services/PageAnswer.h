#pragma once
// An answer that a page polls from its update: a task on the score service's worker puts it,
// the page takes it. The task keeps its own reference, so a page that has gone (and dropped
// its reference) lets a late answer fall on the floor.
#include <memory>
#include <mutex>

namespace ns_common {

template <class T>
class PageAnswer {
public:
    void put(const T& value) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_value = value;
        m_ready = true;
    }
    // False while no answer has come; an answer is taken once.
    bool take(T* out) {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_ready) return false;
        *out = m_value;
        m_ready = false;
        return true;
    }

private:
    std::mutex m_mutex;
    T m_value{};
    bool m_ready = false;
};

template <class T>
using PageAnswerPtr = std::shared_ptr<PageAnswer<T>>;

}  // namespace ns_common
