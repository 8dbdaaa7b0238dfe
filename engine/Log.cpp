/*
 * Formats a message into one string and hands it to Log::append, which stores it in a process-wide
 * list and may echo it. One mutex guards that list for appending, reading, clearing and searching,
 * while the echo switch is an atomic flag.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Never destroyed: a thread that ends after the process's static objects are gone still logs.
std::mutex& logMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<std::string>& kept() {
    static std::vector<std::string>* v = new std::vector<std::string>;
    return *v;
}
std::atomic<bool> g_echo{true};
// Keep memory bounded in long host runs.
constexpr size_t kMaxKept = 20000;
}  // namespace

void log(const char* format, ...) {
    char stackBuf[1024];
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    // The first vsnprintf uses up ap, so a second pass over the arguments needs its own copy.
    va_copy(ap2, ap);
    int n = vsnprintf(stackBuf, sizeof stackBuf, format, ap);
    va_end(ap);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        // A 1500-character message gets 1501 bytes, since vsnprintf also writes a terminator; the
        // last resize trims it off.
        line.resize(static_cast<size_t>(n) + 1);
        vsnprintf(&line[0], line.size(), format, ap2);
        line.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    Log::append(line);
}

void Log::append(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    auto& v = kept();
    // At 20000 lines the oldest 10000 go in one erase, so the shifting cost is not paid on every
    // append.
    if (v.size() >= kMaxKept) v.erase(v.begin(), v.begin() + kMaxKept / 2);
    v.push_back(line);
    if (g_echo.load()) fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::lines() {
    std::lock_guard<std::mutex> lock(logMutex());
    return kept();
}

void Log::clear() {
    std::lock_guard<std::mutex> lock(logMutex());
    kept().clear();
}

bool Log::contains(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex());
    for (const auto& l : kept())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::setEcho(bool on) { g_echo.store(on); }

}  // namespace engine
