/*
 * Formats log lines, echoes them to stderr while g_echo is on and keeps them in one process-wide
 * list. Readers and writers of that list take logMutex, so echoed lines and list entries come in
 * the same order; entries returns a copy.
 */
#include "android/native/AndroidLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// Never destroyed: a thread that ends after the process's static objects are gone (a JNI
// thread's detach) still logs.
std::mutex& logMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::vector<androidlog::Entry>& kept() {
    static std::vector<androidlog::Entry>* v = new std::vector<androidlog::Entry>;
    return *v;
}

std::atomic<bool> g_echo{true};
// Keeps memory bounded in long host runs.
constexpr size_t kMaxKept = 20000;

char priorityLetter(int priority) {
    switch (priority) {
        case ANDROIDLOG_VERBOSE: return 'V';
        case ANDROIDLOG_DEBUG: return 'D';
        case ANDROIDLOG_INFO: return 'I';
        case ANDROIDLOG_WARN: return 'W';
        case ANDROIDLOG_ERROR: return 'E';
        case ANDROIDLOG_FATAL: return 'F';
        default: return '?';
    }
}

}  // namespace

int AndroidLog_print(int priority, const char* tag, const char* format, ...) {
    if (!format) return 0;
    va_list ap;
    va_start(ap, format);
    // The measuring pass uses up ap, so the writing pass needs its own copy.
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string text;
    if (n > 0) {
        // One byte more for vsnprintf's terminator, cut off again afterwards: "x=%d" with 42
        // measures 4, uses 5 and ends at 4.
        text.resize(static_cast<size_t>(n) + 1);
        vsnprintf(&text[0], text.size(), format, ap2);
        text.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    androidlog::Entry entry{priority, tag ? tag : "", text};
    std::lock_guard<std::mutex> lock(logMutex());
    auto& v = kept();
    // At 20000 lines the older half goes at once, so the costly shift of the vector happens once
    // per 10000 lines and not for each.
    if (v.size() >= kMaxKept) v.erase(v.begin(), v.begin() + kMaxKept / 2);
    // Must stay above the move, which takes entry.tag away.
    if (g_echo.load()) fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), entry.tag.c_str(), text.c_str());
    v.push_back(std::move(entry));
    return n < 0 ? 0 : n;
}

namespace androidlog {

std::vector<Entry> entries() {
    std::lock_guard<std::mutex> lock(logMutex());
    return kept();
}

void clear() {
    std::lock_guard<std::mutex> lock(logMutex());
    kept().clear();
}

bool contains(const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex());
    for (const auto& e : kept())
        if (e.tag == tag && e.text.find(text) != std::string::npos) return true;
    return false;
}

void setEcho(bool on) { g_echo.store(on); }

}  // namespace androidlog
