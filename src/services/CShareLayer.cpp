/*
 * Builds the share-for-coins page and keeps its coin figure current. After init has laid out the
 * page, update starts the referrer search on its first frame, collects the answer and recomputes
 * the shown coins from stored values. A tap on a share button leads from HanldeGrpBtn to two
 * static callbacks, which change the stored values rather than the page, so update picks up the
 * reward on a later frame. TouchEventGainBtn turns the shown amount into gold and records what has
 * been paid for.
 */
#include "services/CShareLayer.h"

#include <string>

#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "common/QuenzilShare.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "shell/MyUserHelper.h"

namespace ns_common {

// Stored data depends on this exact string. Under another key the paid count would read as 0, and
// 5 referrers already paid for would bring 5 * 300 = 1500 coins again.
const char* const CShareLayer::kPaidReferrersKey = "ShareRefereePaid";

namespace {

struct ShareTarget {
    const char* picture;
    int tag;
    int platform;
};
// Tags follow the table order, which init relies on when it begins the second row at tag 2. No
// platform here is 0, so PlatformOfTag can use 0 for an unknown tag.
const ShareTarget kTargets[] = {
    {"ShareScene/WeiXin.png", 0, 22},        {"ShareScene/QQ.png", 1, 24},
    {"ShareScene/FriendsCircle.png", 2, 23}, {"ShareScene/QQZone.png", 3, 6},
    {"ShareScene/SinaMicroBlog.png", 4, 1},
};
const char* const kNumbers = "ShareScene/Numbers.png";
const int kGlyphWidth = 19;
const int kGlyphHeight = 26;
const int kOncePerDay = 86400;
const int kSmallReward = 50;
const int kLargeReward = 300;

engine::LabelAtlas* numberAtlas(int value) {
    // The glyph strip starts at '0', so the value must not be negative: a minus sign has no glyph
    // in it.
    return engine::LabelAtlas::create(std::to_string(value), kNumbers, kGlyphWidth, kGlyphHeight, '0');
}

int paidReferrers() { return engine::UserDefault::getInstance()->getIntegerForKey(CShareLayer::kPaidReferrersKey, 0); }

}  // namespace

CShareLayer* CShareLayer::create(const char* background) { return engine::createInstance<CShareLayer>(background); }

bool CShareLayer::init(const char* background) {
    if (!engine::Layer::init()) return false;
    setName("ShareLayerName");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    m_layoutBg = engine::ui::Layout::create();
    m_layoutBg->setBackGroundImage(background ? background : "");
    m_layoutBg->setContentSize(m_layoutBg->getBackGroundImageTextureSize());
    addChild(m_layoutBg);
    const struct {
        const char* picture;
        int z;
    } frames[] = {{"ShareScene/Frame.png", 1}, {"ShareScene/FrameBox.png", 2}};
    for (const auto& f : frames) {
        engine::ui::Layout* frame = engine::ui::Layout::create();
        frame->setBackGroundImage(f.picture);
        frame->setContentSize(frame->getBackGroundImageTextureSize());
        frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        frame->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 - 15));
        addChild(frame, f.z);
        // The last pass leaves this at the FrameBox.png layout, whose coordinates place the
        // buttons and numbers added below.
        m_layoutFrame = frame;
    }
    const engine::Size frame = m_layoutFrame->getContentSize();

    engine::ui::Button* back = engine::ui::Button::create("Back.png");
    back->setPosition(engine::Vec2(80, visible.height - 92));
    back->addTouchEventListener([](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) engine::Director::getInstance()->popScene();
    });
    addChild(back, 3);

    // Two rows, left to right: the first two targets, then the other three.
    float x = 268;
    for (const ShareTarget& t : kTargets) {
        const bool firstRow = t.tag < 2;
        // x is the left edge of the next button. If the first button is 100 wide, the second
        // starts at 268 + 100 + 50 = 418; tag 2 then restarts the lower row at 190.
        if (t.tag == 2) x = 190;
        engine::ui::Button* button = engine::ui::Button::create(t.picture);
        const engine::Size size = button->getContentSize();
        button->setTag(t.tag);
        button->setAnchorPoint(engine::Vec2(0, 0.5f));
        button->setPosition(engine::Vec2(x, frame.height - (firstRow ? 382 : 805)));
        x += size.width + (firstRow ? 50 : 40);
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            auto* node = dynamic_cast<engine::Node*>(sender);
            if (type == engine::ui::Widget::TouchEventType::ENDED && node) HanldeGrpBtn(node->getTag());
        });
        m_layoutFrame->addChild(button);
    }

    MyUserHelper* user = MyUserHelper::getInstance();
    const int32_t id = CGameBaseInfo::GetGameFlag();
    // For id 0 no label is made and m_atlasId stays null, so users of getAtlasId must allow for
    // that.
    if (id != 0) {
        m_atlasId = numberAtlas(id);
        m_atlasId->setAnchorPoint(engine::Vec2(0, 0.5f));
        m_atlasId->setPosition(engine::Vec2(334, 818));
        m_layoutFrame->addChild(m_atlasId);
    }
    m_atlasShareCount = numberAtlas(user->GetShareCount());
    m_atlasShareCount->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_atlasShareCount->setPosition(engine::Vec2(402, 553));
    m_layoutFrame->addChild(m_atlasShareCount);
    // Coins for referrers are not in this first figure; update adds them once the search has
    // answered.
    m_coinValue = user->GetUnclaimed();
    m_atlasCoin = numberAtlas(m_coinValue);
    m_atlasCoin->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_atlasCoin->setPosition(engine::Vec2(345, 103));
    m_layoutFrame->addChild(m_atlasCoin);
    m_spriteCoin = engine::Sprite::create("ShareScene/Coin.png");
    m_spriteCoin->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_layoutFrame->addChild(m_spriteCoin);
    showCoins();

    engine::ui::Button* gain = engine::ui::Button::create("ShareScene/GainCoin.png");
    gain->setName("btn_gain");
    gain->setPosition(engine::Vec2(590, 103));
    gain->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { TouchEventGainBtn(sender, type); });
    m_layoutFrame->addChild(gain);

    scheduleUpdate();
    return true;
}

