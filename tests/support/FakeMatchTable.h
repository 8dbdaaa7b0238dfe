#pragma once
// The game server's desk for one client, owned by FakeGameServer: when the client enters a
// room it is seated with three computer seats, and whole matches are played. The server throws
// every die; the computer seats choose their planes with the library's move chooser and move by
// the rules engine; the client's moves come in as 0x9026 / 0x9028 and are applied to the same
// board. Moves of the computer seats are relayed as 0x9029 and 0x9027, a silent client seat is
// timed out with 0x9045, every colour is placed with 0x9037 (the last one too), and 0x9042 is answered and starts
// the next match. Everything goes out through the push function, from the desk's own thread.
//
// Pacing: after a computer seat's turn start the desk waits for the client's gold check (sent
// when the client takes a turn start at once) or, at most, computerWaitMs, before the move.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeFramePeer.h"

class NetFlyGameLogic;

namespace support {

struct MatchSetup {
    int32_t room = 110;
    int32_t deskId = 7;
    uint32_t seed = 1;
    int turnTimeoutMs = 16000;
    int computerWaitMs = 1500;
    int32_t entryFee = 100;
    int64_t computerGold = 8000;
    // Where the planes stand when the match starts (a 0x9073 right after the game start);
    // all in their hangars when not set.
    bool preset = false;
    uint8_t positions[4][4] = {};
    // Starts every match close to its end, on a board of the room's variant (NearEndPositions);
    // wins over preset.
    bool nearEnd = false;
    // At this turn of a match (0: never) the server drops its links and stays away awayMs.
    int dropAtTurn = 0;
    int awayMs = 0;
};

// A board close to the end of a match of the variant: in classic and Ludo three planes of each
// colour home and the fourth a few cells short; in fight (no home) every plane on the ring, each
// colour's two cells from the next colour's, so strikes come soon.
void NearEndPositions(int variant, uint8_t positions[4][4]);

// What a match ended with.
struct MatchOutcome {
    int order[4] = {-1, -1, -1, -1};
    int positions[4][4] = {};
    int turns = 0;
};

class FakeMatchTable {
public:
    using Push = std::function<void(const std::vector<Bytes>&)>;
    using Log = std::function<void(const std::string&)>;
    using Drop = std::function<void(int awayMs)>;

    FakeMatchTable(Push push, Log log, Drop drop);
    ~FakeMatchTable();
    FakeMatchTable(const FakeMatchTable&) = delete;
    FakeMatchTable& operator=(const FakeMatchTable&) = delete;

    void Configure(const MatchSetup& setup, int32_t clientUserId, const std::string& clientName, int64_t clientGold);
    // The client's room entry: the desk starts (once). During a match it is a re-entry after a
    // lost connection, answered with the desk, the snapshot 0x9050 and the running turn's start.
    void Enter(int32_t roomId);
    // A match message of the client (body after the application header, prefix included).
    void Take(uint16_t id, const Bytes& body);
    // Ends the running turn of the client as if its time ran out.
    void ForceTimeout();

    std::vector<MatchOutcome> Outcomes() const;
    bool InMatch() const;
    // The server's board now.
    int Position(int colour, int plane) const;

private:
    struct Event {
        uint16_t id;
        Bytes body;
    };
    void run();
    bool isStopped() const;
    // Under m_mutex, from a wait of the desk thread: the answer to a re-entry.
    void reenter(std::unique_lock<std::mutex>& lock);
    std::vector<Bytes> entryFrames() const;
    bool playMatch();
    // The next client event among ids, waiting at most ms; false on timeout or stop.
    bool waitFor(const std::vector<uint16_t>& ids, int ms, Event* out);
    int roll();
    void send(const std::vector<Bytes>& payloads);
    void relay(int colour, int plane, int action, int die);
    bool finished(int colour) const;
    // Places the colours that have just finished; true when every colour is placed. A fight
    // match has no home: it ends when the colour that moved has struck three planes.
    bool placeFinished(int variant, int moved);
    // Places every colour not placed yet, the furthest on first: by strikes in fight, else by
    // planes home and then by the cells walked; equal colours in colour order.
    void placeRest(int variant);
    bool isPlaced(int colour) const;
    void placeResult(int colour, int kind);
    int nextColour(int colour) const;

    Push m_push;
    Log m_log;
    Drop m_drop;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Event> m_events;
    bool m_stop = false;
    bool m_forceTimeout = false;
    MatchSetup m_setup;
    int32_t m_clientId = 0;
    std::string m_clientName;
    int64_t m_clientGold = 0;
    uint32_t m_rng = 1;
    std::vector<MatchOutcome> m_outcomes;
    int m_positions[4][4] = {};
    std::thread m_thread;

    // The desk thread's own (read by reenter, which runs on that thread too).
    bool m_inMatch = false;
    bool m_reentered = false;
    NetFlyGameLogic* m_board = nullptr;
    int m_turnColour = 0;
    int m_turnDie = 1;
    int m_order[4] = {-1, -1, -1, -1};
    int m_placed = 0;
    int m_sixes[4] = {};
};

}  // namespace support
