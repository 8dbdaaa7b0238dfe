#pragma once
// The engine log: printf-style lines, echoed to standard error and kept in memory so
// that tests and the desktop host can read them back.
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    // Every line logged since the last clear, oldest first.
    static std::vector<std::string> lines();
    static void clear();
    // True when some kept line contains `text`.
    static bool contains(const std::string& text);
    // Echo to standard error (on by default; tests may quieten it).
    static void setEcho(bool on);
    static void append(const std::string& line);
};

}  // namespace engine
