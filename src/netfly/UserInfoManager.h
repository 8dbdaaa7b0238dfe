#pragma once
// The online user's data kept in memory for the screens. The skins in use (plane skin, dice
// skin, head frame) are also kept in the settings store, so the local aeroplane chess wears
// them even when no connection to the game server has been made since the app started.
//
// A goods id is split by 30: id / 30 is its type (0 plane skins, 1 dice skins, 2 head frames)
// and id % 30 the article's number within its type, which is also how the skin files are
// numbered. Main thread only.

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

    // The article goodsId is now in use for its type: kept in memory and under
    // "fly_plane_use_good_<type>" as its number within the type.
    void setCurUsingGoods(int type, int goodsId);
    // The number within its type of the article in use, read from the settings store the first
    // time; a number outside the type's range reads as 1 (the first skin), for head frames as 0
    // (no frame).
    int getCurUsingGoodsID(int type);

private:
    // By goods type; -1 while not yet read from the settings store.
    int m_curUsingGoods[GOODS_TYPE_SLOTS];
};
