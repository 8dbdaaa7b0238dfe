#pragma once
// The exchange of offer-wall points for diamonds of the online game: four fixed offers; a
// chosen one spends its points on the offer wall and, once the wall confirms, asks the game
// server for the diamonds. The wall, not this layer, decides whether the points suffice.
#include <memory>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace ns_soh_ads {

class DiamondByPoints : public engine::LayerColor {
public:
    enum {
        TAG_CLOSE = 2,
        TAG_EARN = 3,
        TAG_FIRST_OFFER = 4,
        TAG_POINTS_CAPTION = 10,
        TAG_BALANCE = 11,
        TAG_FIRST_OFFER_LABEL = 12,
        OFFER_COUNT = 4,
    };
    // The four diamond amounts, then the four point prices.
    static const int kExchange[2 * OFFER_COUNT];

    static DiamondByPoints* create();
    ~DiamondByPoints() override;
    void onExit() override;
    bool init() override;
    virtual void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void initUI();
    void refreshInfo();
    void getJfScoreCallback(bool ok, int balance);
    void changeJfScoreCallback(bool ok, int balance);
    void setCallback();

    int getBalance() const { return m_balance; }
    bool isWaiting() const { return m_spinner != nullptr; }

private:
    engine::ui::Widget* m_root = nullptr;
    int m_chosen = -1;
    engine::Sprite* m_spinner = nullptr;
    int m_balance = 0;
    // Alive while the layer is on screen; what the wall answers later is dropped without it.
    std::shared_ptr<bool> m_open = std::make_shared<bool>(true);
};

}  // namespace ns_soh_ads
