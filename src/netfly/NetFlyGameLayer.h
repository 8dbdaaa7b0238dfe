#pragma once
// The online match screen: the board of the room's variant turned for the own colour, the
// planes, the die and the seats, drawn for the turn cycle that NetFlyMatch keeps. It is the
// message manager's receiver while it is on screen and runs the match's pacing thread from
// onEnter to its destruction.
#include <string>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "netfly/NetFlyMatch.h"
#include "shell/CNetMsgManagerBase.h"

class NetFlyGameLayer : public engine::Layer, public CNetMsgManagerBase, public NetFlyMatch::Screen {
public:
    static NetFlyGameLayer* create();
    NetFlyGameLayer();
    ~NetFlyGameLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    int HandleNetMsg(unsigned short id, char* data, int length) override;
    void HandleUserOffLine() override;

    // The in-match prefix and the body to the message manager: 0, or -1 when it was not sent.
    int sendGameData(uint16_t id, const char* body, int length);

    NetFlyMatch& match() { return m_match; }
    // Back from the background: the running turn keeps its real time.
    void enterForeground();

    // ---- NetFlyMatch::Screen ----
    int sendMatch(uint16_t id, const NetFlyMatchMsgs::Bytes& body) override;
    int sendBare(uint16_t id, const NetFlyMatchMsgs::Bytes& body) override;
    void seated(int slot, const player_info& player) override;
    void deskCleared() override;
    void boardDressed(int ownColour) override;
    void planesPlaced() override;
    void turnShown(int colour, float secondsLeft) override;
    void rollStarted(int colour, int skin) override;
    void dieShown(int colour, int value, int skin) override;
    void pulse(int colour, int plane, bool on) override;
    void moveStarted(int colour, int plane, int skin, const std::vector<net_plane_road>& road,
                     const std::vector<net_plane_info>& struck) override;
    void stopActions() override;
    void stopPlaneActions() override;
    void looksChanged() override;
    void moveStopped() override;
    void restored() override;
    void matchReset() override;
    void planesHidden(int colour) override;
    void putOut(int colour, int place) override;
    void goldLabels() override;
    void gameOver() override;
    void timeoutLamps(int colour, int count) override;
    void hint(int hint, float delay) override;
    void sound(int list, int index) override;
    void searching(bool on) override;
    void goldChange(int colour, int amount) override;
    void winShown(int colour) override;
    void gameStarted() override;
    void snapshotArrived() override;
    void placed(int colour, int place) override;
    void playerGone(int slot, const player_info& player) override;
    void cancelStatusQuery() override;
    void lobby() override;
    void playAgainAccepted() override;
    void roomEntered() override;
    void reliefGiven() override;

    // ---- connection, leaving and the end board ----
    void createProcess();
    void removeProcess();
    void showOfflineLayer();
    void reconnectGame();
    void leaveRoom();
    void showLeftPopupLayer();
    // The shared handler of the screen's buttons (leave 70, pop-ups 6, 7, 20, 21).
    void touchButton(int tag);
    // The end board's buttons.
    void endButton(int tag);
    void closeEndLayer();

    // The animations of the match, made once into the engine's animation cache.
    static void BuildAnimations();
    // The trail of a bought skin on a plane sprite (classic and Ludo): false, and nothing added,
    // for a skin without a trail or without its animation.
    static bool RunPlaneTexiao(engine::Sprite* plane, int skin, int variant);
    static void RemovePlaneTexiao(engine::Sprite* plane);
    // The pop-up opening (scales in with a small bounce) or closing (scales out and removes).
    static void RunPopupAction(engine::Node* node, bool open);

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void setGameWidget();
    void setBoard();
    engine::Vec2 planePoint(int colour, int plane, int position) const;
    engine::Sprite* planeSprite(int colour, int plane) const;
    void resetOnePlane(int colour, int plane, int skin);
    // Every plane to its place, planes sharing a cell on a small grid, turned to their cell.
    void refreshPlaneScale();
    void setPlaneUIByMapPos(int cell);
    void showDice(int colour);
    void labelText(const std::string& name, const std::string& text);
    // Opened on its own (no lobby before it): connect, log in as a guest and enter the room.
    void enterOnItsOwn(float dt);
    // The step player: one step of the road, then itself again after the step's duration.
    void planeMoveOne();
    void stopMoveSche();
    void endOfMove();
    void checkIsStrikeAndAction(const net_plane_road& step);
    void showHitAnima(engine::Sprite* struck);
    void showShootAnima(engine::Sprite* moving, const std::vector<engine::Sprite*>& struck, engine::Vec2 boomAt);
    void turnPlane(int colour, int plane, int direction);
    void setPlaneUIWhenCoincide();
    void showRing(int colour, float secondsLeft);
    void refreshStrikeNum();
    void initUserStrikeUI();
    void showHead(int seat, const player_info& player, int headNumber);
    engine::ui::Widget* seek(const std::string& name) const;
    void setVisible(const std::string& name, bool visible);
    // Every seat panel hidden, as before anyone sits down.
    void hideAllHeadUI();
    // A seated player's head, ring, base, name and gold shown at the screen seat.
    void showSeatPanel(int seat);
    // An out player's panel: grey ring, blank head, no frame, lamps, name or gold.
    void grayPlayerHead(int seat);
    void hidePlayerHead(int seat);
    void hidePlayerStrikeUI(int colour);
    void hideStrikeUI();
    void hideWinImg();
    // The badge of a first or second place goes to the colour's seat, hidden: that player is gone.
    void rankBadgeAway(int colour, int place);
    // The die's face of the value with the skin (0 the default die).
    static std::string DiceFace(int skin, int value);
    // Downloaded QQ heads drawn at their seats; stops once none is pending.
    void refreshQQHead();

    // The move on screen.
    std::vector<net_plane_road> m_road;
    std::vector<net_plane_info> m_struck;
    size_t m_step = 0;
    int m_moveColour = -1;
    int m_movePlane = -1;

    NetFlyMatch m_match;
    engine::ui::Widget* m_widget = nullptr;
    engine::Sprite* m_dice = nullptr;
    int m_direction[4][4];
    // Screen seats whose player is gone or out: their grey panel stays until the desk changes.
    bool m_greyed[4] = {};
    // Where each seat's gain label stands between its rises.
    engine::Vec2 m_gainHome[4];
    bool m_gainHomeKnown[4] = {};
    bool m_loggingIn = false;
};
