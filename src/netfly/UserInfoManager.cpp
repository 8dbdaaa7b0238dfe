#include "netfly/UserInfoManager.h"

#include <cstdio>

#include "engine/UserDefault.h"

namespace {

const int kUnknown = -1;

// The settings key of a goods type.
struct GoodsKey {
    char text[64];
    explicit GoodsKey(int type) { snprintf(text, sizeof text, "fly_plane_use_good_%d", type); }
};

bool isSlot(int type) { return type >= 0 && type < UserInfoManager::GOODS_TYPE_SLOTS; }

}  // namespace

UserInfoManager* UserInfoManager::GetInstance() {
    static UserInfoManager instance;
    return &instance;
}

UserInfoManager::UserInfoManager() {
    for (int& slot : m_curUsingGoods) slot = kUnknown;
}

void UserInfoManager::setCurUsingGoods(int type, int goodsId) {
    if (!isSlot(type)) return;
    const int number = goodsId % GOODS_PER_TYPE;
    m_curUsingGoods[type] = number;
    engine::UserDefault::getInstance()->setIntegerForKey(GoodsKey(type).text, number);
}

int UserInfoManager::getCurUsingGoodsID(int type) {
    int value = kUnknown;
    if (isSlot(type)) {
        if (m_curUsingGoods[type] == kUnknown)
            m_curUsingGoods[type] = engine::UserDefault::getInstance()->getIntegerForKey(GoodsKey(type).text, 0);
        value = m_curUsingGoods[type];
    }
    // Plane and dice skins are numbered 1 to 11, head frames 1 to 10 (0: none).
    if (type == GOODS_TYPE_HEAD_FRAME) return value >= 1 && value <= 10 ? value : 0;
    return value >= 1 && value <= 11 ? value : 1;
}
