#pragma once
// The turn cycle of an online match as the client sees it: the server starts every turn and
// throws the die; this model keeps the match state (0 waiting .. 6 ended), counts the own sixes,
// decides which own planes may move, works each move out with the rules engine, queues the
// moves the server relays from other seats and paces them, holds turn starts that arrive while
// something is still on screen, sends the checks, and keeps results and places. The match
// screen draws what it is told through Screen and reports back when a roll or a move has been
// shown; without a screen (tests) the default Screen shows nothing and the driver reports at
// once.
//
// Main thread only, except pacingStep, which the pacing thread runs: it reads two atomic flags
// and writes a third, and touches nothing else.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "netfly/NetFlyGameLogic.h"
#include "netfly/NetFlyMatchMsgs.h"
#include "netfly/NetFlyRecords.h"

class NetFlyMatch {
public:
    enum State {
        WAITING = 0,
        TURN_STARTED = 1,
        ROLLING = 2,
        DIE_SHOWN = 3,
        MOVING = 4,
        TURN_DONE = 5,
        ENDED = 6,
    };
    enum Hint { HINT_NO_FLY = 0, HINT_SIX = 1 };
    enum SoundList { SOUND_GENERAL = 0, SOUND_FIGHT = 1 };
    static constexpr float kTurnSeconds = 16.0f;
    static constexpr float kNoMoveDelay = 0.5f;
    static constexpr float kSixHintDelay = 1.0f;

    // What the screen shows and sends; every call has an empty default.
    class Screen {
    public:
        virtual ~Screen() = default;
        // 0 when sent. Prefixed: with the in-match prefix.
        virtual int sendMatch(uint16_t /*id*/, const NetFlyMatchMsgs::Bytes& /*body*/) { return 0; }
        virtual int sendBare(uint16_t /*id*/, const NetFlyMatchMsgs::Bytes& /*body*/) { return 0; }
        virtual void seated(int /*slot*/, const player_info& /*player*/) {}
        virtual void deskCleared() {}
        virtual void searching(bool /*on*/) {}
        virtual void gameStarted() {}
        virtual void boardDressed(int /*ownColour*/) {}
        virtual void planesPlaced() {}
        virtual void goldChange(int /*colour*/, int /*amount*/) {}
        virtual void turnShown(int /*colour*/, float /*secondsLeft*/) {}
        // The roll animation of the skin; the screen calls rollEnded when it is over.
        virtual void rollStarted(int /*colour*/, int /*skin*/) {}
        virtual void dieShown(int /*colour*/, int /*value*/, int /*skin*/) {}
        virtual void hint(int /*hint*/, float /*delay*/) {}
        virtual void sound(int /*list*/, int /*index*/) {}
        virtual void pulse(int /*colour*/, int /*plane*/, bool /*on*/) {}
        // The move's steps; the screen calls moveEnded after the last.
        virtual void moveStarted(int /*colour*/, int /*plane*/, int /*skin*/,
                                 const std::vector<net_plane_road>& /*road*/,
                                 const std::vector<net_plane_info>& /*struck*/) {}
        virtual void stopActions() {}
        // The can-move pulsing of every plane stops and every plane is back to its size.
        virtual void stopPlaneActions() {}
        // The move on screen stops where it is: its steps, every plane's actions and trails.
        virtual void moveStopped() {}
        // The board was rebuilt (snapshot or resync): strike counts and the seats' heads again.
        virtual void restored() {}
        // After the end board: nothing of the finished match stays on the board.
        virtual void matchReset() {}
        virtual void timeoutLamps(int /*colour*/, int /*count*/) {}
        virtual void winShown(int /*colour*/) {}
        virtual void planesHidden(int /*colour*/) {}
        // Another colour was put out: grey head, rank badge of its place (-1 none), no planes.
        virtual void putOut(int /*colour*/, int /*place*/) {}
        virtual void goldLabels() {}
        virtual void gameOver() {}
        virtual void playAgainAccepted() {}
        virtual void roomEntered() {}
        virtual void reliefGiven() {}
        virtual void lobby() {}
        virtual void playerGone(int /*slot*/, const player_info& /*player*/) {}
        virtual void cancelStatusQuery() {}
        // The snapshot came: the busy layer and the offline pop-up go.
        virtual void snapshotArrived() {}
        // A colour restored in a finishing place: its planes hidden, the badge of places 0, 1.
        virtual void placed(int /*colour*/, int /*place*/) {}
        virtual void looksChanged() {}
    };

