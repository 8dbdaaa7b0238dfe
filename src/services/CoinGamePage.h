#pragma once
// What the two coin games' pages share: the background, the coin box with its counter that
// walks towards the working copy of the gold, the info pictures, the close button, the modal
// touch listener and the timer that opens the result pop-up a moment after a payout.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/LabelAtlas.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace ns_common {

class CoinGamePage : public engine::Layer {
public:
    ~CoinGamePage() override;

    int getCoinCount() const { return m_coins; }
    void autoShowCoin(float dt);
    virtual void showResultLayer(float dt) = 0;
    virtual void menuCloseCallback(engine::Ref* sender) = 0;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event) = 0;

    bool IsBusy() const { return m_busy != 0; }
    int GetShownCoins() const { return m_shownCoins; }

protected:
    // The node name, z-order and a listener that swallows every touch.
    bool initPage(int z, const char* name);
    // The shared background, with the game's description at its bottom centre.
    void addBackground(const char* description);
    // The coin box 150 points from the right and 40 from the top.
    void addCoinBox(const char* picture);
    // The close button's item for the top-left corner.
    engine::MenuItem* makeCloseItem(const char* picture);
    // The info pictures prefix1.png ... prefixN.png, shown one at a time at (centre, y).
    void loadInfos(const std::string& prefix, int count, float y);
    void showInfo(int index);
    // The first gold given to the page: the working copy and the label in the font's pictures.
    void setCoins(int gold, const char* font);
    // The counter walks to the coins when they differ.
    void startCounterIfNeeded();
    // Busy until the result timer has run (it opens the pop-up while a result is due).
    void armResultTimer();
    void stopResultTimer();

    static engine::Vec2 VisibleCentre();

    int m_coins = 0;
    int m_shownCoins = -1;
    int m_busy = 0;
    int m_resultDue = 0;
    int m_ticks = 0;

private:
    std::vector<engine::Sprite*> m_infos;  // retained
    engine::LabelAtlas* m_coinLabel = nullptr;
};

}  // namespace ns_common
