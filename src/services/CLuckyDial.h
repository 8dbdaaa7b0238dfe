#pragma once
// The lucky dial: twelve prize cells round a ring; a light runs along it, slows down and stops on
// the cell drawn when the play started, and its coins go to the player. Three free plays a day,
// then up to seven more at 9 coins each; the day's count is kept in the coin-games database.
#include <vector>

#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "services/CoinGamePage.h"
#include "services/CoinGameRules.h"
#include "services/CoinSprite.h"

namespace ns_common {

class CLuckyDial : public CoinGamePage {
public:
    static CLuckyDial* create(int z);
    bool init(int z);
    ~CLuckyDial() override;

    void setCoinCount(int gold);

    void pushCallback(engine::Ref* sender);
    void menuCloseCallback(engine::Ref* sender) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;
    void showResultLayer(float dt) override;

    void showResultCoin();
    void showResultSlow();
    void modifySelectButton();
    void modifyNormalButton();
    void processShowInfo(engine::Ref* sender);
    void initCoin();
    void startRunCoin(engine::Node* sender);
    void getPlayerInfoFromDB(char* type, char* date);
    void setPlayerInfoToDB(char* type, char* date);

    // ---- state, for tests ----
    bool IsRunning() const { return m_running != 0; }
    int GetPlaysToday() const { return m_playsToday; }
    int GetResult() const { return m_result; }
    int GetLitCell() const { return m_lit; }
    int GetInfoState() const { return m_infoState; }

    static engine::Vec2 CellPosition(int cell);

private:
    void light(int cell);
    void payout();
    void setStartPicture(const char* picture);

    int m_running = 0;
    DialLight m_light;
    std::vector<CoinSprite*> m_cells;  // retained
    int m_playsToday = 0;
    int m_result = 0;
    int m_lit = -1;
    int m_infoState = 0;
    engine::MenuItemSprite* m_start = nullptr;
    engine::Sprite* m_frame = nullptr;
};

}  // namespace ns_common
