/*
 * Runs one play of the dial from the press of the start button to the paid prize. pushCallback
 * checks the day's count and the coins, draws the result cell, records the play as owed and starts
 * the light, which update then moves until it may stop on that cell. A second press, a touch or
 * the close button ends the run early, and both ways lead to payout and later to the popup of
 * showResultLayer. m_running marks the moving light and m_busy the wait for the popup; a new play
 * or closing the page needs both clear.
 */
#include "services/CLuckyDial.h"

#include <string>

#include "common/PUB_Random.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "services/CCoinGiftDBManager.h"
#include "services/CCoinShowResult.h"
#include "services/OwedRewards.h"

namespace ns_common {

namespace {

const char* const kGame = "luckydial";

struct CellPlace {
    float x, y;
    int picture;  // 1 to 5
};
// The cells run clockwise from the second place in the top row. The index is also what
// DialCellCoins takes, so a change of order here moves the prizes to other places on the ring.
const CellPlace kCells[CoinGameRules::kDialCells] = {
    {290, 988, 1}, {429, 988, 2}, {568, 988, 3}, {568, 850, 1}, {568, 712, 4}, {568, 574, 1},
    {429, 574, 2}, {290, 574, 3}, {152, 574, 1}, {152, 712, 2}, {152, 850, 1}, {152, 988, 5},
};

// Cell 4 has picture 4, so it uses "LuckyDial/coin4.png" when lit and "LuckyDial/coin4nor.png"
// when not.
std::string cellPicture(int cell, bool lit) {
    return "LuckyDial/coin" + std::to_string(kCells[cell].picture) + (lit ? ".png" : "nor.png");
}

// Idle and running pictures of the start button by info state.
const char* const kIdlePictures[5] = {"LuckyDial/showinfo1.png", "LuckyDial/showinfo1.png", "LuckyDial/showinfo2.png",
                                      "LuckyDial/showinfo3.png", "LuckyDial/showinfo4.png"};
const char* const kRunPictures[5] = {"LuckyDial/showinfo1sel.png", "LuckyDial/showinfo1sel.png",
                                     "LuckyDial/showinfo2sel.png", "LuckyDial/showinfo3.png",
                                     "LuckyDial/showinfo4.png"};

}  // namespace

CLuckyDial* CLuckyDial::create(int z) { return engine::createInstance<CLuckyDial>(z); }

// payout clears m_running, so a play that is already paid is not finished a second time here.
CLuckyDial::~CLuckyDial() {
    // A page taken away while the light runs still gives the drawn prize.
    if (m_running) OwedRewards::FinishCoinPlay(kGame);
    for (CoinSprite* cell : m_cells) cell->release();
}

// The table is laid out for a width of 720, and half of any extra width is added to x. At a width
// of 800 the shift is 40, which puts cell 0 at x 330; y stays as it is.
engine::Vec2 CLuckyDial::CellPosition(int cell) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float shift = (visible.width - 720) / 2;
    return engine::Vec2(kCells[cell].x + shift, kCells[cell].y);
}

bool CLuckyDial::init(int z) {
    if (!initPage(z, "CLuckyDial")) return false;
    const engine::Vec2 centre = VisibleCentre();
    initCoin();
    addBackground("LuckyDial/ico_description.png");
    engine::Sprite* ring = engine::Sprite::create("LuckyDial/CLDfm.png");
    ring->setPosition(centre + engine::Vec2(0, 230));
    addChild(ring, 2);
    engine::Sprite* title = engine::Sprite::create("LuckyDial/ico_wheel_str.png");
    title->setPosition(engine::Vec2(ring->getContentSize().width / 2, 682));
    ring->addChild(title);
    loadInfos("LuckyDial/coininfo", 6, 410);
    m_start = engine::MenuItemSprite::create(engine::Sprite::create(kIdlePictures[1]), nullptr,
                                             [this](engine::Ref* sender) { pushCallback(sender); });
    m_start->setPosition(engine::Vec2(centre.x, 340));
    addCoinBox("LuckyDial/CLDctb.png");
    engine::MenuItem* close = makeCloseItem("LuckyDial/CLDrt.png");
    getPlayerInfoFromDB(nullptr, nullptr);
    engine::Menu* menu = engine::Menu::create(m_start, close);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, 9);
    m_frame = engine::Sprite::create("LuckyDial/CLDselfm.png");
    m_frame->setPosition(CellPosition(0));
    addChild(m_frame, 9);
    m_result = 0;
    // -1 means that no cell is lit yet, so the first call of light has no old cell to turn off.
    m_lit = -1;
    return true;
}

