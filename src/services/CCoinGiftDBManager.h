#pragma once
// The coin games' play counts, "VykComCoin.db" in the writable folder: one row a game with the
// date of its last play and the number of plays on that date. Every call opens the file, does its
// work and closes it again. A play's count and the making of a missing table are written by the
// manager's writer thread, so neither waits for the disk; every other call runs after the writes
// queued before it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <string>

namespace ns_common {

class CCoinGiftDBManager {
public:
    static CCoinGiftDBManager* getInstance();

    // A statement without rows: 0, -1 for no statement or no database, else the database's code.
    int execute(char* sql);
    // Every cell of every row (the header left out) appended to out as text.
    int getDataFromDB(std::list<std::string>* out, char* sql);
    int setDatatoDB(char* sql);

    // The day's count of a game ("luckydial" or "tigermachine"): plays stays as it is when the
    // stored date is another day; a missing table is made (and plays kept). A stored count
    // outside 0 to maxPlays (no day has more) is brought into that range, with one log line.
    // True when a row of today was read.
    bool ReadPlaysToday(const char* game, int* plays, int maxPlays);
    // Stores plays as today's count of the game, on the writer thread, after the settings store
    // has committed what was set before it (a play's cost and owed record), so that a kill never
    // leaves a play counted but not charged. False when no thread could be made and the write
    // failed here.
    bool WritePlaysToday(const char* game, int plays);
    // Returns once the writes queued so far are in the file: the app's end and going to the
    // background.
    void Sync();

private:
    CCoinGiftDBManager() = default;
    ~CCoinGiftDBManager();
    int run(const char* sql, std::list<std::string>* out, bool checkNull);
    int runNow(const char* sql, std::list<std::string>* out, bool checkNull);
    int runOnce(const char* sql, std::list<std::string>* out, bool checkNull);
    void waitForWrites();
    // Hands a statement to the writer thread (made on first use); false when no thread could be made.
    bool queueWrite(const char* sql);
    static void* writerLoop(void* arg);

    std::mutex m_lock;  // the queue and m_writing
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::deque<std::string> m_writes;
    bool m_writing = false;
    long m_writer = 0;
    std::atomic<bool> m_running{false};
};

}  // namespace ns_common
