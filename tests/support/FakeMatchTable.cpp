/*
 * Plays whole matches against one client from a single desk thread. Enter starts that thread, and
 * Enter, Take and ForceTimeout then only leave events or a flag under m_mutex and wake it. The
 * thread's run sends the entry frames and calls playMatch, which throws the dice, applies moves to
 * the rules board, copies the planes to m_positions for other threads and places the colours.
 * Client input, timeouts, stops and re-entries during a match all reach the thread through
 * waitFor, so its callers must tell a stop from a timeout themselves.
 */
#include "support/FakeMatchTable.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "netfly/FlyPlaneAI.h"
#include "netfly/NetFlyGameLogic.h"
#include "support/FakeGameServer.h"

namespace support {

namespace {

constexpr int kClientColour = 0;  // the client sits at seat 0, and seat i plays colour i
constexpr int kMaxTurns = 5000;  // a match still running then ends on its places as they stand
// How long the desk waits for 0x9028 after the client's move; when it runs out the match simply
// goes on.
constexpr int kMoveDoneWaitMs = 60000;

// Writes little-endian, so 364 becomes 6C 01 00 00. Going through the unsigned type keeps negative
// values well defined. The caller must have sized the buffer, as nothing is checked here.
void put32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

void put64(Bytes& b, size_t at, int64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
}

void putText(Bytes& b, size_t at, size_t size, const std::string& text) {
    // Text is cut to size - 1 bytes, so the last byte of the field keeps the zero the record was
    // filled with and ends the string.
    std::memcpy(&b[at], text.data(), std::min(text.size(), size - 1));
}

// player_info: user id 0, desk 32, seat 36, gold 40, diamonds 48, nickname 57 (64), head address 121.
Bytes playerRecord(int32_t userId, int32_t desk, int32_t seat, int64_t gold, const std::string& name) {
    Bytes b(364, 0);
    put32(b, 0, userId);
    put32(b, 32, desk);
    put32(b, 36, seat);
    put64(b, 40, gold);
    putText(b, 57, 64, name);
    return b;
}

// Variant 1 is the fight game with three planes and no home; any room not listed here plays
// variant 0.
int variantOf(int room) {
    switch (room) {
    case 111:
        return 1;
    case 112:
        return 2;
    default:
        return 0;
    }
}

// A fight colour wins on its third strike.
constexpr int kFightStrikesToWin = 3;

}  // namespace

void NearEndPositions(int variant, uint8_t positions[4][4]) {
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) {
            if (variant != 1) {
                // Position 57 is home. The fourth planes stand at 47, 48, 49 and 50 for colours 0
                // to 3, so they are 10 down to 7 steps short.
                positions[c][p] = p < 3 ? 57 : static_cast<uint8_t>(47 + c);
                continue;
            }
            if (p == 3) {
                positions[c][p] = 0;  // the fight variant plays three planes
                continue;
            }
            // Ring cells 2 + 2c + 8p; a colour's position is its cell less 6 per colour, on 2..25.
            int pos = 2 + 2 * c + 8 * p - 6 * c;
            // One turn of the ring is enough, since the lowest value is -10 (colour 3, plane 0),
            // which becomes 14. Colour 1 gets -2, 6 and 14, stored as 22, 6 and 14.
            if (pos < 2) pos += 24;
            positions[c][p] = static_cast<uint8_t>(pos);
        }
}

FakeMatchTable::FakeMatchTable(Push push, Log log, Drop drop)
    : m_push(std::move(push)), m_log(std::move(log)), m_drop(std::move(drop)) {}

bool FakeMatchTable::isStopped() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_stop;
}

bool FakeMatchTable::InMatch() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_inMatch;
}

FakeMatchTable::~FakeMatchTable() {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The flag is set under the lock so that waitFor cannot miss it between its check and its
        // sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void FakeMatchTable::Configure(const MatchSetup& setup, int32_t clientUserId, const std::string& clientName,
                               int64_t clientGold) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_setup = setup;
    m_clientId = clientUserId;
    m_clientName = clientName;
    m_clientGold = clientGold;
    // Zero would stay zero through every shift and xor in roll and give the same die for ever, so
    // seed 0 is replaced by 1.
    m_rng = setup.seed ? setup.seed : 1;
}