void CLuckyDial::initCoin() {
    for (int cell = 0; cell < CoinGameRules::kDialCells; ++cell) {
        CoinSprite* sprite = CoinSprite::create(cellPicture(cell, false));
        if (!sprite) continue;
        sprite->setIndex(cell);
        sprite->setCoin(CoinGameRules::DialCellCoins(cell));
        sprite->setPosition(CellPosition(cell));
        // m_cells holds its own reference, so the pointers stay valid until the destructor
        // releases them, whatever happens to the child list.
        sprite->retain();
        addChild(sprite, 6);
        m_cells.push_back(sprite);
    }
}

void CLuckyDial::setCoinCount(int gold) {
    setCoins(gold, "LuckyDial/CLDlb.png");
    // Lights the cell of the last result, which is cell 0 before the first play. processShowInfo
    // follows setCoins because the info state depends on the coins.
    showResultCoin();
    processShowInfo(nullptr);
}

void CLuckyDial::getPlayerInfoFromDB(char*, char*) {
    CCoinGiftDBManager::getInstance()->ReadPlaysToday(kGame, &m_playsToday, CoinGameRules::kDialMaxPlays);
}

void CLuckyDial::setPlayerInfoToDB(char*, char*) {
    CCoinGiftDBManager::getInstance()->WritePlaysToday(kGame, m_playsToday);
}

// Turns the old cell off before the new one on, so lighting the same cell again leaves it lit. An
// index outside m_cells, such as -1, only turns the old cell off and leaves the frame where it
// was.
void CLuckyDial::light(int cell) {
    if (m_lit >= 0 && m_lit < static_cast<int>(m_cells.size())) m_cells[m_lit]->setTexture(cellPicture(m_lit, false));
    m_lit = cell;
    if (cell < 0 || cell >= static_cast<int>(m_cells.size())) return;
    m_cells[cell]->setTexture(cellPicture(cell, true));
    if (m_frame) m_frame->setPosition(CellPosition(cell));
}

void CLuckyDial::setStartPicture(const char* picture) {
    if (m_start) m_start->setNormalImage(engine::Sprite::create(picture));
}

void CLuckyDial::pushCallback(engine::Ref*) {
    if (m_running) {
        if (!m_busy) {
            showResultCoin();
            payout();
        }
        return;
    }
    if (m_busy || !CoinGameRules::DialPlayAllowed(m_playsToday, m_coins)) return;
    // The cost depends on the plays already made, so it is taken before the count goes up. With
    // three free plays, a count of 2 makes this the third and still free; counting first would
    // price it as the fourth.
    const int cost = CoinGameRules::DialPlayCost(m_playsToday);
    ++m_playsToday;
    // The prize is settled before the light moves, so stopping the light early cannot change it.
    m_result = PUB_GetRandWithRange(0, CoinGameRules::kDialCells - 1);
    // The cost, the counted play and its drawn prize owed go in one commit (the purse changes
    // by the cost, never by a difference of totals, so gold granted meanwhile stays); the
    // count in the coin database follows, and a kill before it is made good at the next start.
    OwedRewards::StartCoinPlay(kGame, cost, m_playsToday, CoinGameRules::DialCellCoins(m_result));
    setPlayerInfoToDB(nullptr, nullptr);
    if (cost > 0) {
        // The purse was charged by StartCoinPlay; this brings the page's own total into line with
        // it.
        m_coins -= cost;
        startCounterIfNeeded();
    }
    m_running = 1;
    showResultSlow();
}

