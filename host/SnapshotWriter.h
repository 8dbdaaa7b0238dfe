#pragma once
// Encodes and writes the script's snapshots on a thread of its own, so a snapshot costs the frame
// only its drawing; the file reaches the disk without the main thread waiting for it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
class Image;
}

class SnapshotWriter {
public:
    SnapshotWriter() = default;
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;
    ~SnapshotWriter() { finish(); }

    // Takes the image (released once written); line is the script's, for the failure's report.
    void write(engine::Image* image, const std::string& path, int line);
    // Waits until everything handed over is written and stops the thread.
    void finish();
    // The snapshots that could not be written so far.
    int failures() const { return m_failures.load(); }

private:
    struct Job {
        engine::Image* image;
        std::string path;
        int line;
    };
    void loop();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
    std::atomic<int> m_failures{0};
};