void CShareLayer::onExit() {
    // The page gives up only its own share of the answer. A search still running holds another and
    // can finish writing to it.
    m_searchAnswer.reset();
    engine::Layer::onExit();
}

void CShareLayer::showCoins() {
    m_atlasCoin->setString(std::to_string(m_coinValue));
    const engine::Vec2 at = m_atlasCoin->getPosition();
    // The number is anchored at its left edge, so the coin has to move when the width changes: a
    // label 57 wide at x 345 puts it at 345 + 57 + 2 = 404.
    m_spriteCoin->setPosition(engine::Vec2(at.x + m_atlasCoin->getContentSize().width + 2, at.y));
}

void CShareLayer::update(float) {
    if (!m_searched) {
        m_searched = true;
        SearchFeferee();
    }
    Reply reply;
    if (m_searchAnswer && m_searchAnswer->take(&reply)) {
        m_searchAnswer.reset();
        // A failed search leaves m_referrers at -1, which counts as no unpaid referrers below. As
        // m_searched stays set, update does not ask again.
        if (reply.rc == 0) m_referrers = reply.count;
    }
    // The unclaimed coins change with rewarded shares too.
    const int unpaid = m_referrers > paidReferrers() ? m_referrers - paidReferrers() : 0;
    // With 120 unclaimed coins, 5 referrers and 3 of them paid for, this is 120 + 2 * 300 = 720. A
    // search result below the paid count adds 0 rather than taking coins away.
    const int value = MyUserHelper::getInstance()->GetUnclaimed() + unpaid * kCoinsPerReferrer;
    if (value != m_coinValue) {
        m_coinValue = value;
        showCoins();
    }
}

