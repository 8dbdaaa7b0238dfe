/*
 * Runs the client's side of a match: decoded server messages change the seats, the turn and the
 * plane positions in m_logic, and m_screen is told what to show and what to send. A turn goes from
 * beginTurn() through rollDice() and rollEnded() to planeAction() and moveEnded(), with m_state
 * deciding which step is accepted. Moves of other players wait in m_queue; the pacing thread
 * raises m_ready when nothing is playing, and update() then plays one. Seats, colours and slots in
 * m_players are three separate numberings, joined by m_colourBySeat and the lookup methods.
 */
#include "netfly/NetFlyMatch.h"

#include <algorithm>

#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "engine/UserDefault.h"
#include "netfly/NetFlyBoardGeometry.h"
#include "netfly/NetFlyMoveSteps.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/UserInfoManager.h"

using namespace NetFlyMatchMsgs;
namespace P = NetFlyProtocol;

namespace {

const char* const kLastColourKey = "fly_plane_last_use_color";
const char* const kLastColourTimesKey = "fly_plane_last_use_time";
const char* const kDefaultHeadKey = "net_fly_deafult_user_head";
constexpr unsigned kPacingMs = 100;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
UserInfoManager* store() { return UserInfoManager::GetInstance(); }

// Tells whether own planes may share the target position in the LUDO variant. The listed positions
// and everything above 51 allow it: 14 and 52 do, 15 does not. canMove() uses this to skip its
// check for an own plane on the target.
bool isLudoSafe(int target) {
    static const int kSafe[] = {1, 9, 14, 22, 27, 35, 40, 48};
    return target > 51 || std::find(std::begin(kSafe), std::end(kSafe), target) != std::end(kSafe);
}

std::atomic<int> g_pacingThreads{0};

// The thread works on a raw pointer to the match, so the match must outlive it; the destructor
// therefore stops the pacing. The counter covers the span from entry to the end of the loop.
void* pacingThread(void* arg) {
    ++g_pacingThreads;
    NetFlyMatch* match = static_cast<NetFlyMatch*>(arg);
    while (match->pacingRunning()) {
        match->pacingStep();
        PUB_Sleep(kPacingMs);
    }
    --g_pacingThreads;
    return nullptr;
}

}  // namespace

NetFlyMatch::NetFlyMatch() { m_logic.init(); }

NetFlyMatch::~NetFlyMatch() { stopPacing(); }

// A null screen is replaced by the silent one, so the calls through m_screen need no null check.
void NetFlyMatch::setScreen(Screen* screen) { m_screen = screen ? screen : &m_silent; }

void NetFlyMatch::setRoom(int room) {
    m_room = room;
    m_variant = NetFlyBoardGeometry::VariantOfRoom(room);
    // A room without a variant of its own is played as CLASSIC, which keeps m_variant a usable
    // index.
    if (m_variant < 0) m_variant = NetFlyBoardGeometry::CLASSIC;
    m_logic.setGameModel(m_variant);
}

int NetFlyMatch::ownColour() const { return colourOfSeat(m_ownSeat); }

int32_t NetFlyMatch::ownUserId() const { return store()->getUserID(); }

// Goods are numbered from one and skins from zero, so goods 3 is skin 2 and goods 0 gives -1.
int NetFlyMatch::ownPlaneSkin() const { return store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_PLANE) - 1; }

int NetFlyMatch::ownDiceSkin() const { return store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_DICE) - 1; }

// Unassigned seats hold -1, so a negative colour is turned away first; otherwise it would match an
// empty seat.
int NetFlyMatch::seatOfColour(int colour) const {
    if (colour < 0 || colour > 3) return -1;
    for (int s = 0; s < 4; ++s)
        if (m_colourBySeat[s] == colour) return s;
    return -1;
}

// Goes from a colour to the index in m_players by way of the player's seat. Slots are filled in
// order of joining and need not equal the seat. Free slots, marked by user id 0, are passed over.
int NetFlyMatch::slotOfColour(int colour) const {
    if (colour < 0 || colour > 3) return -1;
    for (int i = 0; i < 4; ++i) {
        const player_info& p = m_players[i];
        if (p.userId != 0 && p.seat >= 0 && p.seat < 4 && m_colourBySeat[p.seat] == colour) return i;
    }
    return -1;
}

// Places count from 0 for the first. An unfilled place is negative in the order, so a negative
// colour must not be searched for.
int NetFlyMatch::placeOf(int colour) const {
    if (colour < 0) return -1;
    for (int k = 0; k < 4; ++k)
        if (m_result.order[k] == colour) return k;
    return -1;
}

// Gold for a finishing place, with one row for each variant and places counted from 0: variant 1,
// place 0 gives 1500, and place 2 gives 0. Values outside the table give 0 as well.
int NetFlyMatch::PlaceGold(int variant, int place) {
    static const int kGold[3][4] = {{2500, 1000, 500, 0}, {1500, 500, 0, 0}, {2500, 1000, 500, 0}};
    if (variant < 0 || variant > 2 || place < 0 || place > 3) return 0;
    return kGold[variant][place];
}

// The match is over once there is a colour in each place up to the number of players: with two
// players, places 0 and 1. Without players it is not over, so a freshly reset board does not count
// as finished.
bool NetFlyMatch::allOver() const {
    const int n = m_logic.getPlayerNum();
    if (n <= 0) return false;
    for (int k = 0; k < n && k < 4; ++k)
        if (m_result.order[k] < 0) return false;
    return true;
}

// The function runs from tick() once the delay has passed. resetAfterMatch() discards those still
// waiting.
void NetFlyMatch::after(float delay, std::function<void()> fn) { m_delayed.push_back({delay, std::move(fn)}); }

