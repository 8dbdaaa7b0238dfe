#pragma once
// Kill tests: a forked child runs a flow and is killed (SIGKILL) just before one of its disk
// operations, as a phone kills an app: the writes, syncs, truncations and deletions of every
// SQLite database (through a VFS over the default one) and every fsync, fdatasync and rename of
// the process (the record files, the level packs). The next "start" is another child; state is
// read in a child too, so that the test's own process never opens a store.
#include <functional>
#include <string>

namespace support {

// Runs work in a child that is killed before disk operation killAt (0: never). Returns the
// operations it counted when it ran to the end, -1 when it was killed, -2 when it failed.
long RunKilledAt(long killAt, const std::function<void()>& work);

// Runs read in a child and returns the text it gave back ("child failed" when it did not end).
std::string ReadInChild(const std::function<std::string()>& read);

}  // namespace support