void FakeMatchTable::Enter(int32_t roomId) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // During a match the room is kept, so a re-entry cannot change what entryFrames reports about
    // the running game.
    if (!m_inMatch) m_setup.room = roomId;
    if (m_thread.joinable()) {
        // The thread starts only once; later entries are queued, and are taken by waitFor during a
        // match or by run between matches.
        m_events.push_back({0xA040, Bytes()});
        m_wake.notify_all();
        return;
    }
    m_thread = std::thread([this] { run(); });
}

void FakeMatchTable::Take(uint16_t id, const Bytes& body) {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_events.push_back({id, body});
    }
    m_wake.notify_all();
}

void FakeMatchTable::ForceTimeout() {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_forceTimeout = true;
    }
    m_wake.notify_all();
}

std::vector<MatchOutcome> FakeMatchTable::Outcomes() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_outcomes;
}

int FakeMatchTable::Position(int colour, int plane) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    // The masks wrap an index into 0..3, so colour 5 reads colour 1.
    return m_positions[colour & 3][plane & 3];
}

// Takes the oldest queued event whose id is wanted and leaves the others for later waits. False
// can mean a timeout, a forced timeout or a stop. The caller must not hold m_mutex.
bool FakeMatchTable::waitFor(const std::vector<uint16_t>& ids, int ms, Event* out) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The deadline is fixed once, so unrelated events that wake the thread do not lengthen the
    // wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const bool entryAwaited = std::find(ids.begin(), ids.end(), 0xA040) != ids.end();
    for (;;) {
        if (m_stop) return false;
        // A re-entry during a match is answered inside whichever wait is running, so playMatch
        // needs no case for it. Callers that list 0xA040 themselves get the event instead.
        if (!entryAwaited && m_inMatch) {
            auto entry = std::find_if(m_events.begin(), m_events.end(), [](const Event& e) { return e.id == 0xA040; });
            if (entry != m_events.end()) {
                m_events.erase(entry);
                reenter(lock);
                // The queue is scanned afresh because reenter both erases from it and releases the
                // lock while sending.
                continue;
            }
        }
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            for (uint16_t id : ids)
                if (it->id == id) {
                    if (out) *out = *it;
                    m_events.erase(it);
                    return true;
                }
        }
        // Looked at only after the queue, so a wanted event that has already arrived wins over a
        // forced timeout. The flag is cleared here and serves one wait.
        if (m_forceTimeout) {
            m_forceTimeout = false;
            return false;
        }
        if (m_wake.wait_until(lock, until) == std::cv_status::timeout) {
            // One last look, then give up.
            for (auto it = m_events.begin(); it != m_events.end(); ++it)
                for (uint16_t id : ids)
                    if (it->id == id) {
                        if (out) *out = *it;
                        m_events.erase(it);
                        return true;
                    }
            return false;
        }
    }
}

// A xorshift generator, so one seed always gives the same run of dice. Seed 1 becomes 270369,
// whose remainder by 6 is 3, making the first die 4. It takes m_mutex, so it cannot be called with
// the lock held.
int FakeMatchTable::roll() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return static_cast<int>(m_rng % 6) + 1;
}

// Called with m_mutex released, so a push that leads back into Enter or Take cannot deadlock.
void FakeMatchTable::send(const std::vector<Bytes>& payloads) { m_push(payloads); }