    NetFlyMatch();
    ~NetFlyMatch();
    NetFlyMatch(const NetFlyMatch&) = delete;
    NetFlyMatch& operator=(const NetFlyMatch&) = delete;

    // Not owned; null shows nothing.
    void setScreen(Screen* screen);
    // The room decides the variant; the user id, gold and goods in use are read from the user
    // store when needed.
    void setRoom(int room);
    int room() const { return m_room; }
    int variant() const { return m_variant; }

    // The messages of the desk and the match. In the ended state only the play-again answer,
    // a player leaving, the room entry and the relief answer are taken.
    void handle(uint16_t id, const uint8_t* data, int length);

    // The own die tap (the screen checked the die's box) and the own plane tap.
    void tapDie();
    void tapPlane(int plane);
    // Reports from the screen.
    void rollEnded();
    void moveEnded();
    // Time for the delayed sends and the own turn timer.
    void tick(float dt);
    // Per frame: plays the head of the relayed-move queue when the pacing thread says so.
    void update();

    // What the pacing thread does once, every 100 ms.
    void pacingStep();
    void startPacing();
    void stopPacing();
    bool pacingRunning() const { return m_threadRunning.load(); }
    // Pacing threads of all matches still running their loop.
    static int PacingThreads();

    // The end board's play-again button: the relief, the room entry or 0x9042.
    enum PlayAgain { AGAIN_RELIEF = 0, AGAIN_ENTER_ROOM = 1, AGAIN_SAME_DESK = 2 };
    PlayAgain playAgain();
    void setOut(bool out) { m_out = out; }
    bool out() const { return m_out; }
    void setLeaving(bool leaving) { m_leaving = leaving; }
    bool leaving() const { return m_leaving; }

    // A gold change of a colour's player, shown: a loss capped at the gold held, no gain for a
    // colour put out; the own gold goes to the user store. The amount applied.
    int changeGold(int colour, int amount);
    // The timer ring turns red this long after a turn start with secondsLeft.
    static float RingRedDelay(float secondsLeft);
    int forcedPlane() const { return m_forced; }

    // The gold a place is shown in the variant; 0 for no place (-1) or past the fourth.
    static int PlaceGold(int variant, int place);
    // The place of a colour in the finishing order; -1 for none.
    int placeOf(int colour) const;

    State state() const { return m_state; }
    int currentColour() const { return m_curColour; }
    int die() const { return m_die; }
    int dieShownValue() const { return m_dieShown; }
    int ownSeat() const { return m_ownSeat; }
    int ownColour() const;
    int colourOfSeat(int seat) const { return seat >= 0 && seat < 4 ? m_colourBySeat[seat] : -1; }
    float secondsLeft() const { return m_secondsLeft; }
    time_t turnStartTime() const { return m_turnStart; }
    int sixesInRow() const { return m_sixes; }
    int movablePlane() const { return m_single; }
    bool canMove(int plane) const;
    int queuedMoves() const { return static_cast<int>(m_queue.size()); }
    bool movePlaying() const { return m_playing.load(); }
    int deferredColour(int which) const { return which == 0 ? m_deferA[0] : m_deferB[0]; }
    const int* finishingOrder() const { return m_result.order; }
    int resultOfSeat(int seat) const { return seat >= 0 && seat < 4 ? m_resultBySeat[seat] : 0; }
    int timeouts(int colour) const { return colour >= 0 && colour < 4 ? m_timeouts[colour] : 0; }
    const player_info& slot(int i) const { return m_players[i & 3]; }
    int planeSkinOfSeat(int seat) const { return seat >= 0 && seat < 4 ? m_planeSkin[seat] : 0; }
    int diceSkinOfSeat(int seat) const { return seat >= 0 && seat < 4 ? m_diceSkin[seat] : 0; }
    int headFrameOfSeat(int seat) const { return seat >= 0 && seat < 4 ? m_headFrame[seat] : 0; }
    int headPictureOfSeat(int seat) const { return seat >= 0 && seat < 4 ? m_headPicture[seat] : 0; }
    int seatOfColour(int colour) const;
    int movingPlane() const { return m_movingPlane; }
    NetFlyGameLogic& logic() { return m_logic; }
    const NetFlyGameLogic& logic() const { return m_logic; }
    bool allOver() const;
    // The player slot holding the colour's seat; -1 for none.
    int slotOfColour(int colour) const;