// ---- messages ----

void NetFlyMatch::handle(uint16_t id, const uint8_t* data, int length) {
    // After the end a late turn or move would take the match out of ENDED, so just the messages
    // that lead to another match, or settle a departure or the gold, get through.
    if (m_state == ENDED && id != P::MSG_PLAY_AGAIN && id != P::MSG_DESK_LEFT && id != P::MSG_ROOM_ENTERED &&
        id != P::MSG_WEALTH_CHANGE_DONE)
        return;
    switch (id) {
    case P::MSG_DESK_JOIN: {
        player_info p;
        if (m_state == WAITING && DecodeJoin(data, length, &p)) seat(p);
        return;
    }
    case P::MSG_DESK_PLAYERS:
        return deskPlayers(data, length);
    case P::MSG_DESK_LEFT: {
        int32_t userId;
        if (DecodeUserId(data, length, &userId)) playerLeft(userId);
        return;
    }
    case P::MSG_SNAPSHOT: {
        call_recome_gameInfo snap;
        if (!DecodeSnapshot(data, length, &snap)) return;
        // The board is rebuilt first; then everything about playback is dropped, because queued
        // moves belong to positions the snapshot has replaced. WAITING with nothing playing lets
        // the next turn start take effect immediately.
        m_screen->snapshotArrived();
        handleCutReline(snap);
        m_moveOnScreen = false;
        m_movingPlane = -1;
        m_playing = false;
        m_ready = false;
        m_queue.clear();
        queueChanged();
        m_state = WAITING;
        return;
    }
    case P::MSG_GAME_START: {
        GameStart g;
        if (DecodeGameStart(data, length, &g)) gameStart(g);
        return;
    }
    case P::MSG_TURN_START: {
        TurnStart t;
        if (DecodeTurnStart(data, length, &t)) turnStart(t);
        return;
    }
    case P::MSG_TURN_TIMEOUT: {
        TurnStart t;
        if (DecodeTimeoutTurn(data, length, &t)) timeoutTurn(t);
        return;
    }
    case P::MSG_MOVE_RELAY: {
        MoveRelay m;
        if (DecodeMoveRelay(data, length, &m)) moveRelay(m);
        return;
    }
    case P::MSG_DIE_ROLLED:
        // The own roll was already started by tapDie(), so this message sets the die rolling for
        // other colours alone.
        if (m_curColour != ownColour()) rollDice(diceSkinOfSeat(seatOfColour(m_curColour)));
        return;
    case P::MSG_PLAYER_RESULT: {
        PlayerResult r;
        if (DecodePlayerResult(data, length, &r)) playerResult(r);
        return;
    }
    case P::MSG_PLAY_AGAIN: {
        int32_t userId;
        // The message names the player it concerns; an answer about somebody else must not put
        // this client back to waiting.
        if (!DecodeUserId(data, length, &userId) || userId != ownUserId()) return;
        m_screen->playAgainAccepted();
        m_state = WAITING;
        m_screen->searching(true);
        return;
    }
    case P::MSG_RESYNC: {
        Resync r;
        if (!DecodeResync(data, length, &r)) return;
        m_playing = false;
        m_ready = false;
        m_queue.clear();
        queueChanged();
        // The move on screen ends where the server says the planes are.
        m_screen->moveStopped();
        m_moveOnScreen = false;
        m_movingPlane = -1;
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < planeCount(); ++p) {
                flyPlane* plane = m_logic.getPlane(c, p);
                if (!plane) continue;
                // The plane goes back to 0 first, so the value passed to move() is the whole
                // position and not a distance from the old one. Anything above 57 is cut to 57,
                // the last position.
                plane->setPos(0);
                plane->move(std::min<int>(r.position[c][p], 57));
            }
        m_screen->planesPlaced();
        m_screen->restored();
        // Turns held back before the resync are out of date; left in place, one of them could be
        // started by the next moveEnded().
        m_deferA[0] = m_deferA[1] = m_deferB[0] = m_deferB[1] = -1;
        beginTurn(r.colour, r.die, kTurnSeconds);
        return;
    }
    case P::MSG_LOOKS: {
        Looks l;
        if (!DecodeLooks(data, length, &l)) return;
        for (const player_info& p : m_players)
            if (p.userId != 0 && p.userId == l.userId && p.seat >= 0 && p.seat < 4) {
                m_headPicture[p.seat] = l.headPicture;
                m_headFrame[p.seat] = l.headFrame;
                m_diceSkin[p.seat] = l.diceSkin;
                m_screen->looksChanged();
            }
        return;
    }
    case P::MSG_ALL_LOOKS: {
        AllLooks l;
        if (!DecodeAllLooks(data, length, &l)) return;
        for (int s = 0; s < 4; ++s) {
            m_headPicture[s] = l.headPicture[s];
            m_headFrame[s] = l.headFrame[s];
        }
        m_screen->looksChanged();
        return;
    }
    case P::MSG_GOLD_BY_COLOUR: {
        int32_t gold[4];
        if (!DecodeGoldByColour(data, length, gold)) return;
        for (int c = 0; c < 4; ++c) {
            // Gold arrives by colour but is kept by slot; a colour nobody plays has no slot and is
            // skipped.
            const int slot = slotOfColour(c);
            if (slot >= 0) m_players[slot].gold = gold[c];
        }
        m_screen->goldLabels();
        return;
    }
    case P::MSG_ROOM_ENTERED:
        m_screen->roomEntered();
        m_state = WAITING;
        return;
    case P::MSG_WEALTH_CHANGE_DONE:
        // The message counts as relief only after playAgain() has asked for it, and clearing the
        // flag means one request is answered once.
        if (m_reliefAsked) {
            m_reliefAsked = false;
            m_screen->reliefGiven();
        }
        return;
    case P::MSG_USER_STATE: {
        int32_t state;
        if (DecodeUserStateAt12(data, length, &state) && state <= 1) m_screen->lobby();
        return;
    }
    default:
        return;
    }
}