// Reads the setup and client fields without locking, so the caller must hold m_mutex, as run and
// reenter do. The three frames are sent in this order.
std::vector<Bytes> FakeMatchTable::entryFrames() const {
    Bytes desk(364 * 4, 0);
    for (int seat = 0; seat < 4; ++seat) {
        const Bytes r = seat == 0 ? playerRecord(m_clientId, m_setup.deskId, 0, m_clientGold, m_clientName)
                                  : playerRecord(9000 + seat, m_setup.deskId, seat, m_setup.computerGold,
                                                 "robot" + std::to_string(seat));
        // The records lie back to back in seat order, so seat 2 starts at byte 728.
        std::copy(r.begin(), r.end(), desk.begin() + 364 * seat);
    }
    return {GamePayload(0xA041), DeskEnteredBody(m_setup.room, m_setup.deskId, m_clientId, "K7DESK"),
            GamePayload(0x4011, desk)};
}

void FakeMatchTable::reenter(std::unique_lock<std::mutex>& lock) {
    // What the client sent before it lost the link belongs to the turn it no longer plays.
    m_events.erase(std::remove_if(m_events.begin(), m_events.end(),
                                  [](const Event& e) { return e.id == 0x9026 || e.id == 0x9028 || e.id == 0x9074; }),
                   m_events.end());
    std::vector<Bytes> frames = entryFrames();
    // Planes are filled row by row from byte 105, which puts colour 2, plane 1 at byte 114. They
    // come from m_positions, the copy made after the last applied move.
    Bytes snap(184, 0);
    snap[96] = 4;
    for (int s = 0; s < 4; ++s) snap[97 + s] = static_cast<uint8_t>(s);
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) snap[105 + 4 * c + p] = static_cast<uint8_t>(m_positions[c][p]);
    snap[121] = 16;
    for (int s = 0; s < 4; ++s) {
        snap[126 + s] = static_cast<uint8_t>(m_board ? m_board->getStrikeNum(s) : 0);
        // A place not taken yet is -1 in m_order and goes out as 0xFF.
        snap[130 + s] = m_order[s] >= 0 ? static_cast<uint8_t>(m_order[s]) : 0xFF;
    }
    frames.push_back(GamePayload(0x9050, snap));
    // The running turn is announced again with the same colour and die, so the client can still
    // answer it without a new throw.
    Bytes t(3, 0);
    t[0] = static_cast<uint8_t>(m_turnColour);
    t[1] = static_cast<uint8_t>(m_turnDie);
    t[2] = 16;
    frames.push_back(GamePayload(0x9025, t));
    // Tells the drop loop in playMatch that the client is back. Both run on the desk thread, so
    // the flag needs no lock.
    m_reentered = true;
    lock.unlock();
    send(frames);
    m_log("table: re-entry answered with the snapshot");
    lock.lock();
}

// The outer loop seats the client with the entry frames; the inner one plays matches at that desk
// until the client comes through the room again.
void FakeMatchTable::run() {
    int32_t clientId;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        clientId = m_clientId;
    }
    for (;;) {
        std::vector<Bytes> entry;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            entry = entryFrames();
        }
        send(entry);
        bool again = true;
        while (again) {
            if (!playMatch()) return;
            // Play again at the same desk, or come back through the room.
            Event e;
            // The match is over here, so 0xA040 comes back as an ordinary event. When the wait
            // gives false the desk thread ends.
            if (!waitFor({0x9042, 0xA040}, 24 * 3600 * 1000, &e)) return;
            if (e.id == 0xA040) {
                again = false;
            } else {
                Bytes body(4, 0);
                put32(body, 0, clientId);
                send({GamePayload(0x9042, body)});
            }
        }
    }
}

bool FakeMatchTable::finished(int colour) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    const int planes = variantOf(m_setup.room) == 1 ? 3 : 4;
    for (int p = 0; p < planes; ++p)
        if (m_positions[colour][p] != 57) return false;
    return true;
}

// Walks round the table past colours already placed: with 1 and 2 placed, 0 is followed by 3. A
// colour that is the only one left gets itself, as k = 4 comes full circle.
int FakeMatchTable::nextColour(int colour) const {
    for (int k = 1; k <= 4; ++k) {
        const int c = (colour + k) % 4;
        bool placed = false;
        for (int i = 0; i < 4; ++i) placed = placed || m_order[i] == c;
        if (!placed) return c;
    }
    return colour;
}

