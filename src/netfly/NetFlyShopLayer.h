#pragma once
// The online mode's shop over the lobby: the gold page exchanges diamonds for gold, the three
// article pages (plane skins, dice skins, head frames) buy articles and choose the one in use.
// Requests go to the game server; the lobby stays the message receiver and hands the shop
// the answers (removeProcess, refreshOwnGoods, refreshUserMoney).
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "netfly/NetFlyRecords.h"

class NetFlyShopLayer : public engine::LayerColor {
public:
    enum {
        MODE_GOLD = 0,
        MODE_PLANE = 2,
        MODE_DICE = 3,
        MODE_HEAD_FRAME = 4,
        SHOP_Z = 5,
        TAG_CLOSE = 61,
        TAG_FIRST_PAGE = 63,
        TAG_FIRST_GOLD_OFFER = 92,
        GOLD_OFFER_COUNT = 6,
        TAG_OTHER_PAGE = 152,
        TAG_POPUP_CLOSE = 153,
        TAG_POPUP_CONFIRM = 154,
        ARTICLE_TAG_BASE = 100,
        PAGE_SIZE = 30,
    };
    // Diamonds paid and gold received by the gold page's offers.
    static const int kGoldOffers[GOLD_OFFER_COUNT][2];

    static NetFlyShopLayer* createLayer(int mode);
    ~NetFlyShopLayer() override;

    void initUI();
    void refreshUserMoney(const user_gamesinfo* wealth);
    void showShopGoods();
    void showGoods(int position, const goods_info* good);
    void refreshOwnGoods();
    void touchShopButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void createProcess();
    void removeProcess();

    // The goods id of the article at a position of an article page.
    static int goodsIdAt(int mode, int position);
    static std::string articlePicture(int mode, int position);
    // "%.2f %s" in hundred millions or ten thousands above 99,999,999 and 9,999, else "%d".
    static std::string formatGold(long long gold);

    int getMode() const { return m_mode; }
    int getChosenGoods() const { return m_chosenGoods; }
    int getShownCount() const { return m_shownCount; }

private:
    bool initWithMode(int mode);
    void openPage(int mode);
    void openPopup(const char* layout);
    void send(uint16_t id, const std::vector<uint8_t>& body);

    int m_mode = MODE_GOLD;
    int m_shownCount = 0;
    int m_chosenGoods = -1;
    int m_pendingPage = 0;
    float m_touchStartX = 0, m_touchStartY = 0;
    float m_touchX = 0, m_touchY = 0;
    engine::ui::Widget* m_root = nullptr;
};
