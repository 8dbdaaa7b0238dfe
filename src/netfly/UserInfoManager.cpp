/*
 * Keeps the player's data in memory for the online mode: login result, amounts, current ids, and
 * lists of rooms, goods and owned goods. Setters copy what they are given, so callers keep their
 * own records, and null records are ignored. The three lists share the same template helpers,
 * which take the id field as a parameter. Only the goods in use are also written to the device
 * settings, from which they are read back on demand. Nothing here takes a lock.
 */
#include "netfly/UserInfoManager.h"

#include <cstdio>
#include <cstring>

#include "engine/UserDefault.h"

namespace {

// Means "not set" for ids and states, and "not yet read from the settings" for the goods slots.
const int kUnknown = -1;

// The settings key of a goods type.
struct GoodsKey {
    char text[64];
    // Type 3 gives "fly_plane_use_good_3"; setter and getter both build the key here, so they
    // cannot drift apart.
    explicit GoodsKey(int type) { snprintf(text, sizeof text, "fly_plane_use_good_%d", type); }
};

// Guards the index into m_curUsingGoods.
bool isSlot(int type) { return type >= 0 && type < UserInfoManager::GOODS_TYPE_SLOTS; }

int positiveOrUnknown(int value) { return value > 0 ? value : kUnknown; }

template <typename Record>
Record* findById(std::vector<std::unique_ptr<Record>>& list, int id, int Record::*key) {
    // A linear search; key names the id member to compare, so one body serves all record types.
    // The pointer returned still belongs to the list.
    for (auto& r : list)
        if (r.get()->*key == id) return r.get();
    return nullptr;
}

template <typename Record>
void addOrReplace(std::vector<std::unique_ptr<Record>>& list, const Record* record, int Record::*key) {
    if (!record) return;
    // An id already known is overwritten in place, so it keeps its index and pointers handed out
    // earlier see the new data.
    if (Record* stored = findById(list, record->*key, key)) {
        *stored = *record;
        return;
    }
    // Each record has its own allocation, so growing the list does not move records that callers
    // still point to.
    list.push_back(std::make_unique<Record>(*record));
}

template <typename Record>
Record* atIndex(std::vector<std::unique_ptr<Record>>& list, int index) {
    // Null for an index out of range, so callers can count up from 0 until null.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

}  // namespace

UserInfoManager* UserInfoManager::GetInstance() {
    static UserInfoManager instance;
    return &instance;
}

UserInfoManager::UserInfoManager() {
    // Marks each slot as unread, so that getCurUsingGoodsID goes to the settings the first time.
    for (int& slot : m_curUsingGoods) slot = kUnknown;
}

void UserInfoManager::setUserLogonResult(const user_back* result) {
    if (!result) return;
    // Copied field by field, which leaves m_logonResult.gold alone: that one is written by
    // setUserGold and changeUserGold. The text arrays are copied at full size, so the source must
    // have arrays at least as long.
    m_logonResult.userId = result->userId;
    std::memcpy(m_logonResult.nickname, result->nickname, sizeof m_logonResult.nickname);
    m_logonResult.gender = result->gender;
    std::memcpy(m_logonResult.text69, result->text69, sizeof m_logonResult.text69);
    m_logonResult.thirdAmount = result->thirdAmount;
    std::memcpy(m_logonResult.text160, result->text160, sizeof m_logonResult.text160);
    m_logonResult.realNameState = result->realNameState;
    std::memcpy(m_logonResult.serviceQQ, result->serviceQQ, sizeof m_logonResult.serviceQQ);
}

void UserInfoManager::setOppPlayerInfo(const player_info* info) {
    if (info) m_oppPlayer = *info;
}

void UserInfoManager::setUserQQInfo(const userInfo_qq* info) {
    if (info) m_qqInfo = *info;
}

void UserInfoManager::setUserGameInfo(const user_gamesinfo* info) {
    if (info) m_gameInfo = *info;
}

// Passing through uint32_t keeps no more than the low 32 bits of the stored amount.
int UserInfoManager::getUserGold() const { return static_cast<int>(static_cast<uint32_t>(m_gameInfo.gold)); }

int UserInfoManager::getUserDiamond() const {
    return static_cast<int>(static_cast<uint32_t>(m_gameInfo.diamonds));
}

void UserInfoManager::setUserGold(int gold) {
    // The amount is held in two records, and both gold setters write both so that they agree.
    m_gameInfo.gold = gold;
    m_logonResult.gold = m_gameInfo.gold;
}

void UserInfoManager::changeUserGold(int delta) {
    // The delta may be negative; the result is not held at zero.
    m_gameInfo.gold += delta;
    m_logonResult.gold = m_gameInfo.gold;
}

void UserInfoManager::setRequestRoomID(int id) {
    // Zero and negative ids are ignored, so the previous room id stays and cannot be cleared
    // through this setter. The entered room and the desk follow the same rule.
    if (id > 0) m_requestRoomId = id;
}

int UserInfoManager::getRequestRoomID() const { return positiveOrUnknown(m_requestRoomId); }

void UserInfoManager::setEnterRoomID(int id) {
    if (id > 0) m_enterRoomId = id;
}

int UserInfoManager::getEnterRoomID() const { return positiveOrUnknown(m_enterRoomId); }

void UserInfoManager::setCurDeskID(int id) {
    if (id > 0) m_curDeskId = id;
}

int UserInfoManager::getCurDeskID() const { return positiveOrUnknown(m_curDeskId); }

void UserInfoManager::setCurgameState(int state) {
    // Unlike the ids, 0 is a valid state here; only negative values are ignored.
    if (state >= 0) m_curGameState = state;
}

int UserInfoManager::getCurgameState() const { return m_curGameState >= 0 ? m_curGameState : kUnknown; }

void UserInfoManager::setLoginType(int type) {
    if (type >= 0) m_loginType = type;
}

void UserInfoManager::setEnterKey(const char* key) {
    // Clearing first removes the rest of a longer old key and leaves a zero in the last byte,
    // which strncpy is kept from writing. A null key therefore ends as an empty one, and a key
    // that is too long is cut.
    std::memset(m_enterKey, 0, sizeof m_enterKey);
    if (key) std::strncpy(m_enterKey, key, sizeof m_enterKey - 1);
}

// Reading uses the state up: the first call returns it, and the next returns -1 unless it was set
// again.
int UserInfoManager::getUserState() {
    const int state = m_userState;
    m_userState = kUnknown;
    return state;
}

// Adding a room with a known id updates it, so repeated replies from the server make no
// duplicates.
void UserInfoManager::addRoom(const room_info* room) { addOrReplace(m_rooms, room, &room_info::roomId); }

room_info* UserInfoManager::findRoomByID(int roomId) { return findById(m_rooms, roomId, &room_info::roomId); }

room_info* UserInfoManager::getRoomInfoByIndex(int index) { return atIndex(m_rooms, index); }

void UserInfoManager::addGood(const goods_info* good) { addOrReplace(m_goods, good, &goods_info::goodsId); }

goods_info* UserInfoManager::findGoodByID(int goodsId) { return findById(m_goods, goodsId, &goods_info::goodsId); }

goods_info* UserInfoManager::getGoodInfoByIndex(int index) { return atIndex(m_goods, index); }

void UserInfoManager::addOwnGood(const goods_using_info* good) {
    addOrReplace(m_ownGoods, good, &goods_using_info::goodsId);
}

goods_using_info* UserInfoManager::findOwnGoodByID(int goodsId) {
    return findById(m_ownGoods, goodsId, &goods_using_info::goodsId);
}

goods_using_info* UserInfoManager::getOwnGoodInfoByIndex(int index) { return atIndex(m_ownGoods, index); }

bool UserInfoManager::isOwnGood(int goodsId) { return findOwnGoodByID(goodsId) != nullptr; }

bool UserInfoManager::isUsingGood(int goodsId) {
    const goods_using_info* good = findOwnGoodByID(goodsId);
    // Not owned counts as not in use, and only the exact value 1 means in use.
    return good && good->inUse == 1;
}

bool UserInfoManager::findPlayerHeadIsLoad(int userId) const {
    for (int id : m_loadedHeads)
        if (id == userId) return true;
    return false;
}

void UserInfoManager::setCurUsingGoods(int type, int goodsId) {
    if (!isSlot(type)) return;
    // Keeps just the number within the type, the form that getCurUsingGoodsID checks against its
    // ranges.
    const int number = goodsId % GOODS_PER_TYPE;
    m_curUsingGoods[type] = number;
    // Memory and settings are written together, so the choice is found again on the next start.
    engine::UserDefault::getInstance()->setIntegerForKey(GoodsKey(type).text, number);
}

int UserInfoManager::getCurUsingGoodsID(int type) {
    int value = kUnknown;
    if (isSlot(type)) {
        // The settings are read once per slot; a missing key gives 0, which is then cached and
        // spares further reads.
        if (m_curUsingGoods[type] == kUnknown)
            m_curUsingGoods[type] = engine::UserDefault::getInstance()->getIntegerForKey(GoodsKey(type).text, 0);
        value = m_curUsingGoods[type];
    }
    // Plane and dice skins are numbered 1 to 11, head frames 1 to 10 (0: none).
    if (type == GOODS_TYPE_HEAD_FRAME) return value >= 1 && value <= 10 ? value : 0;
    // Anything out of range falls back to skin 1. With nothing stored, a skin type turns 0 into 1,
    // while the head frame above stays at 0; a type that has no slot arrives here as -1 and also
    // gives 1.
    return value >= 1 && value <= 11 ? value : 1;
}