// Finds the slot for a joining player: an index for a free slot, -1 if the player is already
// there, -2 if the desk is full. The id is compared before the test for a free slot, so id 0 ends
// in -1 at the first free slot and is never seated.
int NetFlyMatch::checkIsHadPlayer(int32_t userId) const {
    for (int i = 0; i < 4; ++i) {
        if (m_players[i].userId == userId) return -1;
        if (m_players[i].userId == 0) return i;
    }
    return -2;
}

void NetFlyMatch::seat(const player_info& player) {
    const int slot = checkIsHadPlayer(player.userId);
    if (slot < 0) return;
    m_players[slot] = player;
    m_screen->seated(slot, player);
}

void NetFlyMatch::deskPlayers(const uint8_t* data, int length) {
    std::vector<player_info> players;
    if (!P::DecodeDeskPlayers(data, length, &players)) return;
    for (player_info& p : m_players) p = player_info();
    m_screen->deskCleared();
    // The first entry of the list is the own player, and every later question about the own colour
    // depends on this seat.
    if (!players.empty()) {
        m_ownSeat = players[0].seat;
        store()->setSeatID(m_ownSeat);
    }
    if (m_state != WAITING) return;
    OwnLooks looks;
    looks.lastColour = settings()->getIntegerForKey(kLastColourKey, -1);
    looks.gamesWithColour = settings()->getIntegerForKey(kLastColourTimesKey, 0);
    looks.planeSkin = ownPlaneSkin();
    looks.headPicture = settings()->getIntegerForKey(kDefaultHeadKey, 0);
    looks.headFrame = store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_HEAD_FRAME);
    looks.diceSkin = ownDiceSkin();
    // The own looks go out while still waiting, together with the last colour and the number of
    // matches in a row played with it, as counted in gameStart().
    m_screen->sendMatch(P::MSG_LOOKS, EncodeOwnLooks(looks));
    for (const player_info& p : players)
        if (p.userId != 0) seat(p);
    if (store()->getUserState() != 2) m_screen->searching(true);
}

void NetFlyMatch::gameStart(const GameStart& g) {
    m_playerCount = std::max(0, std::min(4, g.playerCount));
    for (int s = 0; s < 4; ++s) {
        // A colour outside 0 to 3 becomes -1, so the seat counts as unused and the lookups by
        // colour pass over it.
        m_colourBySeat[s] = (g.colour[s] >= 0 && g.colour[s] < 4) ? g.colour[s] : -1;
        m_planeSkin[s] = g.planeSkin[s];
        m_headPicture[s] = g.headPicture[s];
        m_headFrame[s] = g.headFrame[s];
        m_diceSkin[s] = g.diceSkin[s];
    }
    m_logic.gameReset();
    m_queue.clear();
    queueChanged();
    m_playing = false;
    m_logic.setPlayerNum(m_playerCount);
    m_logic.setPlayerColor(m_colourBySeat);
    // With four players colour 0 begins; with fewer, that colour may be missing, so the colour of
    // seat 0 begins.
    m_logic.setFirstPlayer(m_playerCount == 4 ? 0 : m_colourBySeat[0]);
    m_result = PlayerResult();
    for (int i = 0; i < 4; ++i) {
        m_resultBySeat[i] = 0;
        m_timeouts[i] = 0;
    }
    m_winColour = m_hideColour = -1;
    m_sixes = 0;
    m_counted = m_thirdSix = false;
    m_out = m_leaving = false;
    m_checkCounter = 0;
    // The player's own head frame comes from the local store instead of the message. The mask
    // keeps the index within 0 to 3 even for a seat outside that range.
    m_headFrame[m_ownSeat & 3] = store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_HEAD_FRAME);
    m_screen->boardDressed(ownColour());
    m_screen->planesPlaced();
    // The entry fee is taken from each seated colour. changeGold() finds the player through
    // m_colourBySeat, so the colours have to be in place by now.
    for (int s = 0; s < 4; ++s)
        if (m_colourBySeat[s] >= 0) changeGold(m_colourBySeat[s], -g.entryFee);
    m_state = TURN_STARTED;
    m_screen->gameStarted();
    m_screen->searching(false);
    const int own = ownColour();
    // Counts matches in a row with the same colour: colour 2 three times stores 3, and colour 1
    // after that stores 1.
    if (own >= 0 && own == settings()->getIntegerForKey(kLastColourKey, -1)) {
        settings()->setIntegerForKey(kLastColourTimesKey, settings()->getIntegerForKey(kLastColourTimesKey, 0) + 1);
    } else {
        settings()->setIntegerForKey(kLastColourKey, own);
        settings()->setIntegerForKey(kLastColourTimesKey, 1);
    }
}

// Counts the own sixes in a row. Rolls of 6, 6 and 6 raise m_thirdSix, which rollEnded() turns
// into a lost move; 6, 6 and 3 go back to zero, as does a turn of another colour. The die comes
// with the turn start, so the count is made before the roll is shown.
void NetFlyMatch::countSixes(int colour, int die) {
    if (colour != ownColour()) {
        m_counted = false;
        m_sixes = 0;
        return;
    }
    // The same turn may be announced more than once before the player rolls; the flag lets it
    // count once, and tapDie() clears it for the next turn.
    if (m_counted) return;
    m_counted = true;
    if (die == 6) {
        if (++m_sixes >= 3) {
            m_thirdSix = true;
            m_sixes = 0;
        }
    } else {
        m_sixes = 0;
    }
}