// The whole order so far is sent each time, so the caller must have stored the colour and raised
// m_placed first. Open places go out as -1.
void FakeMatchTable::placeResult(int colour, int kind) {
    Bytes body(204, 0);
    put32(body, 96, kind);
    put32(body, 104, colour);
    for (int k = 0; k < 4; ++k) put32(body, 108 + 4 * k, m_order[k]);
    send({GamePayload(0x9037, body)});
    m_log("table: colour " + std::to_string(colour) + " placed " + std::to_string(m_placed));
}

bool FakeMatchTable::isPlaced(int colour) const {
    for (int i = 0; i < 4; ++i)
        if (m_order[i] == colour) return true;
    return false;
}

void FakeMatchTable::placeRest(int variant) {
    std::vector<int> rest;
    for (int c = 0; c < 4; ++c)
        if (!isPlaced(c)) rest.push_back(c);
    // Each call takes m_mutex for the positions, so placeRest must be entered without it.
    auto score = [&](int c) {
        if (variant == 1) return static_cast<long>(m_board ? m_board->getStrikeNum(c) : 0);
        std::lock_guard<std::mutex> guard(m_mutex);
        long home = 0, walked = 0;
        for (int p = 0; p < 4; ++p) {
            home += m_positions[c][p] == 57;
            walked += m_positions[c][p];
        }
        // Four planes walk at most 228 cells in all, so one more plane home always outweighs
        // distance: three home and one at 50 score 3221, two home and two at 56 score 2226.
        return home * 1000 + walked;
    };
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return score(a) > score(b); });
    // Every colour placed as finished; 2 is for a player put out.
    for (int c : rest) {
        m_order[m_placed++] = c;
        placeResult(c, 1);
    }
}

bool FakeMatchTable::placeFinished(int variant, int moved) {
    if (variant == 1) {
        // Only the colour that moved is looked at; its third strike wins and the others are ranked
        // at once behind it.
        if (!m_board || m_board->getStrikeNum(moved) < kFightStrikesToWin) return false;
        m_order[m_placed++] = moved;
        placeResult(moved, 1);
        placeRest(variant);
        return true;
    }
    // All colours are checked, not just the mover, because a preset board may already hold
    // finished ones.
    for (int c = 0; c < 4; ++c) {
        if (!isPlaced(c) && finished(c)) {
            m_order[m_placed++] = c;
            placeResult(c, 1);
        }
    }
    // With three placed the fourth has nobody left to play against, so it takes the last place
    // without finishing.
    if (m_placed == 3) placeRest(variant);
    return m_placed == 4;
}

// For a turn without a move the callers pass a marker instead of a plane index: 0xFE after a third
// six, 0xFF when no plane can move.
void FakeMatchTable::relay(int colour, int plane, int action, int die) {
    Bytes body(21, 0);
    body[0] = static_cast<uint8_t>(colour);
    body[1] = static_cast<uint8_t>(plane);
    body[2] = static_cast<uint8_t>(action);
    for (int c = 0; c < 4; ++c) put32(body, 4 + 4 * c, c);
    body[20] = static_cast<uint8_t>(die);
    send({GamePayload(0x9029), GamePayload(0x9027, body)});
}

