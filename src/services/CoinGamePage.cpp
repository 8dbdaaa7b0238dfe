/*
 * Supplies the building blocks from which a derived coin game page is put together, and the two
 * named timers it runs on. A page calls initPage first, then adds its pictures, and gives its gold
 * to setCoins. After that m_coins is the real amount and m_shownCoins the number on the label,
 * which autoShowCoin moves one coin per tick until they agree. armResultTimer leads to the derived
 * class's showResultLayer.
 */
#include "services/CoinGamePage.h"

#include "engine/Director.h"

namespace ns_common {

namespace {

// Timers made from lambdas are found by name, so schedule and unschedule must use the same string.
const char* const kCounterTimer = "coin_counter";
const char* const kResultTimer = "coin_result";

}  // namespace

CoinGamePage::~CoinGamePage() {
    // Balances the retain in loadInfos.
    for (engine::Sprite* info : m_infos) info->release();
}

engine::Vec2 CoinGamePage::VisibleCentre() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    return engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2);
}

bool CoinGamePage::initPage(int z, const char* name) {
    if (!engine::Layer::init()) return false;
    setLocalZOrder(z);
    setName(name);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The derived page's onTouchBegan decides: only a touch for which it returns true is
    // swallowed.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void CoinGamePage::addBackground(const char* description) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = engine::Sprite::create("LuckyDial/CLDbg.jpg");
    bg->setPosition(VisibleCentre());
    // Holds for a visible area of exactly 3:4, such as 768 x 1024, where both sides give 256. The
    // stretch also widens the description, which is a child of the background.
    if (visible.width / 3 == visible.height / 4) bg->setScaleX(4.f / 3);
    addChild(bg, 1);
    engine::Sprite* text = engine::Sprite::create(description);
    text->setAnchorPoint(engine::Vec2(0.5f, 0));
    text->setPosition(engine::Vec2(bg->getContentSize().width / 2, 0));
    bg->addChild(text);
}

void CoinGamePage::addCoinBox(const char* picture) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Sprite* box = engine::Sprite::create(picture);
    box->setPosition(engine::Vec2(origin.x + visible.width - 150, origin.y + visible.height - 40));
    addChild(box, 8);
}

engine::MenuItem* CoinGamePage::makeCloseItem(const char* picture) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    auto* close = engine::MenuItemImage::create(picture, picture, [this](engine::Ref* sender) { menuCloseCallback(sender); });
    const engine::Size cs = close->getContentSize();
    // Keeps a margin of 35 to the left and top edges: a picture of 60 x 60 gets its centre 65 from
    // both.
    close->setPosition(engine::Vec2(origin.x + cs.width / 2 + 35, origin.y + visible.height - cs.height / 2 - 35));
    return close;
}

void CoinGamePage::loadInfos(const std::string& prefix, int count, float y) {
    for (int i = 1; i <= count; ++i) {
        engine::Sprite* info = engine::Sprite::create(prefix + std::to_string(i) + ".png");
        info->setPosition(engine::Vec2(VisibleCentre().x, y));
        // The picture has no parent yet and showInfo later takes it out of the page again; the
        // retain keeps it alive through both.
        info->retain();
        m_infos.push_back(info);
    }
}

// The index starts at 0 while the file names start at 1, so 0 shows prefix1.png. An index out of
// range, such as -1, hides them all.
void CoinGamePage::showInfo(int index) {
    for (engine::Sprite* info : m_infos) info->removeFromParent();
    if (index >= 0 && index < static_cast<int>(m_infos.size())) addChild(m_infos[static_cast<size_t>(index)], 8);
}

// Both numbers are set, so the label jumps to the amount with no walk. The font counts only when
// the label is first created; if that fails, the amounts are still set and the next call tries
// again.
void CoinGamePage::setCoins(int gold, const char* font) {
    m_coins = gold;
    m_shownCoins = gold;
    if (!m_coinLabel) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        m_coinLabel = engine::LabelAtlas::create(std::to_string(gold), font, 17, 22, '0');
        if (!m_coinLabel) return;
        m_coinLabel->setScale(1.5f);
        m_coinLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_coinLabel->setPosition(engine::Vec2(origin.x + visible.width - 130, origin.y + visible.height - 40));
        addChild(m_coinLabel, 9);
    }
    m_coinLabel->setString(std::to_string(m_shownCoins));
}

void CoinGamePage::startCounterIfNeeded() {
    if (m_shownCoins != m_coins) schedule([this](float dt) { autoShowCoin(dt); }, 0.01f, kCounterTimer);
}

// With 20 shown and 11 held, nine ticks count down and the tenth stops the timer. m_coins is read
// afresh each tick, so a change on the way just moves the goal.
void CoinGamePage::autoShowCoin(float) {
    if (m_shownCoins == m_coins) {
        unschedule(kCounterTimer);
        return;
    }
    m_shownCoins += m_shownCoins < m_coins ? 1 : -1;
    if (m_coinLabel) m_coinLabel->setString(std::to_string(m_shownCoins));
}

// The timer repeats every 0.2 seconds until stopResultTimer, which leaves m_busy as it is.
void CoinGamePage::armResultTimer() {
    m_busy = 1;
    schedule([this](float dt) { showResultLayer(dt); }, 0.2f, kResultTimer);
}

void CoinGamePage::stopResultTimer() { unschedule(kResultTimer); }

}  // namespace ns_common