// Makes the given colour the one to play. The value of the die is known from here on, but
// m_dieShown does not take it over until rollEnded().
void NetFlyMatch::beginTurn(int colour, int die, float secondsLeft) {
    m_state = TURN_STARTED;
    m_curColour = colour;
    m_die = die;
    m_logic.setCurPlayer(colour);
    m_logic.setDiceCount(die);
    m_secondsLeft = secondsLeft;
    // The start is set back by the time already used: with 6 seconds gone, it lies 6 seconds
    // before now.
    m_turnStart = PUB_GetCurrentTime() - static_cast<time_t>(kTurnSeconds - secondsLeft);
    m_screen->turnShown(colour, secondsLeft);
}

// Reports the client's view of the match to the server: the gold on each call, the plane positions
// and strikes on every fourth. A missing plane or player is reported as 0.
void NetFlyMatch::sendChecks() {
    if (++m_checkCounter >= 4) {
        m_checkCounter = 0;
        uint8_t position[4][4] = {};
        int32_t strikes[4];
        for (int c = 0; c < 4; ++c) {
            for (int p = 0; p < 4; ++p) {
                const flyPlane* plane = m_logic.getPlane(c, p);
                position[c][p] = plane ? static_cast<uint8_t>(plane->getPos()) : 0;
            }
            strikes[c] = m_logic.getStrikeNum(c);
        }
        m_screen->sendMatch(P::MSG_POSITION_CHECK, EncodePositionCheck(position, strikes));
    }
    int32_t gold[4];
    for (int c = 0; c < 4; ++c) {
        const int slot = slotOfColour(c);
        // The message has 32 bits for each amount, so the low half of the 64-bit gold is sent.
        gold[c] = slot >= 0 ? static_cast<int32_t>(m_players[slot].gold & 0xFFFFFFFF) : 0;
    }
    m_screen->sendMatch(P::MSG_GOLD_CHECK, EncodeGoldCheck(gold));
}

// Starts the turn at once if nothing is moving. Otherwise colour and die are held back for
// moveEnded(), which looks at m_deferA first and then at m_deferB. During a roll or a move both
// are filled; if the state is idle but a queued move is playing, m_deferB alone is.
void NetFlyMatch::turnStart(const TurnStart& t) {
    countSixes(t.colour, t.die);
    const bool idleState = m_state == WAITING || m_state == TURN_STARTED || m_state == TURN_DONE;
    if (idleState && !m_playing) {
        sendChecks();
        const float left = static_cast<float>(std::max(0, std::min(16, t.secondsLeft)));
        beginTurn(t.colour, t.die, left);
        m_deferA[0] = m_deferA[1] = m_deferB[0] = m_deferB[1] = -1;
    } else if (idleState) {
        m_deferB[0] = t.colour;
        m_deferB[1] = t.die;
    } else {
        m_deferA[0] = m_deferB[0] = t.colour;
        m_deferA[1] = m_deferB[1] = t.die;
    }
}

void NetFlyMatch::timeoutTurn(const TurnStart& t) {
    m_screen->stopPlaneActions();
    m_screen->stopActions();
    countSixes(t.colour, t.die);
    if (t.timedOut >= 0 && t.timedOut < 4) {
        const int count = ++m_timeouts[t.timedOut];
        // The lamps are updated for the first and second timeout; from the third on the count
        // still rises but no lamp call is made.
        if (count < 3) m_screen->timeoutLamps(t.timedOut, count);
    }
    if (m_playing) return;
    beginTurn(t.colour, t.die, kTurnSeconds);
}

void NetFlyMatch::moveRelay(const MoveRelay& m) {
    for (int c = 0; c < 4; ++c) m_relayCounters[c] = m.counters[c];
    // The own move was already played when it was chosen, so its relay must not be played again.
    // The counters are taken over before this, as they matter for every colour.
    if (m.colour == ownColour()) return;
    m_screen->stopActions();
    if (m.plane != THIRD_SIX && m.plane != NO_MOVE) {
        // The move is queued and not played here, because an earlier one may still be on the
        // screen; playing both at once would mix their positions.
        m_queue.push_back(Plane_move_info{m.die, m.colour, m.plane, m.action});
        ++m_relayedCount;
        queueChanged();
        return;
    }
    if (!m_playing) {
        m_state = TURN_DONE;
        m_screen->hint(HINT_NO_FLY, 0);
    }
}

// Kind 1 is a colour that has won a place, kind 2 one that is out. If the match is not yet decided
// or a move is still running, the win stays in m_winColour and moveEnded() shows it when the plane
// has arrived.
void NetFlyMatch::playerResult(const PlayerResult& r) {
    if (m_leaving) return;
    m_result = r;
    const int seat = seatOfColour(r.colour);
    if (seat >= 0) m_resultBySeat[seat] = r.kind;
    if (r.kind == 1) m_winColour = r.colour;
    m_hideColour = r.colour;
    if ((m_state == TURN_STARTED || m_state == TURN_DONE) && allOver()) {
        // The gold comes before gameOver(), whose reset wipes the colours and places needed to
        // work it out.
        showWinAndCalGold();
        gameOver();
    } else if (r.colour == ownColour() && r.kind == 2) {
        showWinAndCalGold();
        gameOver();
    } else if (r.kind == 2 && r.colour >= 0 && r.colour < 4) {
        const int place = placeOf(r.colour);
        // Only the first two places, 0 and 1, are passed on; any other place, or none, goes to the
        // screen as -1.
        m_screen->putOut(r.colour, place < 2 ? place : -1);
    }
}

