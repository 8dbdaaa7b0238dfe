#pragma once
// The slot machine: three reels of five coin symbols spin; the lever stops them left to right on
// outcomes drawn at the pull, and the coins of the middle row go to the player. One free spin a
// day, then up to nine more at 27 coins each; the next spin starts after each result pop-up.
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "services/CoinGamePage.h"
#include "services/CoinGameRules.h"
#include "services/CoinSprite.h"

namespace ns_common {

class CTigerMachine : public CoinGamePage {
public:
    enum { TAG_LEVER = 1, TAG_MENU = 2, TAG_INFO = 3 };

    static CTigerMachine* create(int z);
    bool init(int z);
    ~CTigerMachine() override;

    void setCoinCount(int gold);

    void showRunCoin();
    void startRunCoin(engine::Node* sender);
    void runCoinRepeat(CoinSprite* symbol);
    void pushCallback(engine::Ref* sender);
    void menuCloseCallback(engine::Ref* sender) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void showResultSlow();
    void showResultCoin();
    void updateCoinCount(engine::Ref* sender);
    void processShowInfo(engine::Ref* sender);
    void showResultLayer(float dt) override;
    void update(float dt) override;
    void getPlayerInfoFromDB(char* type, char* date);
    void setPlayerInfoToDB(char* type, char* date);

    // ---- state, for tests ----
    int GetSpinsToday() const { return m_spinsToday; }
    int GetOutcome(int reel) const { return reel >= 0 && reel < 3 ? m_outcomes[reel] : -1; }
    int GetPrize() const;
    bool IsSpinning() const { return m_spinning; }
    bool IsStopping() const { return m_stopping != 0; }
    int GetInfoState() const { return m_infoState; }
    CoinSprite* GetSymbol(int reel, int symbol) const;
    engine::MenuItem* GetLever() const { return m_lever; }

    static float ReelX(int reel);

private:
    void immediateStop();
    void payout();
    engine::Sequence* cycle(CoinSprite* symbol, float fall, float wait) const;

    int m_stageCount = 4;
    std::vector<CoinSprite*> m_symbols;  // reel by reel, retained
    int m_spinsToday = 0;
    int m_outcomes[3] = {2, 2, 2};
    int m_stopping = 0;
    int m_infoState = 0;
    int m_landed = 0;
    bool m_spinning = false;
    engine::MenuItemSprite* m_infoButton = nullptr;
    engine::MenuItemSprite* m_lever = nullptr;
    int m_leverFrames = 0;
};

}  // namespace ns_common