    // The turn start time is moved so that secondsLeft stays right after the app was away.
    void setSecondsLeft(float s) { m_secondsLeft = s; }

private:
    int checkIsHadPlayer(int32_t userId) const;
    void seat(const player_info& player);
    void deskPlayers(const uint8_t* data, int length);
    void gameStart(const NetFlyMatchMsgs::GameStart& g);
    void countSixes(int colour, int die);
    void turnStart(const NetFlyMatchMsgs::TurnStart& t);
    void timeoutTurn(const NetFlyMatchMsgs::TurnStart& t);
    void beginTurn(int colour, int die, float secondsLeft);
    void moveRelay(const NetFlyMatchMsgs::MoveRelay& m);
    void playerResult(const NetFlyMatchMsgs::PlayerResult& r);
    void rollDice(int skin);
    bool checkPlayerCanAction();
    void planeAction(int colour, int plane, int action);
    void showWinAndCalGold();
    // The match has ended here when the own seat has a result; false while it has none.
    bool gameOver();
    // The board, the match's data and the rules engine back to their start; the desk's players,
    // the own seat and the out flag stay.
    void resetAfterMatch();
    void playerLeft(int32_t userId);
    void handleCutReline(const NetFlyMatchMsgs::call_recome_gameInfo& snapshot);
    void sendChecks();
    void handleMoveMsg();
    void queueChanged() { m_queueFull = !m_queue.empty(); }
    void after(float delay, std::function<void()> fn);
    int ownPlaneSkin() const;
    int ownDiceSkin() const;
    int32_t ownUserId() const;
    bool isTakeOffNumber(int die) const { return die == 6 || die == 5; }
    int planeCount() const { return m_logic.getPlaneNum(); }

    Screen m_silent;
    Screen* m_screen = &m_silent;
    NetFlyGameLogic m_logic;
    int m_room = 110;
    int m_variant = 0;
    State m_state = WAITING;
    int m_curColour = -1;
    int m_die = 6;
    int m_dieShown = 6;
    float m_secondsLeft = kTurnSeconds;
    time_t m_turnStart = 0;
    int m_ownSeat = 0;
    int m_colourBySeat[4] = {-1, -1, -1, -1};
    int m_planeSkin[4] = {};
    int m_headPicture[4] = {};
    int m_headFrame[4] = {};
    int m_diceSkin[4] = {};
    player_info m_players[4];
    int m_playerCount = 0;
    int m_sixes = 0;
    bool m_counted = false;
    bool m_thirdSix = false;
    int m_deferA[2] = {-1, -1};
    int m_deferB[2] = {-1, -1};
    int m_single = -1;
    int m_forced = -1;
    bool m_takeOff = false;
    int m_movingPlane = -1;
    bool m_moveOnScreen = false;
    std::deque<NetFlyMatchMsgs::Plane_move_info> m_queue;
    int m_relayCounters[4] = {};
    int m_relayedCount = 0;
    NetFlyMatchMsgs::PlayerResult m_result;
    int m_resultBySeat[4] = {};
    int m_winColour = -1;
    int m_hideColour = -1;
    int m_timeouts[4] = {};
    int m_checkCounter = 0;
    bool m_leaving = false;
    bool m_out = false;
    bool m_reliefAsked = false;
    struct Delayed {
        float left;
        std::function<void()> fn;
    };
    std::vector<Delayed> m_delayed;

    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_queueFull{false};
    std::atomic<bool> m_threadRunning{false};
    long m_thread = 0;
};