void CShareLayer::SearchFeferee() {
    auto answer = std::make_shared<PageAnswer<Reply>>();
    m_searchAnswer = answer;
    CNetOper* oper = CNetOper::GetInstance();
    // The task captures the shared answer and not the page, so the page may be destroyed while the
    // search is still running.
    oper->PushTask([oper, answer] {
        SSearchRefereeResult result{0};
        Reply reply;
        reply.rc = oper->SearchReferee(result);
        reply.count = result.value;
        answer->put(reply);
    });
}

void CShareLayer::TouchEventGainBtn(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || m_coinValue <= 0) return;
    MyUserHelper* user = MyUserHelper::getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The gold and the marks that it was paid (unclaimed coins cleared, referrers counted) go
    // in one commit: a kill between them must not leave coins to be claimed again.
    const int coins = m_coinValue;
    const int referrers = m_referrers;
    store->writeTogether([&] {
        user->changeUserGold(coins);
        user->SetUnclaimed(0);
        // The test keeps the stored count from falling, and keeps the -1 of an unanswered search
        // out of it.
        if (referrers > paidReferrers()) store->setIntegerForKey(kPaidReferrersKey, referrers);
    });
    // The next update agrees with this: after 720 coins were claimed with 5 referrers, it computes
    // 0 + (5 - 5) * 300 = 0 and leaves the label alone.
    m_coinValue = 0;
    showCoins();
}

std::string CShareLayer::ShareText(int language, int32_t userId, const std::string& onlineText) {
    const bool chinese = language == 1;
    // The online text replaces the whole invitation, but the id line is still appended. Language
    // 2, id 77 and no online text give "come to challenge 123456", a line break and "My ID is
    // :77".
    std::string text = onlineText.empty() ? (chinese ? "一起来挑战123456吧" : "come to challenge 123456") : onlineText;
    if (userId != 0) text += (chinese ? "\r\n我的ID是:" : "\r\nMy ID is :") + std::to_string(userId);
    return text;
}

int CShareLayer::PlatformOfTag(int tag) {
    for (const ShareTarget& t : kTargets)
        if (t.tag == tag) return t.platform;
    return 0;
}

void CShareLayer::HanldeGrpBtn(int tag) {
    const int platform = PlatformOfTag(tag);
    if (!platform) return;
    const int language = quenzil::common::getSystemLanguage();
    const std::string online = quenzil::common::getOnlineConfigParams(language == 1 ? "ZhShare1" : "EnShare1");
    const std::string text = ShareText(language, CGameBaseInfo::GetGameFlag(), online);
    // The callback captures nothing from the page, so a share result may arrive after the page has
    // closed.
    quenzil::common::shareAppByPlat(text, text, platform, [](int request, int state, int plat, ShareKitDictionary*) {
        ShareLayerResultCallback(request, state, plat);
    });
}

void CShareLayer::ShareLayerResultCallback(int, int state, int platform) {
    switch (state) {
        case 1:
            engine::log("Share Ok");
            // A successful share pays nothing at this point. The reward is added only when
            // checkShareByPlat calls ShareLayerRewardCallback; the interval passed is 24 * 60 * 60
            // = 86400.
            quenzil::common::checkShareByPlat(platform, &CShareLayer::ShareLayerRewardCallback, kOncePerDay);
            break;
        case 2:
            engine::log("Share Failed");
            break;
        case 3:
            engine::log("Share Cancel");
            break;
        default:
            break;
    }
}

void CShareLayer::ShareLayerRewardCallback(int platform) {
    MyUserHelper* user = MyUserHelper::getInstance();
    engine::UserDefault::getInstance()->writeTogether([&] {
        // By the platform numbers in kTargets, the buttons with tags 2, 3 and 4 earn 50 and those
        // with tags 0 and 1 earn 300. Coins and share count are written together so that one is
        // not stored without the other.
        user->ChangeUnclaimed(platform == 1 || platform == 6 || platform == 23 ? kSmallReward : kLargeReward);
        user->SetShareCount(user->GetShareCount() + 1);
    });
}

}  // namespace ns_common
