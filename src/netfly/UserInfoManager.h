#pragma once
// The online user's data kept in memory for the screens: what the game server told about the
// logged-in user (login result, QQ profile, wealth, rooms, shop and owned articles, the room
// and desk the user is in) and flags saying which replies have arrived. The message manager
// fills it; nothing is cleared on logout or reconnect, newer replies overwrite and lists only
// grow or have entries replaced.
//
// The skins in use (plane skin, dice skin, head frame) are also kept in the settings store, so
// the local aeroplane chess wears them even when no connection to the game server has been
// made since the app started. A goods id is split by 30: id / 30 is its type (0 plane skins,
// 1 dice skins, 2 head frames) and id % 30 the article's number within its type, which is
// also how the skin files are numbered.
//
// Main thread only, except setISConnectServer, which the connect thread also calls.
#include <atomic>
#include <memory>
#include <vector>

#include "netfly/NetFlyRecords.h"

class UserInfoManager {
public:
    enum {
        GOODS_TYPE_PLANE = 0,
        GOODS_TYPE_DICE = 1,
        GOODS_TYPE_HEAD_FRAME = 2,
        GOODS_TYPE_SLOTS = 5,
        GOODS_PER_TYPE = 30,
    };

    // The one instance, made on first use.
    static UserInfoManager* GetInstance();

    // A fresh store with nothing known yet; the app uses GetInstance.
    UserInfoManager();
    UserInfoManager(const UserInfoManager&) = delete;
    UserInfoManager& operator=(const UserInfoManager&) = delete;

    // The login result: its own fields are taken from the reply; the stored gold and diamonds,
    // which come from the wealth reply, stay.
    void setUserLogonResult(const user_back* result);
    user_back* getUserLogonResult() { return &m_logonResult; }
    int getUserID() const { return m_logonResult.userId; }

    void setOppPlayerInfo(const player_info* info);
    player_info* getOppPlayerInfo() { return &m_oppPlayer; }

    void setUserQQInfo(const userInfo_qq* info);
    userInfo_qq* getUserQQInfo() { return &m_qqInfo; }

    void setUserGameInfo(const user_gamesinfo* info);
    user_gamesinfo* getUserGameInfo() { return &m_gameInfo; }
    // The low 32 bits of the stored amounts.
    int getUserGold() const;
    int getUserDiamond() const;
    // The stored gold becomes gold (or grows by delta), and so does the login result's.
    void setUserGold(int gold);
    void changeUserGold(int delta);

    // Positive-only: 0 and negative values are ignored, and -1 reads while none is set.
    void setRequestRoomID(int id);
    int getRequestRoomID() const;
    void setEnterRoomID(int id);
    int getEnterRoomID() const;
    void setCurDeskID(int id);
    int getCurDeskID() const;
    // Set only when 0 or more.
    void setCurgameState(int state);
    int getCurgameState() const;
    void setLoginType(int type);
    int getLoginType() const { return m_loginType; }

    void setCreateUserID(int id) { m_createUserId = id; }
    int getCreateUserID() const { return m_createUserId; }
    void setSeatID(int id) { m_seatId = id; }
    int getSeatID() const { return m_seatId; }

    // Six characters, terminated.
    void setEnterKey(const char* key);
    const char* getEnterKey() const { return m_enterKey; }

    // The server's user state, read once: the getter hands it out and forgets it (-1 after).
    void setUserState(int state) { m_userState = state; }
    int getUserState();

    void setISConnectServer(bool connected) { m_connected = connected; }
    bool getISConnectServer() const { return m_connected; }

    void setGetUserGameInfo(bool got) { m_gotGameInfo = got; }
    bool isGetUserGameInfo() const { return m_gotGameInfo; }
    void setGetRoomInfo(bool got) { m_gotRooms = got; }
    bool isGetRoomInfo() const { return m_gotRooms; }
    void setGetAllGoodInfo(bool got) { m_gotAllGoods = got; }
    bool isGetAllGoodInfo() const { return m_gotAllGoods; }
    void setGetOwnGoodInfo(bool got) { m_gotOwnGoods = got; }
    bool isGetOwnGoodInfo() const { return m_gotOwnGoods; }
    void setGetTaskInfo(bool got) { m_gotTaskInfo = got; }
    bool isGetTaskInfo() const { return m_gotTaskInfo; }

    // Lists in the order of arrival; an entry with a stored id is overwritten in place.
    void addRoom(const room_info* room);
    room_info* findRoomByID(int roomId);
    int getRoomCount() const { return static_cast<int>(m_rooms.size()); }
    room_info* getRoomInfoByIndex(int index);

    void addGood(const goods_info* good);
    goods_info* findGoodByID(int goodsId);
    int getGoodCount() const { return static_cast<int>(m_goods.size()); }
    goods_info* getGoodInfoByIndex(int index);

    void addOwnGood(const goods_using_info* good);
    goods_using_info* findOwnGoodByID(int goodsId);
    int getOwnGoodCount() const { return static_cast<int>(m_ownGoods.size()); }
    goods_using_info* getOwnGoodInfoByIndex(int index);
    bool isOwnGood(int goodsId);
    // The owned article of that id is the one in use of its type.
    bool isUsingGood(int goodsId);

    // Users whose head picture is on disk.
    void addLoadHeadUserID(int userId) { m_loadedHeads.push_back(userId); }
    bool findPlayerHeadIsLoad(int userId) const;

    // The article goodsId is now in use for its type: kept in memory and under
    // "fly_plane_use_good_<type>" as its number within the type.
    void setCurUsingGoods(int type, int goodsId);
    // The number within its type of the article in use, read from the settings store the first
    // time; a number outside the type's range reads as 1 (the first skin), for head frames as 0
    // (no frame).
    int getCurUsingGoodsID(int type);

private:
    user_back m_logonResult;
    player_info m_oppPlayer;
    userInfo_qq m_qqInfo;
    user_gamesinfo m_gameInfo;
    int m_requestRoomId = -1;
    int m_enterRoomId = -1;
    int m_curDeskId = -1;
    int m_curGameState = -1;
    int m_loginType = -1;
    char m_enterKey[7] = {};
    int m_seatId = 0;
    int m_createUserId = -1;
    std::vector<std::unique_ptr<room_info>> m_rooms;
    std::vector<std::unique_ptr<goods_info>> m_goods;
    std::vector<std::unique_ptr<goods_using_info>> m_ownGoods;
    std::vector<int> m_loadedHeads;
    // By goods type; -1 while not yet read from the settings store.
    int m_curUsingGoods[GOODS_TYPE_SLOTS];
    bool m_gotGameInfo = false;
    bool m_gotRooms = false;
    bool m_gotAllGoods = false;
    bool m_gotOwnGoods = false;
    bool m_gotTaskInfo = false;
    std::atomic<bool> m_connected{false};
    int m_userState = -1;
};
