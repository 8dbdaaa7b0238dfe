#include "support/FileReplaceCounter.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace support {

FileReplaceCounter::FileReplaceCounter(const std::string& folder, const std::string& name)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_watch(-1), m_name(name), m_count(0)
{
    if (m_fd >= 0) {
        // The kernel folds an event into an identical one at the tail of the queue; watching
        // the moves away as well keeps each rename's arrival apart from the one before.
        m_watch = inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
}

FileReplaceCounter::~FileReplaceCounter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void FileReplaceCounter::drain()
{
    if (m_fd < 0) {
        return;
    }
    alignas(struct inotify_event) char buf[16384];
    for (;;) {
        ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0) {
            return;
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
            struct inotify_event event;
            std::memcpy(&event, buf + at, sizeof event);
            const char* name = buf + at + sizeof(struct inotify_event);
            if ((event.mask & IN_MOVED_TO) != 0 && event.len > 0 && m_name == name) {
                ++m_count;
            }
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event.len);
        }
    }
}

int FileReplaceCounter::count()
{
    drain();
    return m_count;
}

void FileReplaceCounter::reset()
{
    drain();
    m_count = 0;
}

}  // namespace support