void CLuckyDial::showResultSlow() {
    modifySelectButton();
    // The light sets off from the cell where it last stood.
    m_light.Start(m_lit);
    scheduleUpdate();
}

void CLuckyDial::modifySelectButton() { setStartPicture(kRunPictures[m_infoState]); }

void CLuckyDial::modifyNormalButton() { setStartPicture(kIdlePictures[m_infoState]); }

void CLuckyDial::update(float) {
    if (!m_running) return;
    if (!m_light.Frame()) return;
    light(m_light.LitCell());
    // Being allowed to stop is not enough, the light must also stand on the drawn cell. With
    // m_result 7 and the permission arriving on cell 4, it moves on until cell 7 is lit and only
    // then pays.
    if (m_light.MayStop() && m_lit == m_result) payout();
}

void CLuckyDial::showResultCoin() { light(m_result); }

// Ends the run and opens the result phase. m_running goes first, so that update stops stepping and
// processShowInfo picks the idle picture; m_busy then blocks new plays and closing, and
// m_resultDue tells showResultLayer that a popup is owed. Callers light the drawn cell before they
// come here.
void CLuckyDial::payout() {
    m_running = 0;
    unscheduleUpdate();
    m_busy = 1;
    m_resultDue = 1;
    const int prize = CoinGameRules::DialCellCoins(m_result);
    m_coins += prize;
    OwedRewards::FinishCoinPlay(kGame);
    modifyNormalButton();
    processShowInfo(nullptr);
}

void CLuckyDial::processShowInfo(engine::Ref*) {
    // Set before the button picture is chosen, because both picture tables are indexed by it; it
    // must stay within 0 to 4.
    m_infoState = CoinGameRules::DialInfoState(m_playsToday, m_coins);
    int picture = 0;
    // In state 1 the picture follows the count: 0, 1, then 2 for two or more plays. States 2 to 4
    // give pictures 3 to 5, so the two ranges do not overlap.
    if (m_infoState == 1)
        picture = std::min(m_playsToday, 2);
    else
        picture = m_infoState + 1;
    showInfo(picture);
    if (m_running)
        modifySelectButton();
    else
        modifyNormalButton();
    startCounterIfNeeded();
    armResultTimer();
}

void CLuckyDial::showResultLayer(float) {
    if (!m_resultDue) {
        m_busy = 0;
        stopResultTimer();
        return;
    }
    // The first tick with a result due only counts, which leaves the lit cell in view for a
    // moment; the popup comes on the second.
    if (++m_ticks < 2) return;
    if (CCoinShowResult* popup = CCoinShowResult::create(getLocalZOrder() + 1, 0)) {
        popup->setinfo(CoinGameRules::DialCellCoins(m_result));
        popup->setCallbackFunc([this](engine::Node* sender) { startRunCoin(sender); });
        if (getParent()) getParent()->addChild(popup);
    }
    // Cleared even if no popup could be made, since otherwise the page would refuse both playing
    // and closing.
    m_busy = 0;
    m_resultDue = 0;
    m_ticks = 0;
    stopResultTimer();
    processShowInfo(nullptr);
}

void CLuckyDial::startRunCoin(engine::Node*) {}

bool CLuckyDial::onTouchBegan(engine::Touch*, engine::Event*) {
    if (m_running && !m_busy) {
        showResultCoin();
        payout();
    }
    return true;
}

// A close during the run settles the play and keeps the page open, so the result can still be
// shown. The page goes on a later press, once m_busy is clear.
void CLuckyDial::menuCloseCallback(engine::Ref*) {
    if (m_busy) return;
    if (m_running) {
        showResultCoin();
        payout();
        return;
    }
    removeFromParent();
}

}  // namespace ns_common