bool FakeMatchTable::playMatch() {
    MatchSetup setup;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The match works on its own copy, so a Configure call during play changes only the next
        // match.
        setup = m_setup;
    }
    const int variant = variantOf(setup.room);
    const int planes = variant == 1 ? 3 : 4;
    NetFlyGameLogic board;
    board.init();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_board = &board;
        m_inMatch = true;
    }
    // Clears the shared state on every way out. It is declared after board and so destroyed before
    // it, which means m_board never points at a dead board.
    struct Leave {
        FakeMatchTable* t;
        ~Leave() {
            std::lock_guard<std::mutex> guard(t->m_mutex);
            t->m_board = nullptr;
            t->m_inMatch = false;
        }
    } leave{this};
    board.setGameModel(variant);
    board.setPlayerNum(4);
    const int colours[4] = {0, 1, 2, 3};
    board.setPlayerColor(colours);
    for (int i = 0; i < 4; ++i) {
        m_order[i] = -1;
        m_sixes[i] = 0;
    }
    m_placed = 0;
    // Other threads never touch the rules board; they read this copy under the lock, so it has to
    // be refreshed after each change.
    auto mirror = [&] {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 4; ++p) m_positions[c][p] = board.getPlane(c, p)->getPos();
    };
    Bytes start(76, 0);
    start[0] = 4;
    for (int s = 0; s < 4; ++s) start[1 + s] = static_cast<uint8_t>(s);
    put32(start, 72, setup.entryFee);
    send({GamePayload(0x9023, start)});
    int firstDie = 0;
    if (setup.nearEnd) {
        // Fills only the local setup and then follows the preset path, which is how nearEnd wins
        // over given positions.
        NearEndPositions(variant, setup.positions);
        setup.preset = true;
    }
    if (setup.preset) {
        Bytes resync(40, 0);
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 4; ++p) {
                // In fight the fourth plane is forced to 0 whatever the preset says.
                const int pos = p < planes ? setup.positions[c][p] : 0;
                board.getPlane(c, p)->setPos(pos);
                resync[4 * c + p] = static_cast<uint8_t>(pos);
            }
        // The resync starts the first turn itself, with its die.
        firstDie = roll();
        put32(resync, 32, 0);
        put32(resync, 36, firstDie);
        send({GamePayload(0x9073, resync)});
    }
    mirror();
    m_log("table: match starts in room " + std::to_string(setup.room));

    FlyPlaneAI ai;
    ai.setModel(variant);
    ai.setPlayerNum(4);
    ai.setPlaneNum(planes);
    ai.setCanStartCount(2);

    int colour = 0;
    int turns = 0;
    // A die is 1 to 6, so 0 is free to mean that nothing is carried over and the turn still has to
    // be thrown and announced.
    int carriedDie = firstDie;  // a turn begun by a timeout or the resync
    auto over = [&] {
        MatchOutcome o;
        for (int k = 0; k < 4; ++k) o.order[k] = m_order[k];
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            for (int c = 0; c < 4; ++c)
                for (int p = 0; p < 4; ++p) o.positions[c][p] = m_positions[c][p];
            o.turns = turns;
            m_outcomes.push_back(o);
        }
        m_log("table: match over after " + std::to_string(turns) + " turns");
    };
    for (;;) {
        // Past the turn cap the match ends on the places as they stand, never in silence.
        if (++turns > kMaxTurns) {
            m_log("table: turn cap reached");
            placeRest(variant);
            // The turn that went over the cap was not played, so the outcome reports 5000 and not
            // 5001.
            --turns;
            over();
            return true;
        }
        const int die = carriedDie ? carriedDie : roll();
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // Stored before any wait of this turn, since reenter repeats these values to a
            // returning client.
            m_turnColour = colour;
            m_turnDie = die;
        }
        bool announced = carriedDie != 0;
        if (turns == setup.dropAtTurn && m_drop) {
            // The match waits for the client to come back; its re-entry is answered with this turn.
            m_log("table: the server drops its links at turn " + std::to_string(turns));
            m_reentered = false;
            m_drop(setup.awayMs);
            // The awaited id is only a filler: the wait is there so that waitFor can pick up the
            // re-entry. It sleeps out its second before m_reentered is looked at again.
            while (!m_reentered)
                if (!waitFor({0xFFFF}, 1000, nullptr) && isStopped()) return false;
            announced = true;
        }
        if (!announced) {
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                // A gold check left from an earlier turn would otherwise release this turn's move
                // too soon. This is done only before a new announcement, because after one the
                // check in the queue may already belong to this turn.
                for (auto it = m_events.begin(); it != m_events.end();)
                    it = it->id == 0x9074 ? m_events.erase(it) : it + 1;
            }
            Bytes t(3, 0);
            t[0] = static_cast<uint8_t>(colour);
            t[1] = static_cast<uint8_t>(die);
            t[2] = 16;
            send({GamePayload(0x9025, t)});
        }
        carriedDie = 0;
        const bool sixAgain = die == 6;
        // Counts sixes in a row. The third still counts as a six but brings no further throw, and
        // the count starts again.
        m_sixes[colour] = sixAgain ? m_sixes[colour] + 1 : 0;
        bool thirdSix = false;
        if (m_sixes[colour] >= 3) {
            thirdSix = true;
            m_sixes[colour] = 0;
        }
        // The player and die are set on the board before the action, and the copy is refreshed
        // last, so Position shows the finished move.
        auto move = [&](int plane, int action) {
            board.setCurPlayer(colour);
            board.setDiceCount(die);
            board.saveLastPos();
            board.initActionRoad();
            board.planeAction(colour, plane, action);
            mirror();
        };
        if (colour == kClientColour) {
            Event e;
            if (!waitFor({0x9026}, setup.turnTimeoutMs, &e)) {
                {
                    std::lock_guard<std::mutex> guard(m_mutex);
                    if (m_stop) return false;
                }
                const int next = nextColour(colour);
                m_sixes[colour] = 0;
                // 0x9045 announces the next colour together with its die, so the next pass uses
                // this die and sends no 0x9025.
                carriedDie = roll();
                Bytes t(4, 0);
                t[0] = static_cast<uint8_t>(next);
                t[1] = static_cast<uint8_t>(carriedDie);
                t[3] = static_cast<uint8_t>(colour);
                send({GamePayload(0x9045, t)});
                m_log("table: colour " + std::to_string(colour) + " timed out");
                colour = next;
                continue;
            }
            // A body of 13 bytes or fewer gives 0xFF, which fails the plane check below: the board
            // stays as it is, but the turn still waits for 0x9028.
            const int plane = e.body.size() > 13 ? e.body[12] : 0xFF;
            const int action = e.body.size() > 13 ? e.body[13] : 0xFF;
            // The client passes with 0xFE, which ends the turn at once, even on a six.
            if (plane == 0xFE) {
                m_sixes[colour] = 0;
                colour = nextColour(colour);
                continue;
            }
            if (plane < planes) move(plane, action);
            waitFor({0x9028}, kMoveDoneWaitMs, nullptr);
        } else {
            // The result only affects the log; a client that sends no check delays the move but
            // cannot stop it.
            if (!waitFor({0x9074}, setup.computerWaitMs, nullptr))
                m_log("table: colour " + std::to_string(colour) + " moves unacknowledged");
            if (thirdSix) {
                relay(colour, 0xFE, 0xFF, die);
                colour = nextColour(colour);
                continue;
            }
            // The chooser works from plane states handed to it, so all sixteen are passed in
            // afresh before each choice.
            for (int c = 0; c < 4; ++c)
                for (int p = 0; p < 4; ++p) ai.setPlaneStatus(c, p, board.getPlane(c, p)->getPos(), variant);
            ai.setCurPlayer(colour);
            const int plane = ai.getBestMovePlane(die);
            if (plane < 0) {
                relay(colour, 0xFF, 0xFF, die);
            } else {
                // Read before the move changes the position: a plane at 0 is still in its hangar
                // and must take off.
                const int action = board.getPlane(colour, plane)->getPos() == 0 ? NetFlyGameLogic::ACTION_TAKEOFF
                                                                                : NetFlyGameLogic::ACTION_MOVE;
                move(plane, action);
                relay(colour, plane, action, die);
            }
        }
        if (placeFinished(variant, colour)) {
            over();
            return true;
        }
        const bool placedNow = isPlaced(colour);
        // A six that is not the third keeps the turn, unless the colour has just been placed and
        // has nothing left to play.
        if (!(sixAgain && !thirdSix) || placedNow) {
            m_sixes[colour] = 0;
            colour = nextColour(colour);
        }
    }
    return false;
}

}  // namespace support
