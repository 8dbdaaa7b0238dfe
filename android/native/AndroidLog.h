#pragma once
// The Android log: a priority, a tag and a printf-formatted line. Here each line goes to standard
// error and is kept in memory for tests. Safe for any thread.
#include <string>
#include <vector>

enum AndroidLogPriority {
    ANDROIDLOG_VERBOSE = 2,
    ANDROIDLOG_DEBUG = 3,
    ANDROIDLOG_INFO = 4,
    ANDROIDLOG_WARN = 5,
    ANDROIDLOG_ERROR = 6,
    ANDROIDLOG_FATAL = 7,
};

// Returns the number of bytes of the formatted line, as the platform's log call does.
int AndroidLog_print(int priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

namespace androidlog {

struct Entry {
    int priority;
    std::string tag;
    std::string text;
};

// Every kept line, oldest first.
std::vector<Entry> entries();
void clear();
// True when a kept line of `tag` contains `text`.
bool contains(const std::string& tag, const std::string& text);
// Echo to standard error (on by default).
void setEcho(bool on);

}  // namespace androidlog
