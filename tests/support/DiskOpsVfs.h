#pragma once
// A SQLite file system over the default one that counts the disk operations (writes, syncs,
// truncations, deletions), can kill the process at one of them, and tells an observer of each
// sync with the thread that made it. Installed as the default, so a store opened afterwards
// uses it.
#include <atomic>
#include <functional>
#include <thread>

namespace support {

class DiskOpsVfs {
public:
    // killAt: the operation before which the process is killed (0: never).
    static void install(long killAt = 0);
    // Called on every sync, from the syncing thread.
    static void onSync(std::function<void()> observer);
    static long operations();
    // Counts one disk operation made outside SQLite (a sync or rename of the process's own).
    static void count();
    // Stops counting and killing: the flow under test has ended.
    static void disarm();
};

}  // namespace support
