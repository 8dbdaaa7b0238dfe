#pragma once
// A virtual X server of the test's own, started on a free display (Xvfb picks it and reports it
// through -displayfd) and stopped when the object goes, also when the test fails.
#include <sys/types.h>

#include <string>

namespace support {

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N" once the server runs; empty when Xvfb is missing or did not start.
    const std::string& display() const { return m_display; }
    // Why display() is empty.
    const std::string& error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

}  // namespace support
