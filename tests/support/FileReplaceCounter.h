#pragma once
// Counts, from outside the process's code (through inotify), how many times a file of one name
// in one folder is put in place by a rename: the disk writes of a writer that replaces its file
// whole. Tests and benchmarks measure writes with it without hooks in the code under test.
#include <string>

namespace support {

class FileReplaceCounter {
public:
    FileReplaceCounter(const std::string& folder, const std::string& name);
    ~FileReplaceCounter();
    FileReplaceCounter(const FileReplaceCounter&) = delete;
    FileReplaceCounter& operator=(const FileReplaceCounter&) = delete;

    // False when the folder could not be watched.
    bool ok() const { return m_watch >= 0; }
    // Replacements seen since the counter was made or last reset. Events are queued by the
    // kernel when the rename happens, so a rename that has returned is counted.
    int count();
    void reset();

private:
    void drain();
    int m_fd;
    int m_watch;
    std::string m_name;
    int m_count;
};

}  // namespace support
