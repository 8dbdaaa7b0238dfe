#pragma once
// One online parameter kept as a stored number: a thread reads it once a day of the month from
// the online-parameter service and stores it as a settings integer under its own name.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace ns_common {

class VykGetGameControlParam {
public:
    static VykGetGameControlParam* getInstance();
    // Stops the thread and deletes the instance.
    static void destroy();

    // Keeps the name and starts the thread once; 0 for an empty name, else 1.
    int init(const std::string& name);
    // One pass of the thread: reads the parameter when the day differs from the last one seen.
    void checkOnce(const std::string& name);

private:
    VykGetGameControlParam() = default;
    ~VykGetGameControlParam();
    static void* threadMain(void* self);

    std::mutex m_mutex;  // the name and the day
    std::string m_name;
    int m_lastDay = 0;
    long m_thread = 0;
    std::atomic<bool> m_running{false};
    std::condition_variable m_wake;
    bool m_stopping = false;
};

}  // namespace ns_common
