/*
 * Runs a background thread that copies one online parameter into the settings store as an integer.
 * init keeps the name and starts the thread, which hands the name to checkOnce, waits for the
 * configured period and repeats until the destructor wakes it. The mutex covers the name, the last
 * day and the stop flag, and it is not held during the online read.
 */
#include "services/VykGetGameControlParam.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <new>

#include "common/PUB_String.h"
#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "engine/UserDefault.h"
#include "netlib/VykOnlineParam.h"
#include "services/RemoteConfigSettings.h"

namespace ns_common {

namespace {
VykGetGameControlParam* s_instance = nullptr;
const size_t kValueSize = 16;
}  // namespace

VykGetGameControlParam* VykGetGameControlParam::getInstance() {
    if (!s_instance) s_instance = new (std::nothrow) VykGetGameControlParam();
    return s_instance;
}

void VykGetGameControlParam::destroy() {
    delete s_instance;
    s_instance = nullptr;
}

VykGetGameControlParam::~VykGetGameControlParam() {
    {
        // The flag changes under the mutex that the wait uses, so the thread cannot miss the
        // wake-up between testing the flag and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    PUB_ExitThread(&m_thread, &m_running);
}

int VykGetGameControlParam::init(const std::string& name) {
    if (name.empty()) return 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_name = name;
    }
    // A later call only swaps the name, which the running thread picks up on its next pass.
    if (m_thread == 0) m_thread = PUB_CreateThread(&VykGetGameControlParam::threadMain, this, &m_running);
    return 1;
}

void VykGetGameControlParam::checkOnce(const std::string& name) {
    const time_t now = PUB_GetCurrentTime();
    struct tm t;
    std::memset(&t, 0, sizeof t);
    localtime_r(&now, &t);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (t.tm_mday == m_lastDay) return;
        // Days run from 1 to 31, so the initial 0 lets the first pass read. The day is noted
        // before the read, so a failed read is next tried when the day changes.
        m_lastDay = t.tm_mday;
    }
    char value[kValueSize];
    std::memset(value, 0, sizeof value);
    int number = 0;
    if (GetOnlineParamValue(name.c_str(), value, sizeof value) && PUB_atoi(value, number) == 0)
        engine::UserDefault::getInstance()->setIntegerForKey(name.c_str(), number);
}

void* VykGetGameControlParam::threadMain(void* self) {
    auto* me = static_cast<VykGetGameControlParam*>(self);
    const unsigned int period = GetRemoteConfigSettings().periodMs;
    while (me->m_running) {
        std::string name;
        {
            std::lock_guard<std::mutex> lock(me->m_mutex);
            name = me->m_name;
        }
        me->checkOnce(name);
        std::unique_lock<std::mutex> lock(me->m_mutex);
        if (me->m_wake.wait_for(lock, std::chrono::milliseconds(period), [me] { return me->m_stopping; })) break;
    }
    return nullptr;
}

}  // namespace ns_common
