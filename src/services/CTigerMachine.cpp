/*
 * Runs the slot machine as a chain of states. showRunCoin counts a spin and sets m_spinning;
 * pushCallback sets m_stopping and lets showResultSlow draw the outcomes and record the play. Then
 * either the landing animation ends in updateCoinCount, or another press or a touch cuts it short
 * through immediateStop. Both routes pay out and arm the timer whose showResultLayer opens the
 * pop-up, and the pop-up's callback starts the next spin. The outcome is fixed at the pull, so the
 * animation only displays it. init has to come before setCoinCount, which starts the first spin.
 */
#include "services/CTigerMachine.h"

#include <string>

#include "common/PUB_Random.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "services/CCoinGiftDBManager.h"
#include "services/CCoinShowResult.h"
#include "services/OwedRewards.h"

namespace ns_common {

namespace {

const char* const kGame = "tigermachine";
const float kTop = 920;
// A fall runs from 920 to 480 and so passes all three rows, at 850, 710 and 570, before the symbol
// is placed at the top again.
const float kFall = 440;
const float kRows[3] = {570, 710, 850};  // below, the pay row, above
const char* const kInfoButtons[5] = {"LuckyDial/showinfo1.png", "LuckyDial/showinfo1.png", "LuckyDial/showinfo2.png",
                                     "LuckyDial/showinfo3.png", "LuckyDial/showinfo4.png"};

std::string symbolPicture(int symbol) { return "TigerMachine/coin" + std::to_string(symbol + 1) + ".png"; }

}  // namespace

CTigerMachine* CTigerMachine::create(int z) { return engine::createInstance<CTigerMachine>(z); }

CTigerMachine::~CTigerMachine() {
    // A page taken away while the reels stop still gives the drawn prize.
    if (m_stopping && m_spinning) OwedRewards::FinishCoinPlay(kGame);
    // Balances the retain in init, and also fits the shorter list left when init fails partway.
    for (CoinSprite* s : m_symbols) s->release();
    if (m_infoButton) m_infoButton->release();
}

float CTigerMachine::ReelX(int reel) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The layout is made for a width of 720 and shifted by half of any excess: reel 1 stands at
    // 163 + 153 = 316, or at 436 when the width is 960.
    return 163 + 153 * reel + (visible.width - 720) / 2;
}

CoinSprite* CTigerMachine::GetSymbol(int reel, int symbol) const {
    // Symbols are stored reel by reel, so with five to a reel, symbol 3 of reel 2 is entry 13. An
    // index out of range gives null.
    const size_t i = static_cast<size_t>(reel * CoinGameRules::kSlotSymbols + symbol);
    return reel >= 0 && reel < 3 && symbol >= 0 && symbol < CoinGameRules::kSlotSymbols && i < m_symbols.size()
               ? m_symbols[i]
               : nullptr;
}

int CTigerMachine::GetPrize() const {
    int prize = 0;
    for (int o : m_outcomes) prize += CoinGameRules::SlotSymbolCoins(o);
    return prize;
}

