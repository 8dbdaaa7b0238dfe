#pragma once
// A prize picture of the coin games: its cell or symbol number, its coins and (for the slot
// machine) its reel.
#include <string>

#include "engine/Sprite.h"

namespace ns_common {

class CoinSprite : public engine::Sprite {
public:
    static CoinSprite* create(const std::string& fileName);

    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int getCoin() const { return m_coin; }
    void setCoin(int coin) { m_coin = coin; }
    int getGroup() const { return m_group; }
    void setGroup(int group) { m_group = group; }

private:
    int m_index = 0;
    int m_coin = 0;
    int m_group = 0;
};

}  // namespace ns_common
