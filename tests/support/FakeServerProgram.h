#pragma once
// A fake server program built beside the tests (fake_game_server, or another such as
// fake_services) run as a child with its standard output on a pipe; stopped and reaped when this
// goes.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace support {

class FakeServerProgram {
public:
    explicit FakeServerProgram(const std::vector<std::string>& args);
    FakeServerProgram(const std::string& program, const std::vector<std::string>& args);
    ~FakeServerProgram();
    FakeServerProgram(const FakeServerProgram&) = delete;
    FakeServerProgram& operator=(const FakeServerProgram&) = delete;

    // The next line it printed ("" at its end).
    std::string line();

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
};

}  // namespace support