bool CTigerMachine::init(int z) {
    if (!initPage(z, "CTigerMachine")) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre = VisibleCentre();
    for (int reel = 0; reel < 3; ++reel) {
        for (int symbol = 0; symbol < CoinGameRules::kSlotSymbols; ++symbol) {
            CoinSprite* s = CoinSprite::create(symbolPicture(symbol));
            if (!s) return false;
            s->setIndex(symbol);
            s->setCoin(CoinGameRules::SlotSymbolCoins(symbol));
            s->setGroup(reel);
            s->setPosition(engine::Vec2(ReelX(reel), kTop));
            s->retain();
            addChild(s, 3);
            m_symbols.push_back(s);
        }
    }
    addBackground("TigerMachine/ico_description.png");
    engine::Sprite* frame = engine::Sprite::create("TigerMachine/CTMfm.png");
    frame->setPosition(centre + engine::Vec2(0, 170));
    addChild(frame, 6);
    engine::Sprite* title = engine::Sprite::create("TigerMachine/ico_machine_str.png");
    title->setPosition(engine::Vec2(frame->getContentSize().width / 2, 703));
    frame->addChild(title);
    for (int reel = 0; reel < 3; ++reel) {
        engine::Sprite* back = engine::Sprite::create("TigerMachine/CTMcbg.png");
        back->setPosition(engine::Vec2(ReelX(reel), centre.y + 70));
        addChild(back, 2);
    }
    loadInfos("TigerMachine/coininfo", 4, 505);
    m_infoButton = engine::MenuItemSprite::create(engine::Sprite::create(kInfoButtons[1]), nullptr,
                                                  [this](engine::Ref* sender) { pushCallback(sender); });
    m_infoButton->setTag(TAG_INFO);
    m_infoButton->setPosition(engine::Vec2(centre.x, 420));
    m_infoButton->retain();
    addCoinBox("TigerMachine/CTMctb.png");
    engine::MenuItem* close = makeCloseItem("TigerMachine/CTMrt.png");
    m_lever = engine::MenuItemSprite::create(engine::Sprite::create("TigerMachine/CTMbt1.png"),
                                             engine::Sprite::create("TigerMachine/CTMbt2.png"),
                                             [this](engine::Ref* sender) { pushCallback(sender); });
    m_lever->setTag(TAG_LEVER);
    m_lever->setPosition(engine::Vec2(614 + (visible.width - 720) / 2, centre.y + 70));
    getPlayerInfoFromDB(nullptr, nullptr);
    engine::Menu* menu = engine::Menu::create(close, m_lever, m_infoButton);
    menu->setTag(TAG_MENU);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, 9);
    scheduleUpdate();
    return true;
}

void CTigerMachine::getPlayerInfoFromDB(char*, char*) {
    CCoinGiftDBManager::getInstance()->ReadPlaysToday(kGame, &m_spinsToday, CoinGameRules::kSlotMaxSpins);
}

void CTigerMachine::setPlayerInfoToDB(char*, char*) {
    CCoinGiftDBManager::getInstance()->WritePlaysToday(kGame, m_spinsToday);
}

void CTigerMachine::setCoinCount(int gold) {
    setCoins(gold, "TigerMachine/CTMlb.png");
    processShowInfo(nullptr);
    showRunCoin();
}

void CTigerMachine::showRunCoin() {
    // Counted before the check because the rule and the later cost both take the number of the
    // spin now starting. The new count stays in memory until showResultSlow stores it, so closing
    // the page before the pull uses up no spin.
    ++m_spinsToday;
    if (!CoinGameRules::SlotSpinAllowed(m_spinsToday, m_coins)) {
        processShowInfo(nullptr);
        return;
    }
    m_spinning = true;
    for (CoinSprite* s : m_symbols) {
        s->stopAllActions();
        s->setPositionY(kTop);
        // The staggered start spreads the symbols evenly: five of them 0.05 s apart fill the 0.15
        // + 0.1 = 0.25 s round of runCoinRepeat, so the stream repeats without a gap.
        s->runAction(engine::Sequence::create(engine::DelayTime::create(s->getIndex() * 0.05f),
                                              engine::CallFunc::create([this, s] { runCoinRepeat(s); })));
    }
}

void CTigerMachine::startRunCoin(engine::Node*) { showRunCoin(); }

engine::Sequence* CTigerMachine::cycle(CoinSprite* symbol, float fall, float wait) const {
    return engine::Sequence::create(engine::Place::create(engine::Vec2(symbol->getPositionX(), kTop)),
                                    engine::MoveBy::create(fall, engine::Vec2(0, -kFall)),
                                    engine::DelayTime::create(wait));
}

void CTigerMachine::runCoinRepeat(CoinSprite* symbol) {
    symbol->runAction(engine::RepeatForever::create(cycle(symbol, 0.15f, 0.1f)));
}