// Works off what playerResult() left in m_hideColour and m_winColour. Both are set to -1 once
// used, so a second call pays nothing.
void NetFlyMatch::showWinAndCalGold() {
    if (m_hideColour >= 0) {
        m_screen->planesHidden(m_hideColour);
        m_hideColour = -1;
    }
    if (m_winColour < 0) return;
    // In FIGHT a winner with two strikes or fewer gets no win display, but the gold below is still
    // paid.
    if (!(m_variant == NetFlyBoardGeometry::FIGHT && m_logic.getStrikeNum(m_winColour) <= 2))
        m_screen->winShown(m_winColour);
    // A colour without a place gets no gold shown at all.
    const int place = placeOf(m_winColour);
    if (place >= 0) changeGold(m_winColour, PlaceGold(m_variant, place));
    m_winColour = -1;
}

// Changes a player's gold and returns the amount really applied. It returns 0 without touching
// anything for an unknown colour, an amount of 0, or a gain for a colour that is out.
int NetFlyMatch::changeGold(int colour, int amount) {
    const int slot = slotOfColour(colour);
    if (colour < 0 || amount == 0 || slot < 0) return 0;
    player_info& p = m_players[slot];
    if (amount < 0) {
        // Nobody loses more than he holds.
        const int64_t held = p.gold > 0 ? p.gold : 0;
        // With 300 held, a loss of 500 becomes 300. The negation is done in 64 bits because the
        // smallest int has no positive counterpart.
        if (-static_cast<int64_t>(amount) > held) amount = -static_cast<int>(held);
    } else if (resultOfSeat(seatOfColour(colour)) == 2) {
        return 0;
    }
    p.gold += amount;
    // The stored gold is what playAgain() compares with the room's minimum, so it has to follow
    // the own slot.
    if (colour == ownColour()) store()->setUserGold(static_cast<int>(p.gold & 0xFFFFFFFF));
    m_screen->goldLabels();
    m_screen->goldChange(colour, amount);
    return amount;
}

// Seconds until 8 are left: 15 gives a wait of 7, and 5 gives 0.
float NetFlyMatch::RingRedDelay(float secondsLeft) { return secondsLeft > 8 ? secondsLeft - 8 : 0; }

// Ends the match if the own seat has a result, and returns false otherwise. The screen is told
// before the reset, while the places and colours can still be read.
bool NetFlyMatch::gameOver() {
    const int kind = resultOfSeat(m_ownSeat);
    if (kind == 0) return false;
    m_state = ENDED;
    if (kind == 2) m_out = true;
    m_screen->gameOver();
    resetAfterMatch();
    return true;
}

// Puts the match data back to their starting values. m_state, m_out and the players stay, so the
// match remains ENDED and playAgain() can still tell whether the player was put out.
void NetFlyMatch::resetAfterMatch() {
    m_logic.gameReset();
    m_result = PlayerResult();
    for (int i = 0; i < 4; ++i) {
        m_resultBySeat[i] = 0;
        m_timeouts[i] = 0;
        m_colourBySeat[i] = -1;
    }
    m_winColour = m_hideColour = -1;
    m_curColour = -1;
    m_die = m_dieShown = 6;
    m_sixes = 0;
    m_counted = m_thirdSix = false;
    m_deferA[0] = m_deferA[1] = m_deferB[0] = m_deferB[1] = -1;
    m_single = m_forced = m_movingPlane = -1;
    m_takeOff = false;
    m_moveOnScreen = false;
    m_checkCounter = 0;
    m_secondsLeft = kTurnSeconds;
    m_turnStart = 0;
    m_queue.clear();
    queueChanged();
    m_playing = false;
    m_ready = false;
    // Delayed sends of the finished match are dropped here, so they cannot reach the server in the
    // next one.
    m_delayed.clear();
    m_screen->matchReset();
}

void NetFlyMatch::playerLeft(int32_t userId) {
    m_screen->cancelStatusQuery();
    if (userId == ownUserId()) {
        // playAgain() reads this flag: a player who has left must enter the room again and cannot
        // go on at the same desk.
        m_out = true;
        if (m_leaving || m_state == WAITING) m_screen->lobby();
        return;
    }
    if (userId <= 0 || m_state == ENDED) return;
    for (int i = 0; i < 4; ++i) {
        player_info& p = m_players[i];
        if (p.userId != userId) continue;
        // Before the match a departure frees the slot. During it the player stays in m_players and
        // his colour is put out, so lookups by colour keep finding him.
        if (m_state == WAITING) {
            m_screen->playerGone(i, p);
            p = player_info();
        } else {
            const int colour = colourOfSeat(p.seat);
            const int place = placeOf(colour);
            if (colour >= 0) m_screen->putOut(colour, place < 2 ? place : -1);
        }
    }
}

