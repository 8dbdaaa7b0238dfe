/*
 * Passes images from the caller to one background thread through a queue guarded by m_lock.
 * write() starts that thread with the first job, or again after a finish(). finish() lets the loop
 * empty the queue, then joins it.
 */
#include "SnapshotWriter.h"

#include "HostLog.h"
#include "engine/Image.h"

void SnapshotWriter::write(engine::Image* image, const std::string& path, int line) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.push_back(Job{image, path, line});
        if (!m_thread.joinable()) {
            m_stopping = false;
            m_thread = std::thread(&SnapshotWriter::loop, this);
        }
    }
    m_wake.notify_one();
}

void SnapshotWriter::finish() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // No thread was started, or an earlier finish() joined it, as when the destructor calls
        // again.
        if (!m_thread.joinable()) return;
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SnapshotWriter::loop() {
    std::unique_lock<std::mutex> guard(m_lock);
    while (true) {
        m_wake.wait(guard, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, and all written
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Encoding runs without the lock, so write() can queue more jobs meanwhile.
        guard.unlock();
        const bool ok = job.image->saveToFile(job.path, engine::Image::Format::PNG, false);
        job.image->release();
        if (ok) {
            hostLog("snapshot %s", job.path.c_str());
        } else {
            ++m_failures;
            hostLog("script line %d: snapshot %s could not be written", job.line, job.path.c_str());
        }
        guard.lock();
    }
}