void CTigerMachine::pushCallback(engine::Ref* sender) {
    if (m_busy || !m_spinning) return;
    if (m_stopping) {
        immediateStop();
        return;
    }
    auto* item = dynamic_cast<engine::Node*>(sender);
    // The info button works as a second lever. The lever was not pressed itself, so its picture is
    // swapped here and update restores it on the fifth frame.
    if (item && item->getTag() == TAG_INFO && m_lever) {
        m_lever->setNormalImage(engine::Sprite::create("TigerMachine/CTMbt2.png"));
        m_leverFrames = 5;
    }
    m_stopping = 1;
    showResultSlow();
}

void CTigerMachine::update(float) {
    if (m_leverFrames > 0 && --m_leverFrames == 0 && m_lever)
        m_lever->setNormalImage(engine::Sprite::create("TigerMachine/CTMbt1.png"));
}

void CTigerMachine::showResultSlow() {
    // m_spinsToday already includes this spin. The outcomes must be drawn before StartCoinPlay,
    // since GetPrize adds up m_outcomes for the prize recorded as owed.
    const int cost = CoinGameRules::SlotSpinCost(m_spinsToday);
    for (int& o : m_outcomes) o = CoinGameRules::SlotDrawList(PUB_GetRandWithRange(0, 11));
    // The cost (by itself, so gold granted meanwhile stays), the counted spin and its drawn
    // prize owed in one commit; the count in the coin database follows, and a kill before it is
    // made good at the next start.
    OwedRewards::StartCoinPlay(kGame, cost, m_spinsToday, GetPrize());
    if (cost > 0) m_coins -= cost;
    startCounterIfNeeded();
    setPlayerInfoToDB(nullptr, nullptr);

    m_landed = 0;
    for (CoinSprite* s : m_symbols) {
        const int reel = s->getGroup();
        const int symbol = s->getIndex();
        const int outcome = m_outcomes[reel];
        std::vector<engine::FiniteTimeAction*> steps;
        steps.push_back(engine::Place::create(engine::Vec2(s->getPositionX(), kTop)));
        steps.push_back(engine::DelayTime::create(symbol * 0.06f));
        // With m_stageCount at 4 this makes two rounds of 0.18 + 0.12 = 0.30 s, which suits five
        // symbols 0.06 s apart. The further 0.02 s per symbol widens the spacing to 0.08 s, to
        // suit the slower rounds of 0.40 s.
        for (int k = 0; k < m_stageCount / 2; ++k) steps.push_back(cycle(s, 0.18f, 0.12f));
        steps.push_back(engine::DelayTime::create(symbol * 0.02f));
        // Reels 0, 1 and 2 get 1, 2 and 3 slow rounds, which makes them stop from left to right.
        int slow = m_stageCount / 4 + (reel >= 1 ? 1 : 0) + (reel == 2 ? 1 : 0);
        // Symbols numbered below the first one to land go round once more, so the landing order
        // can wrap. For outcome 0 that order is 4, 0, 1: the extra 0.40 s lets symbol 0 start its
        // landing 0.08 s after symbol 4.
        if (symbol < (outcome + 4) % CoinGameRules::kSlotSymbols) ++slow;
        for (int k = 0; k < slow; ++k) steps.push_back(cycle(s, 0.24f, 0.16f));
        // i counts rows from the bottom. For outcome 2, symbol 1 stops at 550, symbol 2 at 710 and
        // symbol 3 at 870, while symbols 0 and 4 match no i and end their last fall at 480.
        for (int i = 0; i < 3; ++i) {
            if ((outcome + 4 + i) % CoinGameRules::kSlotSymbols != symbol) continue;
            // The outcome lands in the middle row, its neighbours above and below.
            steps.push_back(engine::Place::create(engine::Vec2(s->getPositionX(), kTop)));
            steps.push_back(engine::MoveTo::create((3 - i) * 0.06f, engine::Vec2(s->getPositionX(), 550 + 160.f * i)));
            if (reel == 2)
                steps.push_back(engine::CallFunc::create([this] {
                    // Three symbols land on the last reel and each adds one, so the payout waits
                    // until its whole column has settled.
                    if (++m_landed == 3) updateCoinCount(nullptr);
                }));
        }
        s->stopAllActions();
        s->runAction(engine::Sequence::create(steps));
    }
    m_resultDue = 1;
}