// Rebuilds the match from a snapshot: seats and looks first, then the planes, then the places, the
// clock and the timeout lamps. The screen is dressed after the colours and positions are set,
// because it is given the finished state.
void NetFlyMatch::handleCutReline(const call_recome_gameInfo& snap) {
    m_screen->stopActions();
    m_screen->moveStopped();
    m_screen->searching(false);
    const int count = std::max(0, std::min(4, static_cast<int>(snap.playerCount)));
    m_playerCount = count;
    m_logic.setPlayerNum(count);
    for (int i = 0; i < count; ++i) {
        const int colour = snap.colour[i];
        m_colourBySeat[i] = colour >= 0 && colour < 4 ? colour : -1;
        m_headPicture[i] = snap.headPicture[i];
        m_planeSkin[i] = snap.planeSkin[i];
        m_headFrame[i] = snap.headFrame[i];
        m_diceSkin[i] = snap.diceSkin[i];
        m_logic.setStrikeNum(i, snap.strikes[i]);
    }
    const int own = m_ownSeat & 3;
    // The own looks are taken from local settings and the store, replacing those just copied from
    // the snapshot.
    m_planeSkin[own] = ownPlaneSkin();
    m_headPicture[own] = settings()->getIntegerForKey(kDefaultHeadKey, 0);
    m_diceSkin[own] = ownDiceSkin();
    m_headFrame[own] = store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_HEAD_FRAME);
    m_logic.setPlayerColor(m_colourBySeat);
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) {
            flyPlane* plane = m_logic.getPlane(c, p);
            if (!plane) continue;
            plane->setPos(0);
            plane->move(std::min<int>(snap.position[c][p], 57));
        }
    m_result = PlayerResult();
    for (int i = 0; i < 4; ++i) m_resultBySeat[i] = 0;
    // A value of 4 or more cannot be a colour and marks a place that is still open.
    for (int k = 0; k < 4; ++k) m_result.order[k] = snap.order[k] < 4 ? snap.order[k] : -1;
    m_screen->boardDressed(ownColour());
    m_screen->planesPlaced();
    for (int k = 0; k < 4; ++k) {
        const int colour = m_result.order[k];
        if (colour < 0) continue;
        const int seat = seatOfColour(colour);
        // A colour that already has its place counts as a winner; without this gameOver() would
        // see no result for the own seat.
        if (seat >= 0) m_resultBySeat[seat] = 1;
        m_screen->placed(colour, k);
    }
    m_secondsLeft = static_cast<float>(std::max(0, std::min(16, static_cast<int>(snap.secondsLeft))));
    for (int i = 0; i < 4; ++i) {
        m_timeouts[i] = std::max(0, std::min(3, static_cast<int>(snap.timeouts[i])));
        const int colour = colourOfSeat(i);
        if (colour >= 0) m_screen->timeoutLamps(colour, m_timeouts[i]);
    }
    m_screen->goldLabels();
    m_screen->restored();
}

// ---- the roll and the choice ----

void NetFlyMatch::tapDie() {
    // Outside a match both colours can be -1 and would compare equal, so a negative colour is
    // refused too.
    if (m_curColour != ownColour() || m_curColour < 0) return;
    // A turn held back in m_deferB is dropped when the player acts, so it cannot replace the turn
    // after this one.
    m_deferB[0] = m_deferB[1] = -1;
    if (m_state != TURN_STARTED) return;
    m_counted = false;
    rollDice(ownDiceSkin());
}

// Starts the roll for whichever colour is playing. For the own colour the server is told as well,
// so that the others can see it.
void NetFlyMatch::rollDice(int skin) {
    if (m_state == ENDED) return;
    m_state = ROLLING;
    m_screen->sound(SOUND_GENERAL, 4);
    m_screen->rollStarted(m_curColour, skin);
    if (m_curColour == ownColour()) m_screen->sendMatch(P::MSG_DIE_ROLLED, Bytes());
}

void NetFlyMatch::rollEnded() {
    // A roll may finish after the match has ended or a snapshot has set it back to waiting; its
    // result no longer counts.
    if (m_state == ENDED || m_state == WAITING) return;
    m_state = DIE_SHOWN;
    m_dieShown = m_die;
    const bool own = m_curColour == ownColour();
    m_screen->dieShown(m_curColour, m_die, own ? ownDiceSkin() : diceSkinOfSeat(seatOfColour(m_curColour)));
    const int sixList = m_variant == NetFlyBoardGeometry::FIGHT ? SOUND_FIGHT : SOUND_GENERAL;
    // This comes before the search for moves, because a third six loses the move even if planes
    // could fly. The reply is sent after a delay, and the state is already TURN_DONE, so taps are
    // ignored meanwhile.
    if (m_thirdSix) {
        m_thirdSix = false;
        if (own) {
            m_screen->sound(SOUND_FIGHT, 2);
            m_screen->hint(HINT_NO_FLY, 0);
            m_state = TURN_DONE;
            after(kNoMoveDelay, [this] {
                m_screen->sendMatch(P::MSG_MOVE_CHOICE, EncodeMoveChoice(THIRD_SIX, NO_MOVE));
            });
            return;
        }
    }
    if (m_die == 6) {
        m_screen->hint(HINT_SIX, 0);
        m_screen->sound(sixList, 5);
    }
    if (!own) return;
    if (!checkPlayerCanAction()) {
        m_screen->sound(SOUND_FIGHT, 2);
        m_screen->hint(HINT_NO_FLY, m_die == 6 ? kSixHintDelay : 0);
        // The choice of no move goes out at once, the end of the turn after the delay. The colour
        // is compared again then, since the next turn may have begun in between.
        m_screen->sendMatch(P::MSG_MOVE_CHOICE, EncodeMoveChoice(NO_MOVE, NO_MOVE));
        m_state = TURN_DONE;
        after(kNoMoveDelay, [this] {
            if (m_curColour == ownColour()) m_screen->sendMatch(P::MSG_MOVE_DONE, Bytes());
        });
        return;
    }
    const int own_ = ownColour();
    // A single possible plane moves without a tap. It takes off if the die allows that and it
    // stands at 0, otherwise it moves on.
    if (m_single >= 0) {
        const flyPlane* plane = m_logic.getPlane(own_, m_single);
        const bool fromHangar = m_takeOff && plane && plane->getPos() == 0;
        planeAction(own_, m_single, fromHangar ? NetFlyGameLogic::ACTION_TAKEOFF : NetFlyGameLogic::ACTION_MOVE);
        return;
    }
    // With several planes to choose from, one stopped on a blockade earlier has to go first.
    if (m_forced >= 0) {
        planeAction(own_, m_forced, NetFlyGameLogic::ACTION_MOVE);
        return;
    }
    // More than one choice is left: the planes that can be used pulse, and the state stays
    // DIE_SHOWN until tapPlane().
    for (int p = 0; p < planeCount(); ++p) {
        const flyPlane* plane = m_logic.getPlane(own_, p);
        if (canMove(p) || (m_takeOff && plane && plane->getPos() == 0)) m_screen->pulse(own_, p, true);
    }
}

