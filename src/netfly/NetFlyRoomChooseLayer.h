#pragma once
// The online lobby: the player's name, head, frame, gold and diamonds, the four rooms, the
// settings pop-up and the server choice. Entering a room asks the game server for a desk;
// below a room's minimum gold the player is given a relief instead. Delivers the comment and
// video rewards earned outside it, and gives every new player the starting skins.
#include <deque>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "shell/CBaseScene.h"
#include "shell/CNetMsgManagerBase.h"

struct user_gamesinfo;

class NetFlyRoomChooseLayer : public engine::LayerColor, public CNetMsgManagerBase {
public:
    enum {
        TAG_SHOP_GOLD = 9,
        TAG_SOUND_SETTING = 11,
        TAG_SHARE = 13,
        TAG_CLOSE_SETTING = 14,
        TAG_BACK_OR_SWITCH = 15,
        TAG_SOUND = 18,
        TAG_SETTING = 19,
        TAG_REAL_NAME = 26,
        TAG_SHOP_PLANES = 28,
        TAG_POINTS = 50,
        TAG_SERVER = 51,
        FIRST_ROOM_TAG = 11,
        FIRST_ROOM_ID = 110,
        RELIEF_GOLD = 2000,
        COMMENT_GOLD = 500,
        VIDEO_GOLD = 100,
    };

    // Null when the layer cannot be built.
    static NetFlyRoomChooseLayer* create();
    NetFlyRoomChooseLayer();
    ~NetFlyRoomChooseLayer() override;
    bool init() override;
    void onEnter() override;

    void initUI();
    void refreshUIThread(float dt);
    void initUserMsg(const user_gamesinfo* wealth);
    void refreshRoomUI();
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchButtonEnterGame(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showSettingLayer();
    // The points-exchange button, when the points wall is on.
    void ShowSohquanDuihuan();
    // Tag 50 at (245, 109), opening the points-for-diamonds exchange.
    void addPointsExchangeButton();
    // The default head of the stored head number.
    static std::string defaultHeadPicture();
    void reloginBySelectSever(int choice);
    void GoCoinVideoCallback(int result);
    // The daily tasks by the server's date: reset on a new day, then counted.
    void resetTasks(int day, int month, int year);
    int HandleNetMsg(unsigned short id, char* data, int length) override;
    void HandleUserOffLine() override;

    // The gold as the lobby shows it, with the texts of ten thousand and a hundred million.
    static std::string formatGold(long long gold, const std::string& wan, const std::string& yi);
    // The least gold to enter the room of that button; -1 when it cannot be entered.
    static int roomMinimum(int tag);

    bool isEnteringRoom() const { return m_enteringRoom; }
    bool isReliefAsked() const { return m_reliefAsked; }

private:
    enum RewardKind { REWARD_COMMENT, REWARD_VIDEO, REWARD_OTHER };
    engine::ui::Widget* widget(const char* name) const;
    void hook(engine::ui::Widget* button, bool enterGame);
    void sendWealthChange(int gold, int kind, RewardKind reason);
    void drawHead(bool qqHeadReady);
    void drawSoundButtons();
    void offlineButton(int tag);
    void goHome();

    engine::ui::Widget* m_root = nullptr;
    bool m_enteringRoom = false;
    bool m_reliefAsked = false;
    bool m_wealthShown = false;
    bool m_headShown = false;
    bool m_roomsShown = false;
    bool m_goodsShown = false;
    // Why each wealth change still unanswered went out, oldest first: the server answers in order.
    std::deque<RewardKind> m_wealthChanges;
};

class NetFlyRoomChooseScene : public CBaseScene {
public:
    static NetFlyRoomChooseScene* createScene();
    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