void CTigerMachine::payout() {
    // m_coins is the page's running total, while FinishCoinPlay closes the play that StartCoinPlay
    // opened. With m_spinning cleared afterwards, updateCoinCount and the destructor leave this
    // play alone.
    m_coins += GetPrize();
    OwedRewards::FinishCoinPlay(kGame);
    m_spinning = false;
}

void CTigerMachine::updateCoinCount(engine::Ref*) {
    if (!m_stopping || !m_spinning) return;
    payout();
    processShowInfo(nullptr);
}

void CTigerMachine::immediateStop() {
    m_busy = 1;
    // Must be set when processShowInfo arms the timer, or showResultLayer would find nothing due
    // and stop without a pop-up. m_busy holds off further presses until then.
    m_resultDue = 1;
    payout();
    showResultCoin();
    processShowInfo(nullptr);
    m_stopping = 0;
}

void CTigerMachine::showResultCoin() {
    for (CoinSprite* s : m_symbols) {
        // Stopping the actions also drops the queued landing callback, so updateCoinCount does not
        // follow. For outcome 0, symbol 0 goes to 710, symbol 1 to 850 and symbol 4 to 570;
        // symbols 2 and 3 wait at 920.
        s->stopAllActions();
        const int outcome = m_outcomes[s->getGroup()];
        float y = kTop;
        if (s->getIndex() == outcome)
            y = kRows[1];
        else if (s->getIndex() == (outcome + 1) % CoinGameRules::kSlotSymbols)
            y = kRows[2];
        else if (s->getIndex() == (outcome + 4) % CoinGameRules::kSlotSymbols)
            y = kRows[0];
        s->setPositionY(y);
    }
}

void CTigerMachine::processShowInfo(engine::Ref*) {
    // The state indexes the five entries of kInfoButtons, so it has to stay within 0 to 4;
    // showInfo takes it less one.
    m_infoState = CoinGameRules::SlotInfoState(m_spinsToday, m_coins);
    showInfo(m_infoState - 1);
    if (m_infoButton) m_infoButton->setNormalImage(engine::Sprite::create(kInfoButtons[m_infoState]));
    startCounterIfNeeded();
    armResultTimer();
}

void CTigerMachine::showResultLayer(float) {
    // processShowInfo arms the timer even when no play has ended; such a run only releases m_busy
    // and stops.
    if (!m_resultDue) {
        m_busy = 0;
        stopResultTimer();
        return;
    }
    // Two ticks pass with the stopped reels in view before the third opens the pop-up.
    if (++m_ticks < 3) return;
    if (CCoinShowResult* popup = CCoinShowResult::create(getLocalZOrder() + 1, 1)) {
        popup->setinfo(GetPrize());
        popup->setCallbackFunc([this](engine::Node* sender) { startRunCoin(sender); });
        if (getParent()) getParent()->addChild(popup);
    }
    m_busy = 0;
    m_resultDue = 0;
    m_ticks = 0;
    m_stopping = 0;
    stopResultTimer();
}

bool CTigerMachine::onTouchBegan(engine::Touch*, engine::Event*) {
    if (m_stopping && !m_busy) immediateStop();
    return true;
}

void CTigerMachine::menuCloseCallback(engine::Ref*) {
    if (m_busy) return;
    // Closing during the slow-down first completes the play and shows its result; it takes another
    // press to remove the page.
    if (m_stopping) {
        immediateStop();
        return;
    }
    removeFromParent();
}

}  // namespace ns_common