// Tells whether a plane already out of the hangar can use the die. Position 0 is the hangar and
// gives false; taking off is decided separately through m_takeOff.
bool NetFlyMatch::canMove(int index) const {
    const int colour = m_curColour;
    const flyPlane* plane = m_logic.getPlane(colour, index);
    if (!plane || index >= planeCount()) return false;
    const int pos = plane->getPos();
    if (pos == 0) return false;
    switch (m_variant) {
    case NetFlyBoardGeometry::CLASSIC: {
        if (pos >= 57) return false;
        if (pos != 1) return true;
        // From position 1 the next cell can be closed. If one other colour has two planes on the
        // cell of position 2, only a 1 or a 6 gets the plane moving; with one plane there, or two
        // of different colours, any die does.
        const int cell = flyPlane::MapPosOf(colour, 2, m_variant);
        for (int other = 0; other < 4; ++other) {
            if (other == colour) continue;
            int here = 0;
            for (int p = 0; p < 4; ++p) {
                const flyPlane* o = m_logic.getPlane(other, p);
                if (o && o->getPos() > 0 && o->getMapPos() == cell) ++here;
            }
            if (here >= 2) return m_die == 1 || m_die == 6;
        }
        return true;
    }
    case NetFlyBoardGeometry::FIGHT:
        return true;
    case NetFlyBoardGeometry::LUDO: {
        const int target = pos + m_die;
        // The last position must be hit exactly: from 54 a 3 reaches 57, while a 4 would give 58
        // and is refused.
        if (target > 57) return false;
        if (isLudoSafe(target)) return true;
        for (int p = 0; p < planeCount(); ++p) {
            const flyPlane* o = m_logic.getPlane(colour, p);
            if (p != index && o && o->getPos() == target) return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// Looks for the planes that can use the die and leaves the outcome in m_takeOff and m_single. With
// one plane on the way and one in the hangar, a take-off number gives two candidates, so m_single
// becomes -1 and the player has to choose.
bool NetFlyMatch::checkPlayerCanAction() {
    m_single = -1;
    int candidates = 0;
    for (int p = 0; p < planeCount(); ++p)
        if (canMove(p)) {
            m_single = p;
            ++candidates;
        }
    m_takeOff = false;
    bool hangar = false;
    if (isTakeOffNumber(m_die) && m_variant != NetFlyBoardGeometry::FIGHT_LAYOUT_ONLY) {
        m_takeOff = true;
        for (int p = 0; p < planeCount(); ++p) {
            const flyPlane* plane = m_logic.getPlane(m_curColour, p);
            if (plane && plane->getPos() == 0) {
                hangar = true;
                m_single = p;
                ++candidates;
            }
        }
    }
    if (candidates != 1) m_single = -1;
    return candidates > 0 || hangar;
}

// Takes the player's choice under the same conditions that made the plane pulse. The state check
// also drops a second tap, because the first one has moved on to MOVING.
void NetFlyMatch::tapPlane(int index) {
    if (m_state != DIE_SHOWN || m_curColour != ownColour() || m_curColour < 0) return;
    if (m_forced >= 0 && index != m_forced) return;
    const flyPlane* plane = m_logic.getPlane(m_curColour, index);
    if (!plane || index >= planeCount()) return;
    const bool fromHangar = plane->getPos() == 0;
    if (!((m_takeOff && fromHangar) || canMove(index))) return;
    planeAction(m_curColour, index, fromHangar ? NetFlyGameLogic::ACTION_TAKEOFF : NetFlyGameLogic::ACTION_MOVE);
}

// Carries out a move for either side: the own choice is sent to the server, a relayed one is just
// played. The positions in m_logic change at once, while the screen gets the road to animate;
// moveEnded() does the rest.
void NetFlyMatch::planeAction(int colour, int plane, int action) {
    m_movingPlane = plane;
    m_forced = -1;
    m_state = MOVING;
    m_moveOnScreen = true;
    const bool own = colour == ownColour();
    if (own)
        m_screen->sendMatch(P::MSG_MOVE_CHOICE,
                            EncodeMoveChoice(static_cast<uint8_t>(plane), static_cast<uint8_t>(action)));
    for (int p = 0; p < planeCount(); ++p) m_screen->pulse(m_curColour, p, false);
    // The old positions are saved and the road is prepared before the move, because the road read
    // below must belong to this move alone.
    m_logic.saveLastPos();
    m_logic.initActionRoad();
    const std::vector<net_plane_info> struck = m_logic.planeAction(colour, plane, action);
    // A six stopped on a blockade: the next roll of this colour moves the same plane.
    if (NetFlyMoveSteps::ForcesPlane(m_variant, m_logic.getActionRoad())) m_forced = plane;
    const int skin = own ? ownPlaneSkin() : planeSkinOfSeat(seatOfColour(colour));
    m_screen->moveStarted(colour, plane, skin, m_logic.getActionRoad(), struck);
}

void NetFlyMatch::moveEnded() {
    // The own timer may have ended the turn while the move was on its way: the move still ends.
    if (!m_moveOnScreen || m_state == ENDED) return;
    m_moveOnScreen = false;
    // ... unless the server started the next turn meanwhile: that turn is not ended here.
    const bool nextTurnBegun = m_state != MOVING && m_state != TURN_DONE;
    if (m_variant != NetFlyBoardGeometry::FIGHT) {
        const flyPlane* plane = m_logic.getPlane(m_curColour, m_movingPlane);
        // The winner has to be looked at here, as showWinAndCalGold() below clears it. A plane
        // that has reached 57 without a win gets its own sound.
        if (m_winColour >= 0) {
            m_screen->sound(SOUND_GENERAL, 1);
        } else if (plane && plane->getPos() == 57) {
            m_screen->sound(SOUND_GENERAL, 0);
            // After a six this hint was already shown when the roll ended, so it is not repeated.
            if (m_die != 6) m_screen->hint(HINT_SIX, 0);
        }
    }
    showWinAndCalGold();
    // From here the pacing thread may release the next queued move.
    m_playing = false;
    if (allOver() && gameOver()) return;
    if (nextTurnBegun) return;
    m_state = TURN_DONE;
    if (m_curColour == ownColour()) m_screen->sendMatch(P::MSG_MOVE_DONE, Bytes());
    if (m_deferA[0] >= 0 && m_deferA[1] >= 0) {
        const int c = m_deferA[0], d = m_deferA[1];
        // The held turn is cleared before it begins, so it cannot be started again by the next
        // move.
        m_deferA[0] = m_deferA[1] = -1;
        beginTurn(c, d, kTurnSeconds);
    } else if (m_deferB[0] >= 0) {
        const int c = m_deferB[0], d = m_deferB[1];
        m_deferB[0] = m_deferB[1] = -1;
        beginTurn(c, d, kTurnSeconds);
    }
}

// ---- time and pacing ----

void NetFlyMatch::tick(float dt) {
    // The functions due are moved out of the list before any of them runs, since they may add to
    // it or clear it and would upset the loop.
    std::vector<Delayed> due;
    for (auto it = m_delayed.begin(); it != m_delayed.end();) {
        it->left -= dt;
        if (it->left <= 0) {
            due.push_back(std::move(*it));
            it = m_delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (Delayed& d : due) d.fn();
    // The range test covers the states from the start of the turn to the move and relies on the
    // order in which they are declared. The test for time left makes the expiry happen once.
    if (m_state >= TURN_STARTED && m_state <= MOVING && m_secondsLeft > 0) {
        m_secondsLeft = std::max(0.0f, m_secondsLeft - dt);
        // The own turn ends on the client, a move on its way too; the server starts the next
        // one with a timeout.
        if (m_secondsLeft <= 0 && m_curColour == ownColour()) {
            m_screen->stopActions();
            m_state = TURN_DONE;
        }
    }
}

// Runs on the pacing thread and works with flags alone; the queue itself is left to update().
void NetFlyMatch::pacingStep() {
    if (!m_playing.load() && m_queueFull.load()) m_ready = true;
}

void NetFlyMatch::update() {
    // The flag is read and cleared in one step, so a signal from the pacing thread plays one move
    // and is not lost or used twice.
    if (!m_ready.exchange(false)) return;
    // Once the match has ended here nothing more is played: a move still queued would take the
    // board out of the ended state and end the match a second time.
    if (m_state == ENDED) return;
    m_playing = true;
    handleMoveMsg();
}

void NetFlyMatch::handleMoveMsg() {
    if (m_queue.empty()) {
        m_playing = false;
        return;
    }
    const Plane_move_info head = m_queue.front();
    m_queue.pop_front();
    queueChanged();
    if (!head.playable()) {
        // Without a move there will be no moveEnded() to clear the flag, so it is cleared here;
        // otherwise the queue would stand still.
        m_playing = false;
        return;
    }
    // The turn is set to the player of the queued move, because planeAction() and moveEnded() work
    // with the current colour and die.
    m_curColour = head.colour;
    m_die = head.die;
    m_logic.setCurPlayer(head.colour);
    m_logic.setDiceCount(head.die);
    planeAction(head.colour, head.plane, head.action);
}

void NetFlyMatch::startPacing() {
    // A second start keeps the running thread, so there is one for each match object.
    if (m_thread) return;
    m_playing = false;
    m_ready = false;
    m_thread = PUB_CreateThread(pacingThread, this, &m_threadRunning);
}

void NetFlyMatch::stopPacing() { PUB_ExitThread(&m_thread, &m_threadRunning); }

int NetFlyMatch::PacingThreads() { return g_pacingThreads.load(); }

// Chooses how to go on after a match. Too little gold for the room asks for relief of 2000 first,
// a player who is out enters the room again, and everyone else asks for another match at the same
// desk.
NetFlyMatch::PlayAgain NetFlyMatch::playAgain() {
    const int32_t userId = ownUserId();
    if (store()->getUserGold() < NetFlyBoardGeometry::MinimumGoldOfRoom(m_room)) {
        // The flag is set before the request goes out, so handle() recognises the answer as
        // relief.
        m_reliefAsked = true;
        m_screen->sendBare(P::MSG_WEALTH_CHANGE, P::EncodeWealthChange(userId, 2000, 0, P::WEALTH_RELIEF));
        return AGAIN_RELIEF;
    }
    if (m_out) {
        m_screen->sendBare(P::MSG_ENTER_ROOM, P::EncodeEnterRoom(m_room, userId));
        return AGAIN_ENTER_ROOM;
    }
    m_screen->sendMatch(P::MSG_PLAY_AGAIN, Bytes());
    return AGAIN_SAME_DESK;
}
