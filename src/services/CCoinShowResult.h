#pragma once
// The reward pop-up of the coin games: the coins won, a button that closes it and tells the game
// (which then may start its next play), and an interstitial asked for as it opens.
#include <functional>

#include "engine/Layer.h"
#include "engine/LabelAtlas.h"

namespace ns_common {

class CCoinShowResult : public engine::LayerColor {
public:
    // kind 0 the lucky dial's pictures, 1 the slot machine's.
    static CCoinShowResult* create(int z, int kind);
    bool init(int z, int kind);

    void setinfo(int coins);
    void setCallbackFunc(std::function<void(engine::Node*)> callback) { m_callback = std::move(callback); }
    void menuPushCallback(engine::Ref* sender);

    int GetShownCoins() const { return m_coins; }

private:
    engine::LabelAtlas* m_label = nullptr;
    std::function<void(engine::Node*)> m_callback;
    int m_coins = -1;
};

}  // namespace ns_common
